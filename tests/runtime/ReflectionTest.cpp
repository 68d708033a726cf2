/*
 * Checks access by name to a registered class and the reference counting of objects that hand out
 * references to themselves while being built. The Sample class is registered as "a.b.C"; the tests
 * create it from that path and reach its fields, property, method and typed statics through
 * Dynamic values. The ownership tests compare reference counts and the number of live objects
 * before and after a scope, so both a leak and a wrong first owner show up.
 */
#include <gtest/gtest.h>
#include "runtime/ClassBuilder.h"
#include "runtime/Bind.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"

namespace {
class Sample : public Object {
    RT_CLASS(Sample)
public:
    Sample(int a = 7, String s = "d") : count(a), label(std::move(s)) {}
    int count;
    String label;
    // Written by hand and registered as a property only, so size appears in fieldNames but _size
    // does not.
    double get_size() { return _size; }
    double set_size(double v) { _size = v; return v; }
    int add(int x, int y) { return count + x + y; }
    static int LIMIT;
    static Ref<Sample> FRIEND;
private:
    double _size = 1.5;
};
int Sample::LIMIT = 3;
Ref<Sample> Sample::FRIEND;
}  // namespace

RT_REGISTER_CLASS(Sample, "a.b.C", Object) {
    b.ctor<int, String>({Dynamic(7), Dynamic("d")});
    b.field("count", &Sample::count);
    b.field("label", &Sample::label);
    RT_PROP_ONLY(size);
    // A shorter list of defaults belongs to the last parameters, so 100 stands for y: with count
    // 1, add(2) gives 1 + 2 + 100 = 103.
    b.method("add", &Sample::add, {Dynamic(100)});
    b.staticField("LIMIT", &Sample::LIMIT);
    b.staticField("FRIEND", &Sample::FRIEND);
}

TEST(Reflection, CreateByPathWithDefaults) {
    ClassInfo* c = ClassRegistry::find("a.b.C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->shortName(), "C");
    Ref<Object> o = c->create({Dynamic(4)});
    EXPECT_EQ(o->getField("count").asInt(), 4);
    EXPECT_EQ(o->getField("label").asString(), "d");
    Ref<Object> none = c->create({});
    EXPECT_EQ(none->getField("count").asInt(), 7);
}

TEST(Reflection, GetSetCallByName) {
    Ref<Object> o = ClassRegistry::find("a.b.C")->create({Dynamic(1), Dynamic("x")});
    o->setField("size", Dynamic(4.25));
    EXPECT_DOUBLE_EQ(o->getField("size").asFloat(), 4.25);
    EXPECT_EQ(o->callMethod("add", {Dynamic(2), Dynamic(3)}).asInt(), 6);
    EXPECT_EQ(o->callMethod("add", {Dynamic(2)}).asInt(), 103);  // declared default
    // Reading a method as a field gives a function already bound to this object, so the call still
    // sees count 1 and answers 3.
    Dynamic m = o->getField("add");
    ASSERT_TRUE(m.isFunction());
    EXPECT_EQ(m.call({Dynamic(1), Dynamic(1)}).asInt(), 3);
    std::vector<String> names = o->fieldNames();
    EXPECT_EQ(names, (std::vector<String>{"count", "label", "size"}));
    try {
        o->getField("nope");
        FAIL();
    } catch (const DynamicException& e) {
        EXPECT_EQ(e.value().asString(), "Invalid field:nope");
    }
}

TEST(Reflection, TypedStatics) {
    // The statics are back as they started for the next run in this process.
    struct Restore {
        // A destructor restores the values even if the test is left early by an exception.
        ~Restore() {
            Sample::LIMIT = 3;
            Sample::FRIEND = nullptr;
        }
    } restore;
    ClassInfo* c = ClassRegistry::find("a.b.C");
    EXPECT_EQ(c->statics()[0].name, "LIMIT");
    EXPECT_EQ(c->getStatic("LIMIT").asInt(), 3);
    c->setStatic("LIMIT", Dynamic(9));
    EXPECT_EQ(Sample::LIMIT, 9);
    c->setStatic("LIMIT", Dynamic("12"));  // wrong type: becomes the type's null
    EXPECT_EQ(Sample::LIMIT, 0);
    Ref<Object> o = c->create({});
    c->setStatic("FRIEND", Dynamic(o));
    EXPECT_EQ(Sample::FRIEND.get(), o.get());
    // An Array is no Sample, so the typed reference becomes null instead of keeping the old object
    // or throwing.
    c->setStatic("FRIEND", Dynamic(make<Array>()));
    EXPECT_EQ(Sample::FRIEND.get(), nullptr);
}

namespace {
class SelfBinder : public Object {
public:
    SelfBinder() {
        // References to this taken during construction must not free the object.
        Ref<Object> temp(this);
        // Dynamic counts references too, so the object has to survive this release as well as the
        // one of temp.
        Dynamic d(this);
    }
};
}  // namespace

namespace {
// Makes helpers with plain new inside its own construction, directly and inside a nested
// make, while it also hands out references to itself.
class PlainNewInConstructor : public Object {
public:
    PlainNewInConstructor() {
        Ref<Object> self(this);
        // The array's first reference must adopt it although an outer make is still under way;
        // counting it as an additional owner would show 2 in the test.
        helper = Ref<Array>(new Array());
        nested = make<SelfBinder>();
        // The local d is gone when the constructor ends, which leaves held as the only owner.
        Dynamic d(new Array());
        held = d;
    }
    Ref<Array> helper;
    Ref<SelfBinder> nested;
    Dynamic held;
};
}  // namespace

TEST(Ownership, PlainNewInsideAConstructorIsOwnedByItsFirstReference) {
    int64_t before = Object::liveCount();
    {
        Ref<PlainNewInConstructor> o = make<PlainNewInConstructor>();
        EXPECT_EQ(o->refCount(), 1);
        EXPECT_EQ(o->helper->refCount(), 1);
        EXPECT_EQ(o->nested->refCount(), 1);
        EXPECT_EQ(o->held.asObject()->refCount(), 1);
    }
    // Equal counts prove that the helpers were freed along with the object that held them.
    EXPECT_EQ(Object::liveCount(), before);
}

TEST(Ownership, MakeAndPlainNewBothEndWithOneOwner) {
    int64_t before = Object::liveCount();
    {
        Ref<SelfBinder> a = make<SelfBinder>();
        EXPECT_EQ(a->refCount(), 1);
        // Plain new (no references to this in the constructor): the first owner adopts it.
        Ref<Array> b(new Array());
        EXPECT_EQ(b->refCount(), 1);
        Dynamic c(new Array());
        EXPECT_EQ(c.asObject()->refCount(), 1);
        WeakRef<SelfBinder> w(a);
        EXPECT_EQ(w.lock().get(), a.get());
    }
    EXPECT_EQ(Object::liveCount(), before);
}
