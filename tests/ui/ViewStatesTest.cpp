/*
 * Checks how a component's view states are requested, committed and undone. A request to
 * StateClientHelper only becomes pending; a commit then leaves the old chain of State objects and
 * enters the new one, and each state applies or removes its overrides on the host. Small host
 * classes and a logging override record the order of these steps, which the tests compare line by
 * line. Later tests run State, SetProperty and AddItems directly, without the helper. Hosts carry
 * open fields because the overrides find their objects and properties by name.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "UiTestStage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/AddItems.h"
#include "ui/core/IContainer.h"
#include "ui/core/ISkinnableClient.h"
#include "ui/core/SetProperty.h"
#include "ui/core/State.h"
#include "ui/core/StateClientHelper.h"
#include "ui/events/StateChangeEvent.h"

namespace {
using Log = std::vector<String>;

// A host with typed properties and room for named ones (open fields).
class StateHost : public UIComponent {
    RT_CLASS(StateHost)
public:
    // The starting values matter: tests expect 5 to come back once an override is removed.
    int count = 5;
    bool flag = false;
    String label = "plain";
    // Null until a test sets it, so it can stand for a target object that does not exist yet.
    Ref<Object> inner;
};

// A host that is also an element container, on its own display list.
class StateBox : public UIComponent, public IContainer {
    RT_CLASS(StateBox)
public:
    int get_numElements() override { return get_numChildren(); }
    // Elements and display children share one index; a child that is not a visual element comes
    // back as null.
    ElementRef getElementAt(int index) override { return dynamic_cast<IVisualElement*>(getChildAt(index)); }
    ElementRef addElement(const ElementRef& e) override { return addElementAt(e, get_numChildren()); }
    ElementRef addElementAt(const ElementRef& e, int index) override {
        addChildAt(dynamic_cast<DisplayObject*>(e.object()), index);
        return e;
    }
    ElementRef removeElement(IVisualElement* e) override {
        // Takes hold of the element before it leaves the display list, so the list letting go
        // cannot end its life before it is returned.
        ElementRef held(e);
        removeChild(dynamic_cast<DisplayObject*>(e));
        return held;
    }
    ElementRef removeElementAt(int index) override {
        // Must be fetched before the removal, since afterwards the same index means the next
        // child.
        ElementRef e = getElementAt(index);
        removeChildAt(index);
        return e;
    }
    int getElementIndex(IVisualElement* e) override {
        auto* d = dynamic_cast<DisplayObject*>(e);
        // The parent is checked first, so getChildIndex is asked only about a real child. A
        // foreign or null element gives -1.
        return d && d->get_parent() == this ? getChildIndex(d) : -1;
    }
    void setElementIndex(IVisualElement* e, int index) override { setChildIndex(dynamic_cast<DisplayObject*>(e), index); }
};

// An element that takes a skin name; its set-up can be made to fail.
class SkinClient : public UIComponent, public ISkinnableClient {
    RT_CLASS(SkinClient)
public:
    int setUps = 0;
    bool fail = false;
    Dynamic skin;
    Dynamic set_skinName(const Dynamic& v) override { return skin = v; }
    Dynamic get_skinName() override { return skin; }
    void setUp() {
        // Counted before the possible failure, so a call that throws is still seen by the test.
        ++setUps;
        if (fail) throwFault("not ready");
    }
};

// Writes what it is asked to do into a shared log.
class LogOverride : public OverrideBase {
public:
    // The log is borrowed, not owned, and must outlive the override.
    LogOverride(Log* log, String tag) : _log(log), _tag(std::move(tag)) {}
    void initialize(Object*) override { _log->push_back("init:" + _tag); }
    void apply(Object* parent) override {
        _log->push_back("apply:" + _tag);
        // Kept only to compare identity later; it does not keep the host alive.
        lastHost = parent;
    }
    void remove(Object*) override { _log->push_back("remove:" + _tag); }
    Object* lastHost = nullptr;
private:
    Log* _log;
    String _tag;
};

Ref<Function> logger(Log* log, const String& text) {
    return closure([log, text](const DynArgs& a) {
        String line = text;
        // State change events add their old and new names, with an unset name written as nothing:
        // the first commit gives changing(>normal). Other events, such as enterState, leave the
        // text as it is.
        if (auto* e = a.empty() ? nullptr : a[0].as<StateChangeEvent>()) line += "(" + e->oldState.value_or("") + ">" + e->newState.value_or("") + ")";
        log->push_back(line);
        return Dynamic();
    });
}

// Builds a state whose overrides are tagged with its name and a number from 1, so down with two
// overrides logs down1 and down2. Its enter and exit events go to the same log, which shows their
// order relative to the overrides.
Ref<State> makeState(Log* log, const String& name, const String& basedOn, int overrides) {
    auto s = make<State>();
    s->name = name;
    s->basedOn = basedOn;
    for (int i = 1; i <= overrides; ++i) s->overrides->push(Dynamic(make<LogOverride>(log, name + std::to_string(i))));
    s->addEventListener("enterState", logger(log, "enter:" + name));
    s->addEventListener("exitState", logger(log, "exit:" + name));
    return s;
}

}  // namespace

RT_REGISTER_CLASS(StateHost, "test.states.StateHost", UIComponent) {
    b.dynamicClass();
    b.field("count", &StateHost::count);
    b.field("flag", &StateHost::flag);
    b.field("label", &StateHost::label);
    b.field("inner", &StateHost::inner);
}
RT_REGISTER_CLASS(StateBox, "test.states.StateBox", UIComponent) {
    b.dynamicClass();
    b.implements(IContainer::staticClass());
}
RT_REGISTER_CLASS(SkinClient, "test.states.SkinClient", UIComponent) {
    b.implements(ISkinnableClient::staticClass());
    // Registers setUp under the name initialize, which is how a caller that knows only the class
    // record reaches it.
    b.method("initialize", &SkinClient::setUp);
}

// ---- The state machine with State objects ----

class ViewStatesTest : public ::testing::Test {
protected:
    // Sets up the chain down, hover, normal, with disabled standing alone. Normal is first in the
    // list and so is the default. Nothing is committed here, so each test starts with that default
    // still pending.
    void SetUp() override {
        host = make<StateHost>();
        helper = make<StateClientHelper>(host.get());
        normal = makeState(&log, "normal", "", 1);
        hover = makeState(&log, "hover", "normal", 1);
        down = makeState(&log, "down", "hover", 2);
        disabled = makeState(&log, "disabled", "", 1);
        helper->set_states(Array::of({Dynamic(normal), Dynamic(hover), Dynamic(down), Dynamic(disabled)}));
        host->addEventListener(StateChangeEvent::CURRENT_STATE_CHANGING, logger(&log, "changing"));
        host->addEventListener(StateChangeEvent::CURRENT_STATE_CHANGE, logger(&log, "change"));
    }
    void go(const String& name) {
        helper->set_currentState(name);
        // A request for the state already current leaves nothing pending, and then no commit runs
        // and nothing is logged.
        if (helper->get_currentStateChanged()) helper->commitCurrentState();
    }

    // Declared first so that it is destroyed last, after the host and states whose listeners and
    // overrides point to it.
    Log log;
    Ref<StateHost> host;
    Ref<StateClientHelper> helper;
    Ref<State> normal, hover, down, disabled;
};

TEST_F(ViewStatesTest, FirstCommitAppliesTheDefaultState) {
    EXPECT_TRUE(helper->get_currentStateChanged());
    // Handing over the list already makes its first state pending, and the getter answers with the
    // pending name before any commit.
    EXPECT_EQ(helper->get_currentState(), "normal");
    helper->commitCurrentState();
    EXPECT_EQ(log, (Log{"changing(>normal)", "apply:normal1", "enter:normal", "change(>normal)"}));
    EXPECT_FALSE(helper->get_currentStateChanged());
    EXPECT_EQ(helper->getField("currentState").toString(), "normal");
}

TEST_F(ViewStatesTest, DownToDisabledUndoesTheWholeChainThenAppliesDisabled) {
    helper->commitCurrentState();
    go("down");
    log.clear();
    go("disabled");
    // Undoing runs backwards: from the derived state to its base, and within a state from the last
    // override to the first. Each exit event comes before its removals, while an enter event comes
    // after the applies. With no shared base, even normal is undone.
    EXPECT_EQ(log, (Log{"changing(down>disabled)", "exit:down", "remove:down2", "remove:down1", "exit:hover",
                        "remove:hover1", "exit:normal", "remove:normal1", "apply:disabled1", "enter:disabled",
                        "change(down>disabled)"}));
    EXPECT_EQ(helper->get_currentState(), "disabled");
}

TEST_F(ViewStatesTest, SwitchesInsideAChainKeepTheSharedBase) {
    // The rows depend on each other: each starts from the state the row before ended in, so they
    // cannot be reordered or run alone.
    struct Case {
        const char* to;
        Log expected;
    };
    helper->commitCurrentState();
    const Case cases[] = {
        {"down", {"changing(normal>down)", "apply:hover1", "enter:hover", "apply:down1", "apply:down2", "enter:down",
                  "change(normal>down)"}},
        {"hover", {"changing(down>hover)", "exit:down", "remove:down2", "remove:down1", "change(down>hover)"}},
        {"down", {"changing(hover>down)", "apply:down1", "apply:down2", "enter:down", "change(hover>down)"}},
        {"normal", {"changing(down>normal)", "exit:down", "remove:down2", "remove:down1", "exit:hover",
                    "remove:hover1", "change(down>normal)"}},
    };
    // A shared state is neither undone nor entered again. Going from down to hover removes only
    // down2 and down1, and logs no enter:hover.
    for (const Case& k : cases) {
        log.clear();
        go(k.to);
        EXPECT_EQ(log, k.expected) << k.to;
    }
}

TEST_F(ViewStatesTest, CommonBaseAndBaseChains) {
    struct Case {
        const char *a, *b, *common;
    };
    // A state counts as a base when the other one builds on it, so down and hover share hover. A
    // state compared with itself yields its base instead: hover with hover gives normal. Unrelated
    // or unknown names give an empty name.
    const Case cases[] = {
        {"down", "hover", "hover"},   {"hover", "down", "hover"},  {"down", "normal", "normal"},
        {"down", "disabled", ""},     {"normal", "disabled", ""},  {"down", "nothing", ""},
        {"hover", "hover", "normal"},
    };
    for (const Case& k : cases) EXPECT_EQ(helper->findCommonBaseState(k.a, k.b), k.common) << k.a << "/" << k.b;
    Ref<Array> chain = helper->getBaseStates(down.get());
    // The chain runs from the nearest base outwards and leaves out the state itself.
    EXPECT_EQ(chain->join(","), "hover,normal");
    EXPECT_EQ(helper->getBaseStates(disabled.get())->length(), 0);
    // A chain ends with the first base the list does not hold.
    auto orphan = makeState(&log, "orphan", "missing", 0);
    EXPECT_EQ(helper->getBaseStates(orphan.get())->join(","), "missing");
}

TEST_F(ViewStatesTest, RequestsAreCheckedAtCommit) {
    helper->commitCurrentState();
    EXPECT_EQ(helper->set_currentState(""), "normal");  // an empty request means the default
    EXPECT_FALSE(helper->get_currentStateChanged());
    EXPECT_EQ(helper->set_currentState("normal"), "normal");
    EXPECT_FALSE(helper->get_currentStateChanged());
    log.clear();
    // The unknown name is accepted as a request and only rejected at the commit. Old and new state
    // are then both normal, which share no base, so normal is undone and applied in full.
    go("unknown");
    EXPECT_EQ(helper->get_currentState(), "normal");
    // The unknown name falls back to the default, which is left and entered again.
    EXPECT_EQ(log, (Log{"changing(normal>normal)", "exit:normal", "remove:normal1", "apply:normal1", "enter:normal",
                        "change(normal>normal)"}));
}

TEST_F(ViewStatesTest, WritingTheSameListAgainChangesNothing) {
    helper->commitCurrentState();
    // The same array object comes back, so the helper sees no change and leaves nothing pending.
    helper->set_states(helper->get_states());
    EXPECT_FALSE(helper->get_currentStateChanged());
    // A new list without the current state goes back to its default at commit.
    helper->setField("states", Dynamic(Array::of({Dynamic(disabled), Dynamic(normal)})));
    // A new list calls for a commit even when it still holds the current state. Disabled is now
    // first, but normal remains the answer because the list contains it.
    EXPECT_TRUE(helper->get_currentStateChanged());
    EXPECT_EQ(helper->get_currentState(), "normal");  // still held by the new list
}

TEST_F(ViewStatesTest, ARequestDuringTheEventsStaysPendingForTheNextCommit) {
    helper->commitCurrentState();
    // This listener runs inside the commit of hover. Its request must neither start a nested
    // change nor be wiped when that commit finishes.
    host->addEventListener(StateChangeEvent::CURRENT_STATE_CHANGE, closure([this](const DynArgs&) {
                               helper->set_currentState("disabled");
                               return Dynamic();
                           }));
    go("hover");
    EXPECT_EQ(helper->getField("_currentState").toString(), "hover");
    EXPECT_TRUE(helper->get_currentStateChanged());
    EXPECT_EQ(helper->get_currentState(), "disabled");
}

TEST_F(ViewStatesTest, InitializeStatesRunsOnceAndStopsAtTheFirstNonState) {
    auto fresh = make<StateClientHelper>(host.get());
    // The text entry sits between two states to show that the walk ends there and does not skip
    // it: normal is initialised, disabled is not.
    fresh->set_states(Array::of({Dynamic(normal), Dynamic("odd"), Dynamic(disabled)}));
    fresh->initializeStates();
    fresh->initializeStates();
    EXPECT_EQ(log, Log{"init:normal1"});
    EXPECT_TRUE(fresh->initialized);
    EXPECT_TRUE(normal->initialized);
    EXPECT_FALSE(disabled->initialized);
}

TEST_F(ViewStatesTest, OverridesGetTheHostEvenWhenItIsNoContainer) {
    helper->commitCurrentState();
    // StateHost does not implement IContainer, yet the override must receive the host and not
    // null.
    auto* first = dynamic_cast<LogOverride*>(normal->overrides->get(0).asObject());
    EXPECT_EQ(first->lastHost, host.get());
    // So a property change on such a host is made and undone as a pair.
    auto set = make<SetProperty>();
    set->name = "count";
    set->value = Dynamic("12");
    // Added while disabled is not active, so the next switch applies it and the one after undoes
    // it: 5 becomes 12, converted from text, and then 5 again.
    disabled->overrides->push(Dynamic(set));
    go("disabled");
    EXPECT_EQ(host->count, 12);
    go("normal");
    EXPECT_EQ(host->count, 5);
}

// ---- basedOn chains that lead back into themselves ----

TEST(ViewStateCycles, EveryWalkStopsAtTheFirstRepeatedName) {
    // Here a and b are based on each other and self on itself, so a walk without a check for
    // repeats would never end. No listener sits on the host, which is why the expected logs hold
    // no change events.
    Log log;
    auto host = make<StateHost>();
    auto helper = make<StateClientHelper>(host.get());
    auto a = makeState(&log, "a", "b", 1);
    auto b = makeState(&log, "b", "a", 1);
    auto self = makeState(&log, "self", "self", 1);
    auto d = makeState(&log, "d", "", 1);
    // The plain state d comes first, so the opening commit enters a state outside the loops.
    helper->set_states(Array::of({Dynamic(d), Dynamic(a), Dynamic(b), Dynamic(self)}));
    helper->commitCurrentState();

    // From a the walk finds b, whose base is a again, and stops there without listing a itself.
    EXPECT_EQ(helper->getBaseStates(a.get())->join(","), "b");
    EXPECT_EQ(helper->getBaseStates(self.get())->length(), 0);
    EXPECT_EQ(helper->findCommonBaseState("a", "b"), "b");
    EXPECT_EQ(helper->findCommonBaseState("a", "self"), "");

    log.clear();
    helper->set_currentState("a");
    helper->commitCurrentState();
    // Each state of the loop is applied exactly once, with b as the base before a.
    EXPECT_EQ(log, (Log{"exit:d", "remove:d1", "apply:b1", "enter:b", "apply:a1", "enter:a"}));
    log.clear();
    helper->set_currentState("self");
    helper->commitCurrentState();
    EXPECT_EQ(log, (Log{"exit:a", "remove:a1", "exit:b", "remove:b1", "apply:self1", "enter:self"}));
    log.clear();
    // Calls the two halves of a switch directly. The empty second name means there is no shared
    // base to stop at, so whole chains are undone and applied.
    helper->removeState("self", "");
    helper->applyState("a", "");
    EXPECT_EQ(log, (Log{"exit:self", "remove:self1", "apply:b1", "enter:b", "apply:a1", "enter:a"}));
}

// ---- Lists of plain names, empty lists ----

TEST(ViewStateNames, NameListOnlyTracksTheCurrentName) {
    Log log;
    auto host = make<StateHost>();
    auto helper = make<StateClientHelper>(host.get());
    // These listeners are there to stay silent: the empty log further down shows that a list of
    // plain names sends no change events, even across three commits.
    host->addEventListener(StateChangeEvent::CURRENT_STATE_CHANGING, logger(&log, "changing"));
    host->addEventListener(StateChangeEvent::CURRENT_STATE_CHANGE, logger(&log, "change"));
    helper->set_states(Array::of({Dynamic("up"), Dynamic("down")}));
    EXPECT_EQ(helper->requestedCurrentState, "up");
    helper->commitCurrentState();
    EXPECT_EQ(helper->get_currentState(), "up");
    helper->set_currentState("down");
    helper->commitCurrentState();
    EXPECT_EQ(helper->get_currentState(), "down");
    // A name not in the list falls back to the first one at the commit, as it does with State
    // objects.
    helper->set_currentState("sideways");
    helper->commitCurrentState();
    EXPECT_EQ(helper->get_currentState(), "up");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(helper->hasState("down"));
    EXPECT_FALSE(helper->hasState("sideways"));
    // A plain name is known to hasState, but there is no State object to return for it.
    EXPECT_EQ(helper->getState("up"), nullptr);
    helper->initializeStates();  // nothing to initialise
    EXPECT_TRUE(helper->initialized);
}

TEST(ViewStateNames, EmptyListIgnoresRequestsButStillAnnouncesItsCommit) {
    Log log;
    auto host = make<StateHost>();
    auto helper = make<StateClientHelper>(host.get());
    host->addEventListener(StateChangeEvent::CURRENT_STATE_CHANGING, logger(&log, "changing"));
    host->addEventListener(StateChangeEvent::CURRENT_STATE_CHANGE, logger(&log, "change"));
    EXPECT_EQ(helper->get_currentState(), "");
    // With no states to choose from, the request is dropped at once instead of waiting for a
    // commit.
    helper->set_currentState("up");
    EXPECT_FALSE(helper->get_currentStateChanged());
    helper->set_states(make<Array>());
    // Called without first asking whether a change is pending. The events still go out, with both
    // names empty.
    helper->commitCurrentState();
    EXPECT_EQ(log, (Log{"changing(>)", "change(>)"}));
    // A null list counts as an empty one.
    helper->set_states(nullptr);
    EXPECT_EQ(helper->getDefaultState(), "");
    EXPECT_FALSE(helper->hasState("up"));
    helper->commitCurrentState();
    EXPECT_EQ(helper->get_currentState(), "");
}

// ---- State and the overrides on their own ----

TEST(ViewStateParts, StateAndOverridesAreConfiguredFromOneObject) {
    auto props = make<DynamicObject>();
    auto set = make<SetProperty>();
    props->setField("name", Dynamic("over"));
    props->setField("basedOn", Dynamic("up"));
    props->setField("overrides", Dynamic(Array::of({Dynamic(set)})));
    // The one constructor argument is an object whose fields are copied to the state by name; the
    // overrides keep their identity.
    Ref<Object> byName = State::staticClass()->create({Dynamic(props)});
    auto* s = dynamic_cast<State*>(byName.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "over");
    EXPECT_EQ(s->basedOn, "up");
    EXPECT_EQ(s->overrides->get(0).asObject(), set.get());

    auto setProps = make<DynamicObject>();
    setProps->setField("name", Dynamic("count"));
    setProps->setField("value", Dynamic(7));
    EXPECT_EQ(set->initializeFromObject(Dynamic(setProps)), set.get());
    EXPECT_EQ(set->name, "count");
    EXPECT_EQ(set->value, Dynamic(7));
    // Null is accepted as configuration, and the call still returns the override so that it can be
    // chained.
    EXPECT_EQ(set->initializeFromObject(Dynamic()), set.get());
}

TEST(ViewStateParts, StateInitializesItsOverridesOnceSkippingWhatIsNoOverride) {
    Log log;
    auto s = make<State>();
    // Null and text are skipped here and the walk goes on, unlike the helper's list of states,
    // where the first entry that is no state ends it.
    s->overrides = Array::of({Dynamic(), Dynamic(make<LogOverride>(&log, "x")), Dynamic("not an override"),
                              Dynamic(make<LogOverride>(&log, "y"))});
    auto host = make<StateHost>();
    s->initialize(host.get());
    s->initialize(host.get());
    EXPECT_EQ(log, (Log{"init:x", "init:y"}));
}

TEST(ViewStateParts, SetPropertyConvertsToTheTypeOfTheReplacedValue) {
    // The type of the value being replaced decides the conversion. Over a number, text is parsed,
    // so 0x10 becomes 16. Over a boolean, only the text true in any case counts as true, so yes
    // becomes false. Over text or null the new value is stored unchanged, and a null value stays
    // null.
    struct Case {
        Dynamic before, value, stored;
    };
    const Case cases[] = {
        {Dynamic(3), Dynamic("12"), Dynamic(12.0)},
        {Dynamic(3.5), Dynamic("0x10"), Dynamic(16.0)},
        {Dynamic(false), Dynamic("TRUE"), Dynamic(true)},
        {Dynamic(true), Dynamic("yes"), Dynamic(false)},
        {Dynamic(false), Dynamic(1), Dynamic(true)},
        {Dynamic(true), Dynamic(false), Dynamic(false)},
        {Dynamic("text"), Dynamic(12), Dynamic(12)},
        {Dynamic(), Dynamic("12"), Dynamic("12")},
        {Dynamic(7), Dynamic(), Dynamic()},
    };
    for (const Case& k : cases) {
        auto host = make<StateHost>();
        host->setField("slot", k.before);  // an open field keeps whatever type it is given
        auto set = make<SetProperty>();
        set->name = "slot";
        set->value = k.value;
        set->apply(host.get());
        // Strict comparison is needed because the stored type is the point: the text 12 left
        // unconverted must not pass for the number 12.
        EXPECT_TRUE(Dynamic::strictEquals(host->getField("slot"), k.stored))
            << k.before.toString() << " <- " << k.value.toString() << " gave " << host->getField("slot").toString();
        EXPECT_TRUE(Dynamic::strictEquals(set->oldValue, k.before));
        // Removal writes the saved value back and then forgets it, so each removal needs an apply
        // before it.
        set->remove(host.get());
        EXPECT_TRUE(Dynamic::strictEquals(host->getField("slot"), k.before));
        EXPECT_TRUE(set->oldValue.isNull());
    }
}

TEST(ViewStateParts, SetPropertyOnTypedProperties) {
    auto host = make<StateHost>();
    auto count = make<SetProperty>();
    count->initializeFromObject(Dynamic(make<DynamicObject>()));
    count->name = "count";
    count->value = Dynamic("12");
    count->apply(host.get());
    EXPECT_EQ(host->count, 12);
    auto flag = make<SetProperty>();
    // The property belongs to the base component and starts out true. The text yes is not true, so
    // the host becomes invisible until the removal.
    flag->name = "visible";
    flag->value = Dynamic("yes");
    flag->apply(host.get());
    EXPECT_FALSE(host->get_visible());
    flag->remove(host.get());
    count->remove(host.get());
    EXPECT_TRUE(host->get_visible());
    EXPECT_EQ(host->count, 5);
}

TEST(ViewStateParts, SetPropertyNullsAndMissingObjects) {
    auto host = make<StateHost>();
    host->setField("caption", Dynamic("hello"));  // an open field
    auto set = make<SetProperty>();
    set->name = "caption";
    set->apply(host.get());  // a null value is stored as null
    EXPECT_TRUE(host->getField("caption").isNull());
    set->remove(host.get());
    EXPECT_EQ(host->getField("caption").toString(), "hello");
    // The first removal cleared the saved value, so this one overwrites hello with null. Apply and
    // remove must therefore be called in pairs.
    set->remove(host.get());  // a second removal writes null
    EXPECT_TRUE(host->getField("caption").isNull());

    // target names the object to change; a null object means nothing happens.
    auto inner = make<StateHost>();
    auto onInner = make<SetProperty>();
    onInner->target = "inner";
    onInner->name = "count";
    onInner->value = Dynamic(9);
    // The inner object is still null. The change must not land on the host instead, although the
    // host has a count of its own.
    onInner->apply(host.get());
    EXPECT_EQ(host->count, 5);
    host->inner = inner;
    // The target is looked up at each apply, so the same override works once the field has been
    // filled.
    onInner->apply(host.get());
    EXPECT_EQ(inner->count, 9);
    EXPECT_EQ(host->count, 5);
    onInner->remove(host.get());
    EXPECT_EQ(inner->count, 5);
    // Nothing is recorded either: the saved value stays null, as the removal left it.
    onInner->apply(nullptr);  // no host, nothing to change
    EXPECT_TRUE(onInner->oldValue.isNull());
}

TEST(ViewStateParts, ToBooleanRules) {
    auto set = make<SetProperty>();
    EXPECT_TRUE(set->toBoolean(Dynamic("tRuE")));
    // Text is compared as a word, not as a number, so even 1 is false.
    EXPECT_FALSE(set->toBoolean(Dynamic("1")));
    EXPECT_FALSE(set->toBoolean(Dynamic(false)));
    // The runtime's loose equality never equates a boolean with a value of another kind,
    // so only false itself is false outside text.
    EXPECT_TRUE(set->toBoolean(Dynamic(0)));
    EXPECT_TRUE(set->toBoolean(Dynamic(2)));
    EXPECT_TRUE(set->toBoolean(Dynamic()));  // null is not loosely false
    EXPECT_TRUE(set->toBoolean(Dynamic(make<StateHost>())));
}

// ---- AddItems ----

class AddItemsTest : public ::testing::Test {
protected:
    // Gives the host three children that are also stored in open fields, because AddItems finds
    // elements through host fields. The item exists only as a field at first, so it has no parent
    // until an override adds it.
    void SetUp() override {
        host = make<StateBox>();
        for (const char* n : {"a", "b", "c"}) {
            auto e = make<UIComponent>();
            // The display name serves order() alone; the override finds the element through the
            // field set below.
            e->set_name(n);
            host->addElement(e.get());
            host->setField(n, Dynamic(e));
        }
        item = make<UIComponent>();
        item->set_name("item");
        host->setField("item", Dynamic(item));
    }
    // Joins the children's names in display order, so the item placed before b reads aitembc.
    String order(StateBox* box) {
        String s;
        for (int i = 0; i < box->get_numChildren(); ++i) s += box->getChildAt(i)->get_name();
        return s;
    }
    Ref<AddItems> adder(const String& position, const String& relativeTo) {
        auto add = make<AddItems>();
        add->target = "item";
        add->position = position;
        add->relativeTo = relativeTo;
        return add;
    }

    Ref<StateBox> host;
    Ref<UIComponent> item;
};

TEST_F(AddItemsTest, PositionPicksTheIndex) {
    struct Case {
        const char *position, *relativeTo, *order;
    };
    // When the relative element is missing, before puts the item at the end and after puts it at
    // the start. An unknown position also means the start, even with a valid relative element.
    const Case cases[] = {
        {"first", "", "itemabc"},      {"last", "", "abcitem"},      {"before", "b", "aitembc"},
        {"after", "b", "abitemc"},     {"before", "nowhere", "abcitem"}, {"after", "nowhere", "itemabc"},
        {"before", "", "abcitem"},     {"sideways", "b", "itemabc"},
    };
    for (const Case& k : cases) {
        auto add = adder(k.position, k.relativeTo);
        add->apply(host.get());
        EXPECT_EQ(order(host.get()), k.order) << k.position << " " << k.relativeTo;
        // Takes the item out again so that each row starts from abc.
        add->remove(host.get());
        EXPECT_EQ(order(host.get()), "abc");
    }
}

TEST_F(AddItemsTest, RelativeElementOutsideTheDestinationCountsAsMissing) {
    auto stranger = make<UIComponent>();
    // The field is found by name, but its object is not a child of the host, so the host reports
    // index -1 for it. The results match those for a name that does not exist.
    host->setField("stranger", Dynamic(stranger));
    auto before = adder("before", "stranger");
    before->apply(host.get());
    EXPECT_EQ(order(host.get()), "abcitem");
    // The item must leave first, or the second override would start with it already in the host.
    before->remove(host.get());
    auto after = adder("after", "stranger");
    after->apply(host.get());
    EXPECT_EQ(order(host.get()), "itemabc");
}

TEST_F(AddItemsTest, DestinationFromAHostPropertyAndWhatIsMissing) {
    auto panel = make<StateBox>();
    host->setField("panel", Dynamic(panel));
    auto add = adder("last", "");
    // Names the host field that holds the destination. While it is empty, the host itself is the
    // destination.
    add->propertyName = "panel";
    add->apply(host.get());
    EXPECT_EQ(item->get_parent(), panel.get());
    EXPECT_EQ(order(host.get()), "abc");
    add->remove(host.get());
    EXPECT_EQ(item->get_parent(), nullptr);

    // Not a container, no destination, no element: nothing happens.
    host->setField("plain", Dynamic(make<UIComponent>()));
    // The field holds a component, but one that is no element container, so the item stays without
    // a parent.
    add->propertyName = "plain";
    add->apply(host.get());
    host->setField("panel", Dynamic());
    add->propertyName = "panel";
    add->apply(host.get());
    EXPECT_EQ(item->get_parent(), nullptr);
    add->propertyName = "";
    // Now the destination is valid and the element is missing; both apply and remove must cope
    // with that.
    host->setField("item", Dynamic());
    add->apply(host.get());
    add->remove(host.get());
    EXPECT_EQ(order(host.get()), "abc");
    // The item is available again, but this host is its own destination and is no container.
    auto plainHost = make<StateHost>();
    plainHost->setField("item", Dynamic(item));
    add->apply(plainHost.get());
    EXPECT_EQ(item->get_parent(), nullptr);
}

TEST_F(AddItemsTest, RemoveLeavesAnElementThatHasMovedOnAlone) {
    auto add = adder("last", "");
    add->apply(host.get());
    auto elsewhere = make<StateBox>();
    // Moves the item to another container while the override is still applied, as other code might
    // do between the two calls.
    elsewhere->addElement(item.get());
    // Removal checks that the item is still where the override put it; otherwise it would tear it
    // out of its new parent.
    add->remove(host.get());
    EXPECT_EQ(item->get_parent(), elsewhere.get());
    EXPECT_EQ(order(host.get()), "abc");
}

TEST_F(AddItemsTest, AStateAddsAndRemovesItsElement) {
    auto helper = make<StateClientHelper>(host.get());
    auto up = make<State>();
    up->name = "up";
    auto over = make<State>();
    over->name = "over";
    over->basedOn = "up";
    // The item goes in behind a, at index 1, and only while over is active. Up is the base and
    // carries no override, so returning to it leaves abc.
    over->overrides->push(Dynamic(adder("after", "a")));
    helper->set_states(Array::of({Dynamic(up), Dynamic(over)}));
    helper->initializeStates();
    helper->commitCurrentState();
    helper->set_currentState("over");
    helper->commitCurrentState();
    EXPECT_EQ(order(host.get()), "aitembc");
    helper->set_currentState("up");
    helper->commitCurrentState();
    EXPECT_EQ(order(host.get()), "abc");
}

TEST_F(AddItemsTest, InitializeSetsUpOnlySkinnableClients) {
    auto client = make<SkinClient>();
    host->setField("client", Dynamic(client));
    auto add = make<AddItems>();
    add->target = "client";
    add->initialize(host.get());
    EXPECT_EQ(client->setUps, 1);
    // The failing call still raises the counter before it throws, so 2 below proves the set-up was
    // attempted and not skipped.
    client->fail = true;
    EXPECT_NO_THROW(add->initialize(host.get()));  // its failure is swallowed
    EXPECT_EQ(client->setUps, 2);

    // Set-up of a plain component would show in two ways, the event and the initializeCalled
    // field, so both are checked.
    int initEvents = 0;
    item->addEventListener("initialize", closure([&](const DynArgs&) {
                               ++initEvents;
                               return Dynamic();
                           }));
    add->target = "item";  // a plain component is left alone
    add->initialize(host.get());
    EXPECT_EQ(initEvents, 0);
    EXPECT_FALSE(item->getField("initializeCalled").toBool());
    host->setField("item", Dynamic());
    EXPECT_NO_THROW(add->initialize(host.get()));
}

TEST_F(AddItemsTest, ConstantsAndRegistration) {
    ClassInfo* c = AddItems::staticClass();
    EXPECT_EQ(c->getStatic("FIRST").toString(), "first");
    EXPECT_EQ(c->getStatic("LAST").toString(), "last");
    EXPECT_EQ(c->getStatic("BEFORE").toString(), "before");
    EXPECT_EQ(c->getStatic("AFTER").toString(), "after");
    auto add = make<AddItems>();
    // A fresh override thus adds its element at the end of the host itself.
    EXPECT_EQ(add->position, "last");
    EXPECT_EQ(add->propertyName, "");
    EXPECT_TRUE(Dynamic(add).isOf(IOverride::staticClass()));
    // Looking the class up by its registered name must give the same class record that the C++
    // side uses, not a second one.
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.states.StateClientHelper"),
              StateClientHelper::staticClass());
}
