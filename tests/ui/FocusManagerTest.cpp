/*
 * Drives a FocusManager on a stage of its own and watches which component ends up with the focus.
 * A mouse press makes the manager call setFocus on a component, the component focuses itself on
 * the stage, and the stage's focus event then updates the manager's current focus. Some tests
 * dispatch the press straight at a target, while others queue input and let processInput run the
 * kit's own handling. All of this depends on set_stage_, which connects the manager to a stage or,
 * given null, disconnects it.
 */
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "kit/events/FocusEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/text/TextField.h"
#include "ui/managers/FocusManager.h"

namespace {
// Takes the focus on its own stage and counts how often it was asked to.
class FocusProbe : public UIComponent {
public:
    int focusCalls = 0;
    // Counts the request even when the probe is off the stage, so being asked and actually holding
    // the focus can be checked apart.
    void setFocus() override {
        ++focusCalls;
        if (Stage* s = get_stage()) s->set_focus(this);
    }
};

Ref<FocusProbe> probe(bool enabled, bool focusEnabled) {
    auto p = make<FocusProbe>();
    p->set_enabled(enabled);
    p->set_focusEnabled(focusEnabled);
    return p;
}

// A press as the stage reports it: bubbling from target up to the stage.
void press(DisplayObject* target) { target->dispatchEvent(make<MouseEvent>(MouseEvent::MOUSE_DOWN, true)); }
}  // namespace

class FocusManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to run before this fixture puts a component on its stage, since the framework
        // initialises itself on the stage of the first component.
        uiTestStage();  // the framework's own stage and focus manager live elsewhere
        stage = make<Stage>(200, 200);
        fm = make<FocusManager>();
        fm->set_stage_(stage.get());
    }
    // Disconnects while the stage and the manager are both still alive.
    void TearDown() override { fm->set_stage_(nullptr); }

    Ref<Stage> stage;
    Ref<FocusManager> fm;
};

// Follows the whole chain: one request, the stage's focus, then the manager's record, which must
// read the same through the property by name.
TEST_F(FocusManagerTest, PressGivesFocusToTheComponentAndFocusInRecordsIt) {
    auto c = probe(true, true);
    stage->addChild(c.get());
    press(c.get());
    EXPECT_EQ(c->focusCalls, 1);
    EXPECT_EQ(stage->get_focus(), c.get());
    EXPECT_EQ(fm->get_currentFocus().get(), c.get());
    EXPECT_EQ(fm->getField("currentFocus").asObject(), c.get());
}

TEST_F(FocusManagerTest, PressOnRefusingChildGoesToNearestAcceptingAncestor) {
    struct Case {
        bool childEnabled, childFocusEnabled, parentEnabled, parentFocusEnabled;
        bool parentGetsFocus;
    };
    // A component accepts only if it is both enabled and focus-enabled. In the first row the child
    // fails on enabled and the parent passes both, so the parent is asked once; in the last two
    // rows the parent fails one test each and nobody is asked.
    const Case cases[] = {
        {false, true, true, true, true},    // disabled child
        {true, false, true, true, true},    // child does not take focus
        {true, false, false, true, false},  // no accepting ancestor
        {true, false, true, false, false},
    };
    for (const Case& k : cases) {
        auto parent = probe(k.parentEnabled, k.parentFocusEnabled);
        auto child = probe(k.childEnabled, k.childFocusEnabled);
        stage->addChild(parent.get());
        parent->addChild(child.get());
        press(child.get());
        EXPECT_EQ(child->focusCalls, 0);
        EXPECT_EQ(parent->focusCalls, k.parentGetsFocus ? 1 : 0);
        EXPECT_EQ(fm->get_currentFocus().get(), k.parentGetsFocus ? parent.get() : nullptr);
        stage->removeChild(parent.get());
        // Clears the record so that no row depends on what the row before it focused.
        fm->set_currentFocus(nullptr);
    }
}

// The search begins at the given object and climbs its parents; a stage or null leads to no
// component and gives null.
TEST_F(FocusManagerTest, TopLevelFocusTargetWalksUpThroughPlainSprites) {
    auto c = probe(true, true);
    auto plain = make<Sprite>();
    stage->addChild(c.get());
    c->addChild(plain.get());
    EXPECT_EQ(fm->getTopLevelFocusTarget(plain.get()), c.get());
    EXPECT_EQ(fm->getTopLevelFocusTarget(stage.get()), nullptr);
    EXPECT_EQ(fm->getTopLevelFocusTarget(nullptr), nullptr);
}

TEST_F(FocusManagerTest, PressOnCurrentFocusDoesNotAskAgain) {
    auto c = probe(true, true);
    stage->addChild(c.get());
    press(c.get());
    press(c.get());
    // The second press finds c already recorded as the current focus, so the count stays at 1.
    EXPECT_EQ(c->focusCalls, 1);
}

TEST_F(FocusManagerTest, FocusInOutsideAnyComponentClearsCurrentFocus) {
    auto c = probe(true, true);
    auto loose = make<Sprite>();
    stage->addChild(c.get());
    stage->addChild(loose.get());
    press(c.get());
    ASSERT_EQ(fm->get_currentFocus().get(), c.get());
    // Moves the focus without a press. The sprite sits directly on the stage with no component
    // above it, so the manager has nothing to record and drops c.
    stage->set_focus(loose.get());
    EXPECT_EQ(fm->get_currentFocus().get(), nullptr);
}

TEST_F(FocusManagerTest, ActivationGivesFocusBackToLastFocusedComponent) {
    auto c = probe(true, true);
    stage->addChild(c.get());
    stage->queueActivation(true);
    stage->processInput();  // nothing recorded yet: nothing happens
    EXPECT_EQ(c->focusCalls, 0);
    press(c.get());
    // Losing the stage's focus must not erase the manager's record, because the activation below
    // relies on it to find c again.
    stage->set_focus(nullptr);  // the window lost the focus
    stage->queueActivation(true);
    stage->processInput();
    // One request came from the press and one from the activation.
    EXPECT_EQ(c->focusCalls, 2);
    EXPECT_EQ(stage->get_focus(), c.get());
}

TEST_F(FocusManagerTest, MouseFocusChangeIsPreventedUnlessTowardsATextFieldThatNeedsIt) {
    struct Case {
        const char* what;
        // A factory, so each row's object is created only when its turn comes.
        std::function<Ref<InteractiveObject>()> related;
        bool allowed;
    };
    // Builds a field that differs only in the tested traits; a null html leaves the text
    // untouched. The link row and the plain label row are both dynamic and not selectable, so the
    // link alone decides between them.
    auto field = [](const char* type, bool selectable, const char* html) {
        auto tf = make<TextField>();
        tf->set_type(type);
        tf->selectable = selectable;
        if (html) tf->set_htmlText(html);
        return Ref<InteractiveObject>(tf.get());
    };
    const Case cases[] = {
        {"input field", [&] { return field("input", false, nullptr); }, true},
        {"selectable field", [&] { return field("dynamic", true, nullptr); }, true},
        {"field with a link", [&] { return field("dynamic", false, "<a href=\"http://x/\">go</a>"); }, true},
        {"plain label field", [&] { return field("dynamic", false, "just text"); }, false},
        {"component", [&] { return Ref<InteractiveObject>(make<UIComponent>().get()); }, false},
        {"empty space", [&] { return Ref<InteractiveObject>(); }, false},
    };
    for (const Case& k : cases) {
        // The event must be cancelable, or preventing its default would have no effect. The last
        // argument is the object the focus would move to, null for empty space.
        auto e = make<FocusEvent>(FocusEvent::MOUSE_FOCUS_CHANGE, true, true, k.related());
        fm->mouseFocusChangeHandler(e.get());
        EXPECT_EQ(e->isDefaultPrevented(), !k.allowed) << k.what;
    }
}

TEST_F(FocusManagerTest, RealPressKeepsTheKitFromMovingFocusAndLetsTheManagerDecide) {
    auto c = probe(true, true);
    // Without a drawn area the press at (10, 10) would have nothing of c to hit.
    c->get_graphics()->beginFill(0xFF0000);
    c->get_graphics()->drawRect(0, 0, 50, 50);
    c->set_tabEnabled(true);  // the kit alone would focus it as well
    stage->addChild(c.get());
    int kitFocusMoves = 0;
    Ref<Function> counter = closure([&](const DynArgs& a) {
        // Counts only events nobody has prevented, that is, those after which the kit would move
        // the focus itself.
        if (!a.empty() && a[0].as<Event>() && !a[0].as<Event>()->isDefaultPrevented()) ++kitFocusMoves;
        return Dynamic();
    });
    // Priority -1 runs the counter after listeners of priority 0 or higher, so it sees their
    // decision.
    stage->addEventListener(FocusEvent::MOUSE_FOCUS_CHANGE, counter, false, -1);
    stage->queueMouseDown(10, 10);
    stage->processInput();
    // The closure refers to a local counter, so it must not stay on the stage after the test.
    stage->removeEventListener(FocusEvent::MOUSE_FOCUS_CHANGE, counter);
    EXPECT_EQ(kitFocusMoves, 0);
    EXPECT_EQ(c->focusCalls, 1);
    EXPECT_EQ(fm->get_currentFocus().get(), c.get());
}

TEST_F(FocusManagerTest, DetachedManagerIgnoresTheStage) {
    auto c = probe(true, true);
    stage->addChild(c.get());
    EXPECT_EQ(fm->set_stage_(nullptr), nullptr);
    EXPECT_EQ(fm->get_stage_(), nullptr);
    press(c.get());
    EXPECT_EQ(c->focusCalls, 0);
    auto e = make<FocusEvent>(FocusEvent::MOUSE_FOCUS_CHANGE, true, true);
    c->dispatchEvent(e);
    EXPECT_FALSE(e->isDefaultPrevented());
    // Re-attaching, also twice, gives one working set of listeners.
    fm->set_stage_(stage.get());
    // Attaches the same stage a second time, now through the property by name as a script would.
    fm->setField("stage_", Dynamic(static_cast<Object*>(stage.get())));
    press(c.get());
    EXPECT_EQ(c->focusCalls, 1);
}

TEST_F(FocusManagerTest, MovingToAnotherStageLetsGoOfTheOldOne) {
    auto other = make<Stage>(100, 100);
    auto onOld = probe(true, true);
    auto onNew = probe(true, true);
    stage->addChild(onOld.get());
    other->addChild(onNew.get());
    fm->set_stage_(other.get());
    EXPECT_EQ(fm->get_stage_(), other.get());
    press(onOld.get());
    press(onNew.get());
    EXPECT_EQ(onOld->focusCalls, 0);
    EXPECT_EQ(onNew->focusCalls, 1);
    // other is local and may be gone before TearDown runs, so the manager lets go of it here.
    fm->set_stage_(nullptr);
}

TEST_F(FocusManagerTest, CurrentFocusSurvivesReattachmentAndIsABackLink) {
    auto c = probe(true, true);
    stage->addChild(c.get());
    press(c.get());
    fm->set_stage_(nullptr);
    fm->set_stage_(stage.get());
    EXPECT_EQ(fm->get_currentFocus().get(), c.get());
    {
        auto loose = probe(true, true);
        // Replaces c as the recorded focus with a probe whose only owner is this block.
        fm->setField("currentFocus", Dynamic(loose));
        EXPECT_EQ(fm->get_currentFocus().get(), loose.get());
    }
    // With its owner gone the link reads as null and does not dangle. It does not fall back to c
    // either, so the activation below leaves c's count at 1.
    EXPECT_EQ(fm->get_currentFocus().get(), nullptr);  // the manager does not keep it alive
    stage->queueActivation(true);
    stage->processInput();  // nothing to give the focus back to
    EXPECT_EQ(c->focusCalls, 1);
}
