/*
 * Declares small classes with the property macros, describes them to the class registry, and
 * checks what can then be done with them by name. Each setter is defined out of line, and the
 * order of lines in a registration block decides the order of the registered members. The tests
 * look a class up by its path, create an object and go through setField, getField and callMethod,
 * so a call passes through the registered table to the C++ member. Vane and Loose stay
 * unregistered: one serves compile-time access checks, the other a builder filled by hand.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Property.h"

// The one-line property declaration and registration, the constructor dialect where null
// takes the default, and interface tables listed once.
namespace {
class Gauge : public Object {
    RT_CLASS(Gauge)
public:
    // These defaults are repeated in the registered constructor, which creates by name with the
    // same three parameters in the same order; change both together.
    explicit Gauge(double level = NAN, Gauge* parent = nullptr, bool on = true)
        : _level(level), parent(parent), on(on) {}
    RT_PROPERTY(double, level, NAN);
    RT_PROPERTY(String, unit, "mm");
    RT_PROPERTY(int, readings, 0);
    // Counts the sets of level and unit that changed the stored value; set_readings leaves it
    // alone.
    int changes = 0;
    Ref<Gauge> parent;
    bool on;
};

double Gauge::set_level(double value) {
    // assign stores the value and tells whether it differed from the old one. NaN is unequal to
    // itself, so NaN over NaN counts as a change.
    if (assign(_level, value)) ++changes;
    return value;
}
// Stores "cm" but answers "cm!", so a test can tell the setter's own answer from the stored field.
String Gauge::set_unit(const String& value) {
    if (assign(_unit, value)) ++changes;
    return value + "!";  // what the setter answers is what set_unit answers by name
}
int Gauge::set_readings(int value) { return _readings = value; }

// Each entry holds a return type, a name and a parameter list. The same list declares the virtual
// methods and fills the interface's table, so the two cannot drift apart.
#define TEST_DIAL_MEMBERS(X) X(int, get_turns, ()) X(void, turn, (int times = 1))
#define TEST_KNOB_MEMBERS(X) X(bool, get_pressed, ())
class IDial {
    RT_INTERFACE_MEMBERS(TEST_DIAL_MEMBERS)
    virtual ~IDial() = default;
};
// Virtual inheritance keeps one IDial in an object even when a class reaches it by several
// interfaces.
class IKnob : public virtual IDial {
    RT_INTERFACE_MEMBERS(TEST_KNOB_MEMBERS)
};
class Knob : public Object, public virtual IKnob {
    RT_CLASS(Knob)
public:
    int turns = 0;
    int get_turns() override { return turns; }
    // Default arguments are not inherited by an override, so a C++ call through Knob must pass
    // times; calls by name get their 1 from the registration.
    void turn(int times) override { turns += times; }
    bool get_pressed() override { return turns > 2; }
};
// Everything registered is private: the registration is the class's own member.
class Safe : public Object {
    RT_CLASS(Safe)
public:
    int opened() const { return _opens; }

private:
    RT_PROPERTY(int, code, 1234);

private:
    int _opens = 0;
    // Only a matching code is counted, so _opens equals the number of successful calls until it is
    // written directly.
    bool open(int code) {
        if (code != _code) return false;
        ++_opens;
        return true;
    }
};
int Safe::set_code(int value) { return _code = value; }

// Fields first, then properties: each property's field stands among the fields.
class Meter : public Object {
    RT_CLASS(Meter)
public:
    int first = 0;
    RT_PROPERTY(int, low, 0);
    int middle = 0;
    RT_PROPERTY(int, high, 0);
    int last = 0;
    void reset() { _low = _high = 0; }
};
int Meter::set_low(int value) { return _low = value; }
int Meter::set_high(int value) { return _high = value; }
// Field order and property order cross: tag's field stands before low's, its property
// after high's.
class Scale : public Object {
    RT_CLASS(Scale)
public:
    RT_PROPERTY(String, tag);
    RT_PROPERTY(int, low, 0);
    RT_PROPERTY(int, high, 0);
    RT_PROPERTY(int, step, 1);
};
String Scale::set_tag(const String& value) { return _tag = value; }
int Scale::set_low(int value) { return _low = value; }
int Scale::set_high(int value) { return _high = value; }
int Scale::set_step(int value) { return _step = value; }
// Plain fields and accessors, for a builder made by hand.
class Loose : public Object {
public:
    // The fields are public because the test takes their member pointers from outside the class.
    int _low = 0, _high = 0;
    int get_low() { return _low; }
    int set_low(int value) { return _low = value; }
    int get_high() { return _high; }
    int set_high(int value) { return _high = value; }
};
// The same without a member after the fields: the properties come last.
class Needle : public Object {
    RT_CLASS(Needle)
public:
    RT_PROPERTY(double, angle, 0);
    bool moved = false;
};
double Needle::set_angle(double value) {
    // This form of assign raises moved on a change and otherwise leaves it as it was; clearing it
    // is up to the reader.
    assign(_angle, value, moved);
    return value;
}
// A plain class with an overridable setter.
class Vane {
public:
    // The property works in a class that neither derives from Object nor is registered.
    RT_VIRTUAL_PROPERTY(int, pitch, 0);
    int after = 0;
};
int Vane::set_pitch(int value) { return _pitch = value; }

// The one-line property's field is out of reach from outside; its getter and setter, and
// the members declared after it, stay public.
template <class T>
concept ReachesLow = requires(T& m) { m._low; };
template <class T>
concept ReachesPitch = requires(T& v) { v._pitch; };
// Access is checked while the template argument is substituted, so a private field makes the
// concept false instead of stopping the build. That is why the check goes through a template.
static_assert(!ReachesLow<Meter> && !ReachesPitch<Vane>);
// There is no template here, so a member that is out of reach stops the build.
static_assert(requires(Meter& m) {
    m.get_low();
    m.set_low(1);
    m.middle;
    m.get_high();
    m.last;
});
static_assert(requires(Vane& v) {
    v.get_pitch();
    v.set_pitch(1);
    v.after;
});
}  // namespace

RT_REGISTER_CLASS(Meter, "test.props.Meter", Object) {
    RT_FIELD(first);
    // Only the field _low takes its place here. The property low and its accessors wait until the
    // run of fields ends, and so come after last.
    RT_PROP_FIELD(low);
    RT_FIELD(middle);
    RT_PROP_FIELD(high);
    RT_FIELD(last);
    // The first member that is not a field lets the waiting properties in ahead of it, so reset
    // ends up behind set_high.
    RT_METHOD(reset);
}
RT_REGISTER_CLASS(Scale, "test.props.Scale", Object) {
    // The field _tag is placed at once, but the property waits for high, which is registered
    // further down. The properties therefore come out as low, high, tag, step.
    RT_PROP_FIELD_AFTER(tag, high);
    RT_PROP_FIELD(low);
    RT_PROP_FIELD(high);
    RT_PROP_FIELD(step);
}
RT_REGISTER_CLASS(Needle, "test.props.Needle", Object) {
    // No set_angle is listed, though the C++ setter exists. Since only fields follow, the property
    // is placed when the registration ends.
    RT_PROP_FIELD_READONLY(angle);
    RT_FIELD(moved);
}

RT_REGISTER_CLASS(Safe, "test.props.Safe", Object) {
    RT_PROP(code);
    RT_FIELD(_opens);
    RT_METHOD(open);
}

RT_REGISTER_CLASS(Gauge, "test.props.Gauge", Object) {
    // With TakeDefault a null argument is replaced by the default at its position: a null level
    // becomes NaN and a null on becomes true.
    b.ctor<double, Gauge*, bool>({Dynamic(NAN), Dynamic(), Dynamic(true)}, CtorNulls::TakeDefault);
    // Unlike RT_PROP_FIELD, this lists the field and its property side by side, which gives
    // _level, level, _unit, unit.
    RT_PROP(level);
    RT_PROP(unit);
    RT_PROP_READONLY(readings);
    RT_FIELD(changes);
}
RT_REGISTER_INTERFACE_MEMBERS(IDial, "test.props.IDial", TEST_DIAL_MEMBERS);
// Passing IDial's class puts its members at the head of IKnob's own table.
RT_REGISTER_INTERFACE_MEMBERS(IKnob, "test.props.IKnob", TEST_KNOB_MEMBERS, IDial::staticClass());
RT_REGISTER_CLASS(Knob, "test.props.Knob", Object) {
    b.implements(IKnob::staticClass());
    RT_GETTER(turns);
    // The default is given again because the override it is taken from has none.
    RT_METHOD(turn, {Dynamic(1)});
    RT_GETTER(pressed);
}

TEST(PropertyRegistration, OneCallGivesFieldPropertyAndBothAccessors) {
    Ref<Object> g = ClassRegistry::find("test.props.Gauge")->create({});
    EXPECT_EQ(g->fieldNames(), (std::vector<String>{"_level", "level", "_unit", "unit", "_readings", "readings",
                                                    "changes"}));
    // Writing the property runs set_level, which makes changes 1; the two setter calls by name
    // below bring it to 3.
    g->setField("level", Dynamic(2.5));
    EXPECT_EQ(g->getField("_level").toNumber(), 2.5);
    EXPECT_EQ(g->callMethod("get_level", {}).toNumber(), 2.5);
    EXPECT_EQ(g->callMethod("set_level", {Dynamic(4)}).toNumber(), 4);
    EXPECT_EQ(g->getField("level").toNumber(), 4);
    EXPECT_EQ(g->callMethod("set_unit", {Dynamic("cm")}).toString(), "cm!");
    EXPECT_EQ(g->callMethod("get_unit", {}).toString(), "cm");
    // Every setter above changed its value once; the field is written through the setter.
    EXPECT_EQ(g->getField("changes").toInt(), 3);
    // The C++ setter still works; only the two ways to write readings by name must throw.
    dynamic_cast<Gauge*>(g.get())->set_readings(5);
    EXPECT_EQ(g->callMethod("get_readings", {}).toInt(), 5);
    EXPECT_ANY_THROW(g->setField("readings", Dynamic(6)));
    EXPECT_ANY_THROW(g->callMethod("set_readings", {Dynamic(6)}));
}

TEST(PropertyRegistration, PrivateMembersAreReachedByName) {
    Ref<Object> o = ClassRegistry::find("test.props.Safe")->create({});
    EXPECT_EQ(o->fieldNames(), (std::vector<String>{"_code", "code", "_opens"}));
    EXPECT_EQ(o->getField("code").toInt(), 1234);
    // Code 1 is not the default 1234, so _opens stays 0. The right code later makes it 1, and the
    // direct write adds one more, which gives the 2 at the end.
    EXPECT_FALSE(o->callMethod("open", {Dynamic(1)}).toBool());
    o->setField("code", Dynamic(7));
    EXPECT_EQ(o->callMethod("get_code", {}).toInt(), 7);
    EXPECT_TRUE(o->callMethod("open", {Dynamic(7)}).toBool());
    o->setField("_opens", Dynamic(o->getField("_opens").toInt() + 1));
    EXPECT_EQ(dynamic_cast<Safe*>(o.get())->opened(), 2);
}

TEST(PropertyRegistration, AFieldFirstPropertyGoesWhereThePropertiesStart) {
    struct Case {
        const char* path;
        std::vector<String> members;
    } cases[] = {
        {"test.props.Meter",
         {"first", "_low", "middle", "_high", "last", "low", "get_low", "set_low", "high", "get_high", "set_high",
          "reset"}},
        {"test.props.Needle", {"_angle", "moved", "angle", "get_angle"}},
        {"test.props.Scale",
         {"_tag", "_low", "_high", "_step", "low", "get_low", "set_low", "high", "get_high", "set_high", "tag",
          "get_tag", "set_tag", "step", "get_step", "set_step"}},
    };
    for (const Case& c : cases) {
        std::vector<String> names;
        // ownMembers keeps the order of placement, so comparing the whole list also catches a
        // missing or doubled member.
        for (const MemberInfo& m : ClassRegistry::find(c.path)->ownMembers()) names.push_back(m.name);
        EXPECT_EQ(names, c.members) << c.path;
    }
    Ref<Object> m = ClassRegistry::find("test.props.Meter")->create({});
    m->setField("high", Dynamic(9));
    EXPECT_EQ(m->getField("_high").toInt(), 9);
    EXPECT_EQ(m->callMethod("set_low", {Dynamic(3)}).toInt(), 3);
    EXPECT_EQ(m->callMethod("get_low", {}).toInt(), 3);
    Ref<Object> n = ClassRegistry::find("test.props.Needle")->create({});
    EXPECT_ANY_THROW(n->setField("angle", Dynamic(1)));
    Ref<Object> s = ClassRegistry::find("test.props.Scale")->create({});
    s->setField("tag", Dynamic("kg"));
    EXPECT_EQ(s->getField("_tag").toString(), "kg");
}

TEST(PropertyRegistration, APropertyAfterOneNotHeldIsRefused) {
    // Class records never die; this one stays out of the registry (a repeated run makes a fresh
    // one) and is kept reachable so that the leak check does not report it.
    static auto* kept = new std::vector<Ref<ClassInfo>>();
    kept->push_back(make<ClassInfo>("test.props.Misspelt", nullptr));
    ClassBuilder<Loose> b(kept->back().get());
    // No property called "hihg" is ever added to this builder, so low keeps waiting.
    b.propFieldAfter("low", "hihg", &Loose::_low, &Loose::get_low, &Loose::set_low);
    b.propField("high", &Loose::_high, &Loose::get_high, &Loose::set_high);
    // A method ends the run of fields and forces the waiting properties into place; low cannot be
    // placed, and that is reported here.
    EXPECT_THROW(b.method("get_high", &Loose::get_high), std::logic_error);
}

TEST(PropertyRegistration, AssignRaisesTheChangedFlagOnlyOnAChange) {
    auto n = make<Needle>();
    // The angle starts at 0 and carries over from case to case, so the second 5 is no change while
    // NaN after 5 is one.
    struct Case { double value; bool moved; } cases[] = {{0, false}, {5, true}, {5, false}, {NAN, true}};
    for (const Case& c : cases) {
        n->moved = false;
        n->set_angle(c.value);
        EXPECT_EQ(n->moved, c.moved) << c.value;
    }
    // A raised flag stays raised until its reader clears it.
    n->moved = true;
    n->set_angle(n->get_angle());
    EXPECT_TRUE(n->moved);
}

TEST(PropertyRegistration, AssignReportsAChangeAndNaNAlwaysChanges) {
    auto g = make<Gauge>(1.0);
    // The counts are running totals from a level of 1.0: only the first 2.0 adds one, and each NaN
    // adds another.
    struct Case { double value; int changes; } cases[] = {{1.0, 0}, {2.0, 1}, {2.0, 1}, {NAN, 2}, {NAN, 3}};
    for (const Case& c : cases) {
        g->set_level(c.value);
        EXPECT_EQ(g->changes, c.changes) << c.value;
    }
}

TEST(PropertyRegistration, NullArgumentsTakeTheDefaults) {
    ClassInfo* c = ClassRegistry::find("test.props.Gauge");
    auto parent = make<Gauge>(9.0);
    // Missing and null arguments must give the same object. A string where a Gauge is expected
    // leaves parent null, and the number 0 turns on off.
    struct Case {
        const char* name;
        DynArgs args;
        bool levelIsNaN;
        bool hasParent;
        bool on;
    } cases[] = {
        {"none", {}, true, false, true},
        {"nulls", {Dynamic(), Dynamic(), Dynamic()}, true, false, true},
        {"given", {Dynamic(3), Dynamic(parent), Dynamic(false)}, false, true, false},
        {"wrong class", {Dynamic(3), Dynamic("not a gauge"), Dynamic(0)}, false, false, false},
    };
    for (const Case& k : cases) {
        Ref<Object> o = c->create(k.args);
        auto* g = dynamic_cast<Gauge*>(o.get());
        ASSERT_NE(g, nullptr) << k.name;
        EXPECT_EQ(std::isnan(g->get_level()), k.levelIsNaN) << k.name;
        EXPECT_EQ(g->parent.get() != nullptr, k.hasParent) << k.name;
        EXPECT_EQ(g->on, k.on) << k.name;
    }
}

TEST(PropertyRegistration, InterfaceTablesListBasesFirstAndCallByName) {
    std::vector<String> names;
    for (const MemberInfo& m : IKnob::staticClass()->ownMembers()) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<String>{"get_turns", "turn", "get_pressed"}));
    EXPECT_TRUE(IKnob::staticClass()->isInterface());
    auto k = make<Knob>();
    Dynamic d(k);
    EXPECT_TRUE(d.isOf(IDial::staticClass()));
    EXPECT_TRUE(d.isOf(IKnob::staticClass()));
    const MemberInfo* turn = IKnob::staticClass()->findMember("turn");
    ASSERT_NE(turn, nullptr);
    // Two turns here and the default of one in the next call make 3, which is above the 2 that
    // get_pressed compares with.
    turn->method(k.get(), {Dynamic(2)});
    turn->method(k.get(), {});
    EXPECT_EQ(k->turns, 3);
    EXPECT_TRUE(IKnob::staticClass()->findMember("get_pressed")->method(k.get(), {}).toBool());
}
