// The scroller as a user and its callers meet it: an element container that shows its
// viewport alone and refuses changes, the viewport and bar wiring through skin changes, and
// wheel turns over the viewport queued on the headless stage. In the wheel cases the bars'
// own wheel listeners are taken off the viewport, so the scroller's handler is what acts.
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include "kit/display/Error.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "tests/ui/components/StepViewport.h"
#include "tests/ui/layouts/StandInScrollerSkin.h"
#include "ui/components/Scroller.h"
#include "ui/components/supportClasses/ScrollerLayout.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/layouts/BasicLayout.h"

namespace {
// Checks the scroller's container interface, its wiring of viewport and bars, and its own wheel
// handling. Errors are compared as text: thrown runs a call and turns a raised error into its
// class name and message, which the expected strings below must match exactly. Most of the
// viewport and wheel tests start with place, which builds a skinned scroller around a StepViewport
// and settles the layout, so the bars exist by the time silenceBars and wheel are used. Layout
// requests are detected by clearing the content group's invalidation flags, making one change and
// reading the flags again.
String thrown(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        if (Error* err = asError(e.value())) return err->getClass()->shortName() + ": " + err->message;
        return "value: " + e.value().toString();
    }
    return "nothing thrown";
}

// Carries the class name in front because thrown puts it there. The text says that the method is
// not available inside the Scroller component.
const String kRefused = "Error: 此方法在Scroller组件内不可用!";
// The index is part of the message, so a match also proves that the error reports the index asked
// for; -1 must appear as -1.
String rangeError(int index) { return "RangeError: 索引:\"" + std::to_string(index) + "\"超出可视元素索引范围"; }

class ScrollerControlTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    // The fixture's references are released before the stage is cleared, so they do not keep the
    // objects alive beyond the test.
    void TearDown() override {
        scroller = nullptr;
        viewport = nullptr;
        clearUiTestStage();
    }
    static Stage* stage() { return uiTestStage(); }

    // A 200 x 150 scroller at (20, 20) around a viewport of 400 x 1000 content.
    void place(const char* vertical = "auto", const char* horizontal = "auto") {
        // Calling this again replaces both members, which is how the table-driven wheel test gets
        // a fresh pair for every case.
        scroller = make<Scroller>();
        scroller->set_skinName(Dynamic(StandInScrollerSkin::staticClass()));
        scroller->set_verticalScrollPolicy(vertical);
        scroller->set_horizontalScrollPolicy(horizontal);
        scroller->set_x(20);
        scroller->set_y(20);
        scroller->set_width(200);
        scroller->set_height(150);
        // With NaN for both sizes the viewport has no size of its own and takes what the
        // scroller's layout gives it; the content is 400 x 1000.
        viewport = make<StepViewport>(NAN, NAN, 400, 1000);
        scroller->set_viewport(viewport.get());
        stage()->addChild(scroller.get());
        settleLayout();
    }
    // Only the scroller's own wheel handler is left to act.
    void silenceBars() {
        // Removal works by matching: binding the same bar and method again must give a listener
        // equal to the one the bar registered. The bars must already exist, so this comes after
        // place.
        viewport->removeEventListener(MouseEvent::MOUSE_WHEEL,
                                      bindMethod(scroller->verticalScrollBar.get(), &VScrollBar::mouseWheelHandler));
        viewport->removeEventListener(MouseEvent::MOUSE_WHEEL,
                                      bindMethod(scroller->horizontalScrollBar.get(), &HScrollBar::mouseWheelHandler));
    }
    // A wheel turn over the viewport; whether its default ended prevented.
    bool wheel(int delta, double x = 60, double y = 60) {
        bool prevented = false;
        // Registered on the stage, so it runs after the handlers further down and reads the final
        // state. It refers to a local variable and is removed before the return.
        auto seen = closure([&prevented](const DynArgs& a) {
            prevented = a[0].as<Event>()->isDefaultPrevented();
            return Dynamic();
        });
        stage()->addEventListener(MouseEvent::MOUSE_WHEEL, seen);
        stage()->queueMouseMove(x, y);
        stage()->queueMouseWheel(x, y, delta);
        stage()->frame();
        stage()->removeEventListener(MouseEvent::MOUSE_WHEEL, seen);
        return prevented;
    }

    Ref<Scroller> scroller;
    Ref<StepViewport> viewport;
};
}  // namespace

TEST_F(ScrollerControlTest, AsAContainerItShowsItsViewportAloneAndRefusesEveryChange) {
    auto s = make<Scroller>();
    auto other = make<Group>();
    EXPECT_EQ(s->get_numElements(), 0);
    EXPECT_EQ(thrown([&] { s->getElementAt(0); }), rangeError(0));
    // There is no viewport yet, so its pointer is null as well. A null element must not be taken
    // for a match with it.
    EXPECT_EQ(s->getElementIndex(nullptr), -1);
    EXPECT_FALSE(s->containsElement(nullptr));
    EXPECT_EQ(thrown([&] { s->addElement(other.get()); }), kRefused);

    auto v = make<Group>();
    s->set_viewport(v.get());
    EXPECT_EQ(s->get_numElements(), 1);
    // Elements are handed out through their interface, so the group is cast to the same pointer
    // type for the comparison.
    EXPECT_EQ(s->getElementAt(0).get(), static_cast<IVisualElement*>(v.get()));
    EXPECT_EQ(thrown([&] { s->getElementAt(1); }), rangeError(1));
    EXPECT_EQ(thrown([&] { s->getElementAt(-1); }), rangeError(-1));
    EXPECT_EQ(s->getElementIndex(v.get()), 0);
    EXPECT_EQ(s->getElementIndex(other.get()), -1);
    EXPECT_TRUE(s->containsElement(v.get()));
    EXPECT_FALSE(s->containsElement(other.get()));

    // The arguments are acceptable in themselves, such as the real viewport or index 0, which
    // exists. The refusal therefore comes from the method and not from a bad argument.
    const struct {
        const char* name;
        std::function<void()> call;
    } refused[] = {
        {"addElement", [&] { s->addElement(other.get()); }},
        {"addElementAt", [&] { s->addElementAt(other.get(), 0); }},
        {"removeElement", [&] { s->removeElement(v.get()); }},
        {"removeElementAt", [&] { s->removeElementAt(0); }},
        {"setElementIndex", [&] { s->setElementIndex(v.get(), 0); }},
        {"removeAllElements", [&] { s->removeAllElements(); }},
        {"swapElements", [&] { s->swapElements(v.get(), other.get()); }},
        {"swapElementsAt", [&] { s->swapElementsAt(0, 0); }},
    };
    for (const auto& r : refused) EXPECT_EQ(thrown(r.call), kRefused) << r.name;
    // A refused call must also leave no trace: the viewport is still the single element.
    EXPECT_EQ(s->get_numElements(), 1);
    EXPECT_EQ(s->getElementAt(0).get(), static_cast<IVisualElement*>(v.get()));

    // By name, as converted code calls it.
    EXPECT_EQ(thrown([&] { s->callMethod("getElementAt", {Dynamic(3)}); }), rangeError(3));
    EXPECT_EQ(thrown([&] { s->callMethod("removeAllElements", {}); }), kRefused);
    // Calls by name take their arguments as dynamic values, so the group goes in as an Object and
    // has to be recognised as the same element again.
    EXPECT_EQ(s->callMethod("getElementIndex", {Dynamic(static_cast<Object*>(v.get()))}).toInt(), 0);
}

TEST_F(ScrollerControlTest, ReplacingTheViewportMovesItsPlaceItsClippingAndTheBars) {
    place();
    int changed = 0;
    scroller->addEventListener("viewportChanged", closure([&changed](const DynArgs&) {
                                   ++changed;
                                   return Dynamic();
                               }));
    Group* content = scroller->contentGroup.get();
    // The viewport first, clipped, the bars after it; both bars scroll it.
    EXPECT_EQ(content->getElementAt(0).get(), static_cast<IVisualElement*>(viewport.get()));
    EXPECT_EQ(content->get_numElements(), 3);
    EXPECT_TRUE(viewport->get_clipAndEnableScrolling());
    EXPECT_EQ(scroller->verticalScrollBar->get_viewport(), viewport.get());
    EXPECT_EQ(scroller->horizontalScrollBar->get_viewport(), viewport.get());
    EXPECT_TRUE(scroller->verticalScrollBar->get_visible());  // 1000 high in 150
    // The height is read from the viewport and not written as 150, because content 400 wide in 200
    // can bring up the horizontal bar, which may take a share of the height.
    EXPECT_EQ(scroller->verticalScrollBar->get_maximum(), 1000 - viewport->get_height());

    // Setting the viewport already in place is no change and raises no event. The repeated call
    // with the next viewport below checks the same, hence a count of 1 after three calls.
    scroller->set_viewport(viewport.get());
    EXPECT_EQ(changed, 0);
    auto next = make<StepViewport>(NAN, NAN, 50, 50);
    scroller->set_viewport(next.get());
    scroller->set_viewport(next.get());
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(viewport->get_clipAndEnableScrolling());
    EXPECT_EQ(viewport->get_parent(), nullptr);
    // The new viewport takes over index 0 and is not appended behind the bars.
    EXPECT_EQ(content->getElementAt(0).get(), static_cast<IVisualElement*>(next.get()));
    EXPECT_EQ(scroller->verticalScrollBar->get_viewport(), next.get());

    // A content change of the old viewport no longer reaches the scroller.
    settleLayout();
    // Cleared by hand after the layout has settled, so that a flag found set afterwards can only
    // come from the content change that follows.
    content->setField("invalidateSizeFlag", Dynamic(false));
    viewport->setContentSize(10, 10);
    EXPECT_FALSE(content->getField("invalidateSizeFlag").toBool());

    // Removing the viewport counts as a change too. The bars stay in the content group but let go
    // of the viewport, and its clipping is switched off.
    scroller->set_viewport(nullptr);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(scroller->get_numElements(), 0);
    EXPECT_EQ(content->get_numElements(), 2);  // the bars
    EXPECT_EQ(scroller->verticalScrollBar->get_viewport(), nullptr);
    EXPECT_FALSE(next->get_clipAndEnableScrolling());
}

TEST_F(ScrollerControlTest, AViewportThatWouldHoldTheScrollerIsRefusedAndTheOldOneStays) {
    auto holder = make<Group>();
    stage()->addChild(holder.get());
    place();
    // place puts the scroller on the stage itself, so it is taken off there before it moves into
    // the holder.
    stage()->removeChild(scroller.get());
    holder->addElement(scroller.get());
    settleLayout();
    int changed = 0;
    scroller->addEventListener("viewportChanged", closure([&changed](const DynArgs&) {
                                   ++changed;
                                   return Dynamic();
                               }));
    const String refused = "ArgumentError: An object cannot be added as a child of itself or one of its children.";
    // The holder contains the scroller from outside.
    EXPECT_EQ(thrown([&] { scroller->set_viewport(holder.get()); }), refused);
    // The content group is the parent the viewport would be put into, so this would make it a
    // child of itself.
    EXPECT_EQ(thrown([&] { scroller->set_viewport(scroller->contentGroup.get()); }), refused);
    // The refusal has to come before anything is dismantled: no event, and the old viewport keeps
    // its place, its clipping and its bars.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(scroller->get_viewport(), viewport.get());
    EXPECT_EQ(scroller->contentGroup->getElementAt(0).get(), static_cast<IVisualElement*>(viewport.get()));
    EXPECT_TRUE(viewport->get_clipAndEnableScrolling());
    EXPECT_EQ(scroller->verticalScrollBar->get_viewport(), viewport.get());
}

TEST_F(ScrollerControlTest, OnlyAContentSizeChangeOfTheViewportAsksForANewLayout) {
    place();
    Group* content = scroller->contentGroup.get();
    // The order of the cases matters. The third one repeats the height of 1200 left by the second,
    // so the width alone differs.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool invalidates;
    } cases[] = {
        {"scroll position", [&] { viewport->set_verticalScrollPosition(30); }, false},
        {"content height", [&] { viewport->setContentSize(400, 1200); }, true},
        {"content width", [&] { viewport->setContentSize(500, 1200); }, true},
    };
    for (const auto& c : cases) {
        // Settling first uses up requests still pending from the previous case; the two flags are
        // then cleared, so what is read below belongs to this change.
        settleLayout();
        content->setField("invalidateSizeFlag", Dynamic(false));
        content->setField("invalidateDisplayListFlag", Dynamic(false));
        c.apply();
        EXPECT_EQ(content->getField("invalidateSizeFlag").toBool(), c.invalidates) << c.change;
        EXPECT_EQ(content->getField("invalidateDisplayListFlag").toBool(), c.invalidates) << c.change;
    }
}

TEST_F(ScrollerControlTest, ASkinChangeUninstallsAndReinstallsTheViewportAndTheBars) {
    place();
    // A counted reference keeps the old bar alive after the scroller drops it, so its state can
    // still be read.
    Ref<VScrollBar> oldBar = scroller->verticalScrollBar;
    // The content group outlives the skin change, which is why this pointer is still used after
    // both skins have been swapped.
    Group* content = scroller->contentGroup.get();
    scroller->set_skinName(Dynamic(Skin::staticClass()));  // a skin without bars
    settleLayout();
    EXPECT_EQ(scroller->verticalScrollBar, nullptr);
    EXPECT_EQ(oldBar->get_viewport(), nullptr);
    EXPECT_NE(oldBar->get_parent(), content);
    // The new skin took the viewport back in: clipped, first, listened to.
    EXPECT_EQ(content->get_numElements(), 1);
    EXPECT_EQ(content->getElementAt(0).get(), static_cast<IVisualElement*>(viewport.get()));
    EXPECT_TRUE(viewport->get_clipAndEnableScrolling());
    // Shows that the scroller listens to the viewport again: with the flag down, a change of
    // content size must raise it.
    content->setField("invalidateSizeFlag", Dynamic(false));
    viewport->setContentSize(400, 2000);
    EXPECT_TRUE(content->getField("invalidateSizeFlag").toBool());

    scroller->set_skinName(Dynamic(StandInScrollerSkin::staticClass()));
    settleLayout();
    ASSERT_NE(scroller->verticalScrollBar, nullptr);
    EXPECT_EQ(scroller->verticalScrollBar->get_parent(), content);
    EXPECT_EQ(scroller->verticalScrollBar->get_viewport(), viewport.get());
    EXPECT_EQ(content->get_numElements(), 3);
}

TEST_F(ScrollerControlTest, TheWheelSettingReachesEachBarAsItArrives) {
    auto s = make<Scroller>();
    // No bar exists yet at this point, so the scroller has to remember the setting and hand it on
    // when the skin brings the bars.
    s->set_useMouseWheelDelta(false);
    s->set_skinName(Dynamic(StandInScrollerSkin::staticClass()));
    stage()->addChild(s.get());
    settleLayout();
    ASSERT_NE(s->verticalScrollBar, nullptr);
    EXPECT_FALSE(s->verticalScrollBar->useMouseWheelDelta);
    EXPECT_FALSE(s->horizontalScrollBar->useMouseWheelDelta);
    // With the bars in place the setting goes straight to them; no layout is needed in between.
    s->set_useMouseWheelDelta(true);
    EXPECT_TRUE(s->verticalScrollBar->useMouseWheelDelta);
    EXPECT_TRUE(s->horizontalScrollBar->useMouseWheelDelta);
}

TEST_F(ScrollerControlTest, ALayoutSetBeforeTheChildrenReplacesTheScrollerLayout) {
    auto s = make<Scroller>();
    auto basic = make<BasicLayout>();
    s->set_layout(basic.get());
    // Initializing creates the content group without a stage, and the layout stored beforehand
    // must be used in place of the default.
    s->initialize();
    EXPECT_EQ(s->contentGroup->get_layout(), basic.get());

    auto t = make<Scroller>();
    t->initialize();
    EXPECT_NE(dynamic_cast<ScrollerLayout*>(t->contentGroup->get_layout()), nullptr);
    // After the children exist, a new layout goes directly to the content group.
    t->set_layout(basic.get());
    EXPECT_EQ(t->contentGroup->get_layout(), basic.get());
}

TEST_F(ScrollerControlTest, AnUnhandledWheelTurnScrollsByWholeStepsThenIsPrevented) {
    struct Case {
        const char* name;
        const char* vertical;
        const char* horizontal;
        int delta;
        double startV;
        // A NaN answer uses up one of the turn's steps without moving anything, so three steps
        // give 20 and three asks. A step that moves nothing ends the run, so a turn of -5 at the
        // end asks once.
        std::vector<double> script;  // answers before the viewport's own
        bool preventFirst, hideViewport;
        double v, h;
        // Counts how often the viewport was asked for a step. It tells a turn that was never
        // processed from one that was processed but could not move.
        int asks;
        bool prevented;
    };
    const Case cases[] = {
        {"three down", "on", "off", -3, 0, {}, false, false, 30, 0, 3, true},
        {"three up", "on", "off", 3, 100, {}, false, false, 70, 0, 3, true},
        {"no turn: no step, still prevented", "on", "off", 0, 0, {}, false, false, 0, 0, 0, true},
        {"already prevented", "on", "off", -3, 0, {}, true, false, 0, 0, 0, true},
        {"no bar shown", "off", "off", -3, 0, {}, false, false, 0, 0, 0, false},
        {"hidden viewport", "on", "off", -3, 0, {}, false, true, 0, 0, 0, false},
        {"the horizontal bar alone: right", "off", "on", -2, 0, {}, false, false, 0, 20, 2, true},
        {"both bars: only vertical", "on", "on", -2, 0, {}, false, false, 20, 0, 2, true},
        {"a NaN step is skipped", "on", "off", -3, 0, {NAN}, false, false, 20, 0, 3, true},
        // 1000 high in 150: 85 steps reach the end, the 86th moves nothing and ends the run.
        {"the largest turn stops at the end", "on", "off", INT_MIN, 0, {}, false, false, 850, 0, 86, true},
        {"no step at all at the end", "on", "off", -5, 850, {}, false, false, 850, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearUiTestStage();
        place(c.vertical, c.horizontal);
        // Otherwise the bars would scroll and prevent the turn first, and the scroller's handler
        // would find nothing left to do.
        silenceBars();
        viewport->set_verticalScrollPosition(c.startV);
        viewport->script.assign(c.script.begin(), c.script.end());
        if (c.hideViewport) viewport->set_visible(false);
        Ref<Function> prevent = closure([](const DynArgs& a) {
            a[0].as<Event>()->preventDefault();
            return Dynamic();
        });
        // This listener sits on the viewport, so the turn is already prevented when the scroller's
        // handler gets it; zero asks show that it then leaves the turn alone.
        if (c.preventFirst) viewport->addEventListener(MouseEvent::MOUSE_WHEEL, prevent);
        settleLayout();
        // Reset after the layout has settled, so that questions asked while setting up do not
        // count towards the turn.
        viewport->asks = 0;
        bool prevented = wheel(c.delta);
        EXPECT_EQ(viewport->asks, c.asks);
        EXPECT_EQ(viewport->get_verticalScrollPosition(), c.v);
        EXPECT_EQ(viewport->get_horizontalScrollPosition(), c.h);
        EXPECT_EQ(prevented, c.prevented);
    }
}
