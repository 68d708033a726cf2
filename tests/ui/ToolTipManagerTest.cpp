/*
 * Drives the tool tip manager through a simulated stage, so hovering, pressing and the passing of
 * time are scripted and repeatable. The fixture installs a 400 by 300 fake system manager and a
 * manual clock; the tests place targets in its content layer, move the pointer, then advance the
 * clock and run a frame. Results are read from the tool tip layer, from the manager's current tip
 * and from the show and hide events logged on the targets. The manager's state outlasts one
 * pointer move, so the order of moves and waits matters: a recent tip lets the next one skip its
 * delay.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "FakeSystemManager.h"
#include "UiTestStage.h"
#include "kit/display/Graphics.h"
#include "kit/utils/KitClock.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/components/ToolTip.h"
#include "ui/core/IToolTip.h"
#include "ui/display/ToolTipAlert.h"
#include "ui/events/ToolTipEvent.h"
#include "ui/managers/ToolTipManager.h"
#include "ui/managers/impl/ToolTipManagerImpl.h"
#include "ui/text/UITextField.h"

namespace {

// A tip of a known size, so that placements can be checked exactly.
class FixedTip : public UIComponent, public virtual IToolTip {
    RT_CLASS(FixedTip)
public:
    // The expected coordinates in the placement tests are worked out from 60 by 20, so changing
    // this size means recalculating both tables.
    FixedTip() {
        set_width(60);
        set_height(20);
    }
    Dynamic data;
    // The value is stored exactly as handed over, which lets a test tell from data which target
    // the shared tip currently serves.
    Dynamic set_toolTipData(const Dynamic& value) override { return data = value; }
    Dynamic get_toolTipData() override { return data; }
};

// Larger than the system manager.
class BigTip : public FixedTip {
    RT_CLASS(BigTip)
public:
    BigTip() {
        set_width(500);
        set_height(400);
    }
};

}  // namespace

// The registered path ends in a dot and the class name, while the manager's tip cache is keyed
// with "::" in that place, as OneCachedTipPerTipClass shows.
RT_REGISTER_CLASS(FixedTip, "test.tooltip.FixedTip", UIComponent) { b.implements(IToolTip::staticClass()); }
RT_REGISTER_CLASS(BigTip, "test.tooltip.BigTip", FixedTip) {}

namespace {

// "toolTipShow" and "toolTipHide" as a target receives them.
struct TipLog {
    std::vector<String> types;
    std::vector<Object*> tips;
    // The closure captures this, so a log has to stay where it was built: a copied log would carry
    // a listener that still writes into the original.
    Ref<Function> listener = closure([this](const DynArgs& a) {
        if (auto* e = a.empty() ? nullptr : a[0].as<ToolTipEvent>()) {
            types.push_back(e->type);
            // Raw pointers serve here because the tests only compare them for identity; the log
            // does not keep a tip alive.
            tips.push_back(e->toolTip.get());
        }
        return Dynamic();
    });
    // Weak references keep the log from prolonging the life of a target; the destructor skips one
    // that has already gone.
    std::vector<WeakRef<UIComponent>> watched;
    void watch(UIComponent* target) {
        target->addEventListener(ToolTipEvent::TOOL_TIP_SHOW, listener);
        target->addEventListener(ToolTipEvent::TOOL_TIP_HIDE, listener);
        watched.emplace_back(target);
    }
    // The targets outlive the log (the system manager holds them).
    ~TipLog() {
        // The listener points into this log, so it must come off each living target before the
        // log's memory goes. Tests declare the target before the log, which makes the log go
        // first.
        for (const auto& w : watched) {
            if (Ref<UIComponent> t = w.lock()) {
                t->removeEventListener(ToolTipEvent::TOOL_TIP_SHOW, listener);
                t->removeEventListener(ToolTipEvent::TOOL_TIP_HIDE, listener);
            }
        }
    }
};

class ToolTipManagerTest : public ::testing::Test {
protected:
    // The clock turns manual before the manager is used, so delays count from 10000 and move only
    // through wait(). The pointer is parked at (399, 299), the last point inside the 400 by 300
    // area, so that the first move onto a target is a real entry.
    void SetUp() override {
        clearUiTestStage();
        KitClock::useManual(10000);
        manager = dynamic_cast<ToolTipManagerImpl*>(ToolTipManager::get_impl());
        sm = make<FakeSystemManager>(400, 300);
        sm->install(stage());
        pointer(399, 299);
    }
    // The pointer leaves its target while the system manager is still installed.
    // WithoutASystemManagerNoTipIsMade has already uninstalled it, so uninstall() must bear a
    // second call.
    void TearDown() override {
        pointer(399, 299);
        sm->uninstall();
        KitClock::useSystem();
        clearUiTestStage();
    }
    static Stage* stage() { return uiTestStage(); }
    // The move is handled at once, without advancing the clock or running a frame. Whatever a test
    // sees right after this call therefore happened inside the pointer event and not in a timer.
    static void pointer(double x, double y) {
        stage()->queueMouseMove(x, y);
        stage()->processInput();
    }
    // The clock jumps in one step and a single frame follows, in which due timers get their turn.
    // That is why the tests check edges with pairs such as wait(199) and wait(1).
    static void wait(double ms) {
        KitClock::advance(ms);
        stage()->frame();
    }
    // A drawn component in the ordinary content; its tips are FixedTips unless asked otherwise.
    Ref<UIComponent> target(double x, double y, double w, double h, const Dynamic& tip,
                            ClassInfo* tipClass = FixedTip::staticClass()) {
        // The filled rectangle gives the component an area the pointer can hit. A null tipClass
        // leaves the choice to the manager's default class.
        auto t = make<UIComponent>();
        Graphics* g = t->get_graphics();
        g->beginFill(0x336699);
        g->drawRect(0, 0, w, h);
        g->endFill();
        t->set_x(x);
        t->set_y(y);
        t->set_toolTipClass(tipClass);
        sm->view(FakeSystemManager::Content)->addElement(t.get());
        settleLayout();
        // The tip is set last, after the class, position and layout are in place, because a tip
        // assigned under the pointer can show immediately.
        t->set_toolTip(tip);
        return t;
    }
    // This lists everything in the layer, free-standing and alert tips included, whereas shown()
    // gives just the hover tip or null.
    std::vector<DisplayObject*> tips() { return sm->layer(FakeSystemManager::ToolTips); }
    DisplayObject* shown() { return dynamic_cast<DisplayObject*>(manager->get_currentToolTip()); }

    ToolTipManagerImpl* manager = nullptr;
    Ref<FakeSystemManager> sm;
};

TEST_F(ToolTipManagerTest, ShowsAfterTheDelayAndHidesAfterTenSeconds) {
    auto a = target(100, 100, 80, 40, Dynamic("hello"), nullptr);
    TipLog log;
    log.watch(a.get());
    pointer(110, 110);
    EXPECT_TRUE(tips().empty());
    // The pointer arrived at 10000, so 199 ms is one short of the default delay of 200 and the
    // next millisecond reaches it.
    wait(199);
    EXPECT_TRUE(tips().empty());
    wait(1);
    ASSERT_EQ(tips().size(), 1u);
    auto* tip = dynamic_cast<ToolTip*>(tips()[0]);
    ASSERT_NE(tip, nullptr);  // the default tip class
    EXPECT_EQ(shown(), tip);
    EXPECT_EQ(tip->get_toolTipData().toString(), "hello");
    ASSERT_NE(tip->textField, nullptr);
    EXPECT_EQ(tip->textField->get_text(), "hello");
    // A tip that took mouse input could become the object under the pointer and end the hover that
    // keeps it up.
    EXPECT_FALSE(tip->get_mouseEnabled());
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow"}));
    EXPECT_EQ(log.tips, (std::vector<Object*>{tip}));
    // The hide delay counts from the moment of showing: shown at 10200, the tip is still up at
    // 20199 and gone at 20200.
    wait(9999);
    EXPECT_EQ(tips().size(), 1u);
    wait(1);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow", "toolTipHide"}));
    EXPECT_EQ(log.tips, (std::vector<Object*>{tip, tip}));
}

TEST_F(ToolTipManagerTest, NextTargetWithinTheScrubWindowShowsAtOnce) {
    auto a = target(100, 100, 80, 40, Dynamic("a"));
    // The second target starts at x 180, exactly where the first ends (100 + 80), so the pointer
    // can cross without touching empty ground.
    auto b = target(180, 100, 80, 40, Dynamic("b"));
    TipLog logA, logB;
    logA.watch(a.get());
    logB.watch(b.get());
    pointer(110, 110);
    wait(200);
    ASSERT_EQ(logA.types, (std::vector<String>{"toolTipShow"}));
    // No time passes here, so the hide on the first target and the show on the second both belong
    // to this one pointer event.
    pointer(190, 110);  // straight onto b
    EXPECT_EQ(logA.types, (std::vector<String>{"toolTipShow", "toolTipHide"}));
    EXPECT_EQ(logB.types, (std::vector<String>{"toolTipShow"}));
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(dynamic_cast<FixedTip*>(tips()[0])->data.toString(), "b");
    pointer(399, 299);
    EXPECT_EQ(logB.types, (std::vector<String>{"toolTipShow", "toolTipHide"}));
    // The scrub delay is 100 by default, so after 101 ms the full show delay applies again.
    wait(101);  // the window closes
    pointer(110, 110);
    EXPECT_TRUE(tips().empty());
    wait(199);
    EXPECT_TRUE(tips().empty());
    wait(1);
    EXPECT_EQ(tips().size(), 1u);
}

TEST_F(ToolTipManagerTest, MouseTipsSitBesideThePointerInsideTheSystemManager) {
    // Here tx and ty place the target, px and py the pointer, and x and y are the expected tip
    // corner. In the second case 395 + 10 = 405 would overflow, so x becomes 400 - 60 = 340;
    // likewise y becomes 300 - 20 = 280. For the big tip 400 - 500 is negative and 0 is used.
    struct Case {
        double tx, ty, px, py;
        ClassInfo* tipClass;
        double x, y;
    } cases[] = {
        {100, 100, 120, 110, FixedTip::staticClass(), 130, 130},  // +10, +20
        {330, 260, 395, 295, FixedTip::staticClass(), 340, 280},  // pushed back inside
        {100, 100, 120, 110, BigTip::staticClass(), 0, 0},        // larger than the parent: never negative
    };
    manager->set_showDelay(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipClass->path() + " at " + std::to_string(c.px));
        auto t = target(c.tx, c.ty, 70, 40, Dynamic("tip"), c.tipClass);
        EXPECT_EQ(t->get_toolTipPosition(), "mouse");
        pointer(c.px, c.py);
        ASSERT_NE(shown(), nullptr);
        EXPECT_DOUBLE_EQ(shown()->get_x(), c.x);
        EXPECT_DOUBLE_EQ(shown()->get_y(), c.y);
        // The usual parking point (399, 299) lies on the second target, which spans 330 to 400 by
        // 260 to 300, so the pointer leaves towards the other corner.
        pointer(1, 299);
        sm->view(FakeSystemManager::Content)->removeElement(t.get());
    }
}

TEST_F(ToolTipManagerTest, PlacementKeywordsPlaceTheTipAroundTheTarget) {
    // The target covers 100 to 180 by 100 to 140 and the tip is 60 by 20. So "above" gives y 100 -
    // 20 = 80, "left" gives x 100 - 60 = 40, "right" gives x 180 and "below" gives y 140. "Below"
    // with a capital falls back to the pointer: 120 + 10 and 110 + 20.
    struct Case {
        const char* position;
        double x, y;
    } cases[] = {
        {"below", 110, 140},  {"right_align", 110, 140}, {"above", 110, 80},  {"left", 40, 110},
        {"right", 180, 110},  {"center", 110, 110},      {"topLeft", 100, 100}, {"right_above", 180, 100},
        {"Below", 130, 130},  // keywords are case-sensitive: anything else follows the mouse
    };
    manager->set_showDelay(0);
    auto t = target(100, 100, 80, 40, Dynamic("tip"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        t->set_toolTipPosition(c.position);
        pointer(120, 110);
        ASSERT_NE(shown(), nullptr);
        EXPECT_DOUBLE_EQ(shown()->get_x(), c.x);
        EXPECT_DOUBLE_EQ(shown()->get_y(), c.y);
        // Leaving takes the tip down, so the next keyword is applied by a fresh show and not to a
        // tip already in place.
        pointer(399, 299);
    }
    t->set_toolTipPosition("below");
    // The offset is added to the keyword's place: 110 + 5 = 115 and 140 - 3 = 137.
    t->set_toolTipOffset(make<Point>(5, -3));
    pointer(120, 110);
    ASSERT_NE(shown(), nullptr);
    EXPECT_DOUBLE_EQ(shown()->get_x(), 115);
    EXPECT_DOUBLE_EQ(shown()->get_y(), 137);
}

TEST_F(ToolTipManagerTest, OneCachedTipPerTipClass) {
    manager->set_showDelay(0);
    auto a = target(0, 0, 50, 40, Dynamic("a"));
    auto b = target(50, 0, 50, 40, Dynamic("b"));
    auto c = target(100, 0, 50, 40, Dynamic("c"), BigTip::staticClass());
    pointer(10, 10);
    DisplayObject* first = shown();
    ASSERT_NE(first, nullptr);
    pointer(60, 10);
    EXPECT_EQ(shown(), first);
    pointer(110, 10);
    DisplayObject* big = shown();
    ASSERT_NE(big, nullptr);
    EXPECT_NE(big, first);
    EXPECT_NE(dynamic_cast<BigTip*>(big), nullptr);
    pointer(10, 10);
    EXPECT_EQ(shown(), first);
    // Both tips remain in the cache under their class, which is what lets the first one return
    // after the big tip was shown.
    EXPECT_EQ(manager->toolTipCacheMap->getValueByKey("test.tooltip::FixedTip").asObject(), first);
    EXPECT_EQ(manager->toolTipCacheMap->getValueByKey("test.tooltip::BigTip").asObject(), big);
    // A target is bound to the manager when a new tip is made for it. The first and third targets
    // each caused a creation, the second did not.
    EXPECT_EQ(a->tooltipManager.get(), manager);
    EXPECT_EQ(c->tooltipManager.get(), manager);
    EXPECT_EQ(b->tooltipManager.get(), nullptr);  // its tip came from the cache
}

TEST_F(ToolTipManagerTest, StagePressRemovesTheTipWithoutAHideEvent) {
    auto a = target(100, 100, 80, 40, Dynamic("a"));
    TipLog log;
    log.watch(a.get());
    pointer(110, 110);
    wait(200);
    ASSERT_EQ(tips().size(), 1u);
    stage()->queueMouseDown(110, 110);
    stage()->processInput();
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(shown(), nullptr);
    // The release is only queued here; the next pointer() call processes it together with the
    // move.
    stage()->queueMouseUp(110, 110);
    pointer(130, 120);  // still the same target
    // Well over the 200 ms delay passes, so this shows that moving inside a pressed target does
    // not start the timer again.
    wait(500);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow"}));
}

TEST_F(ToolTipManagerTest, ZeroAndInfiniteDelays) {
    auto a = target(100, 100, 80, 40, Dynamic("a"));
    TipLog log;
    log.watch(a.get());
    manager->set_showDelay(0);
    manager->set_hideDelay(INFINITY);
    pointer(110, 110);  // shown in the same pointer event
    ASSERT_EQ(tips().size(), 1u);
    // Six times the default hide delay passes, yet an infinite delay never takes the tip down.
    wait(60000);
    EXPECT_EQ(tips().size(), 1u);
    pointer(399, 299);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow", "toolTipHide"}));
    wait(200);  // past the scrub window
    manager->set_showDelay(200);
    manager->set_hideDelay(0);
    pointer(110, 110);
    wait(200);  // the timer that shows the tip takes it down again
    EXPECT_TRUE(tips().empty());
    // Even a tip that lives for no time sends both events, so listeners can rely on the pair.
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow", "toolTipHide", "toolTipShow", "toolTipHide"}));
}

TEST_F(ToolTipManagerTest, ChangingTheToolTipUnderThePointer) {
    auto a = target(100, 100, 80, 40, Dynamic());
    TipLog log;
    log.watch(a.get());
    pointer(110, 110);
    a->set_toolTip(Dynamic("first"));  // no delay: the pointer is already there
    ASSERT_EQ(tips().size(), 1u);
    auto* tip = dynamic_cast<FixedTip*>(tips()[0]);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->data.toString(), "first");
    EXPECT_DOUBLE_EQ(tip->get_x(), 120);
    pointer(150, 130);
    a->set_toolTip(Dynamic("second"));  // changed in place, not moved
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0], tip);
    EXPECT_EQ(tip->data.toString(), "second");
    // Following the pointer would have put the tip at 150 + 10 = 160; x stays at the 120 computed
    // when it was first shown.
    EXPECT_DOUBLE_EQ(tip->get_x(), 120);
    a->set_toolTip(Dynamic(""));  // gone
    EXPECT_TRUE(tips().empty());
    // Changing the text of a visible tip sends no second show event, so there is one show and one
    // hide in all.
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow", "toolTipHide"}));
    pointer(399, 299);
    pointer(110, 110);
    wait(300);
    EXPECT_TRUE(tips().empty());  // no longer a target
}

TEST_F(ToolTipManagerTest, DisablingTakesTheTipDownAndIgnoresThePointer) {
    auto a = target(100, 100, 80, 40, Dynamic("a"));
    TipLog log;
    log.watch(a.get());
    pointer(110, 110);
    wait(200);
    ASSERT_EQ(tips().size(), 1u);
    ToolTipManager::set_enabled(false);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow", "toolTipHide"}));
    EXPECT_EQ(manager->get_currentTarget(), nullptr);
    pointer(399, 299);
    pointer(110, 110);
    wait(500);
    EXPECT_TRUE(tips().empty());
    ToolTipManager::set_enabled(true);
    // The pointer already rests on the target when the manager is enabled, so it has to leave and
    // come back to count as an entry.
    pointer(399, 299);
    wait(200);
    pointer(110, 110);
    wait(200);
    EXPECT_EQ(tips().size(), 1u);
}

TEST_F(ToolTipManagerTest, FreeStandingTipsSitAtTheirStagePoint) {
    // The shift separates stage from parent coordinates: a tip placed at y 50 without allowing for
    // it would appear at 60 on the stage.
    sm->set_y(10);
    IToolTip* first = ToolTipManager::createToolTip("abc", 100, 50);
    ASSERT_NE(first, nullptr);
    IToolTip* second = ToolTipManager::createToolTip("def", 0, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(tips().size(), 2u);
    EXPECT_EQ(first->get_toolTipData().toString(), "abc");
    EXPECT_NE(dynamic_cast<ToolTip*>(first), nullptr);
    auto corner = make<Point>(0, 0);
    Ref<Point> onStage = dynamic_cast<DisplayObject*>(first)->localToGlobal(corner.get());
    EXPECT_DOUBLE_EQ(onStage->x, 100);
    EXPECT_DOUBLE_EQ(onStage->y, 50);
    EXPECT_EQ(manager->get_currentToolTip(), nullptr);  // not the hover tip
    ToolTipManager::destroyToolTip(first);
    EXPECT_EQ(tips().size(), 1u);
    // The second tip goes through the reflected static method, which checks that an argument
    // passed as a plain Object reaches the same code.
    ClassRegistry::find("org.zavevuzo.kivUI.managers.ToolTipManager")
        ->callStatic("destroyToolTip", {Dynamic(dynamic_cast<Object*>(second))});
    EXPECT_TRUE(tips().empty());
    try {
        ToolTipManager::destroyToolTip(nullptr);
        FAIL() << "a null tip must fail";
    } catch (const DynamicException& e) {
        EXPECT_EQ(e.value().toString(), "Null Object Reference");
    }
}

// A target bound to another manager gets no tip from this one; the refused tip is not
// kept as the current tip, so leaving the target later has nothing to take down.
TEST_F(ToolTipManagerTest, TargetOfAnotherManagerIsRefusedCleanly) {
    auto a = target(100, 100, 80, 40, Dynamic("a"));
    auto b = target(200, 100, 80, 40, Dynamic("b"));
    pointer(110, 110);
    wait(200);
    // The raw pointer stays usable after the tip leaves the layer because the cache keeps one tip
    // for each class.
    DisplayObject* cached = shown();
    ASSERT_NE(cached, nullptr);
    pointer(399, 299);
    wait(200);
    ASSERT_EQ(cached->get_parent(), nullptr);
    // Any object other than this manager serves as a foreign owner; a Point is simply at hand.
    b->tooltipManager = make<Point>();  // bound elsewhere
    TipLog log;
    log.watch(b.get());
    pointer(210, 110);
    wait(200);
    EXPECT_EQ(manager->get_currentToolTip(), nullptr);
    EXPECT_TRUE(tips().empty());
    EXPECT_NO_THROW(pointer(399, 299));
    // A press also takes down a current tip, so it is tried as the second way a refused tip could
    // be touched.
    stage()->queueMouseDown(399, 299);
    stage()->queueMouseUp(399, 299);
    EXPECT_NO_THROW(stage()->processInput());
    EXPECT_TRUE(log.types.empty());
    EXPECT_FALSE(manager->scrubTimer->get_running());  // nothing was shown, no scrub window
}

TEST_F(ToolTipManagerTest, WithoutASystemManagerNoTipIsMade) {
    sm->uninstall();
    ASSERT_EQ(KivGlobals::get_systemManager(), nullptr);
    auto t = make<UIComponent>();
    t->get_graphics()->beginFill(0);
    t->get_graphics()->drawRect(0, 0, 50, 50);
    t->get_graphics()->endFill();
    stage()->addChild(t.get());
    settleLayout();
    t->set_toolTip(Dynamic("lonely"));
    pointer(10, 10);
    EXPECT_NO_THROW(wait(200));
    EXPECT_EQ(manager->get_currentToolTip(), nullptr);
    // The only child is the component itself, so no tip was put straight on the stage as a
    // substitute.
    EXPECT_EQ(stage()->get_numChildren(), 1);
    EXPECT_NO_THROW(pointer(399, 299));
    EXPECT_EQ(ToolTipManager::createToolTip("x", 1, 1), nullptr);
    Dynamic byName = ClassRegistry::find("org.zavevuzo.kivUI.managers.ToolTipManager")
                         ->callStatic("createToolTip", {Dynamic("x"), Dynamic(1), Dynamic(1)});
    EXPECT_TRUE(byName.isNull());
}

TEST_F(ToolTipManagerTest, AlertTipsUseTheToolTipLayer) {
    ToolTipAlert::show("saved", 500);
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(dynamic_cast<IToolTip*>(tips()[0])->get_toolTipData().toString(), "saved");
    // The alert's duration runs on the same manual clock: still up at 499 ms, gone at 500, without
    // any pointer movement.
    wait(499);
    EXPECT_EQ(tips().size(), 1u);
    wait(1);
    EXPECT_TRUE(tips().empty());
}

TEST_F(ToolTipManagerTest, FrontForwardsAndAnswersByName) {
    ClassInfo* front = ClassRegistry::find("org.zavevuzo.kivUI.managers.ToolTipManager");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getStatic("impl").asObject(), static_cast<Object*>(manager));
    EXPECT_EQ(front->getStatic("showDelay").toNumber(), 200);
    EXPECT_EQ(front->getStatic("hideDelay").toNumber(), 10000);
    EXPECT_EQ(front->getStatic("scrubDelay").toNumber(), 100);
    EXPECT_TRUE(front->getStatic("enabled").toBool());
    EXPECT_EQ(front->getStatic("toolTipClass").asClass(), ToolTip::staticClass());
    // Written through the front class by name and read from the implementation, the value shows
    // that both share one setting.
    front->setStatic("showDelay", Dynamic(50));
    EXPECT_EQ(manager->get_showDelay(), 50);
    EXPECT_EQ(ToolTipManager::set_scrubDelay(0), 0);
    EXPECT_EQ(manager->get_scrubDelay(), 0);
    Ref<Object> implObject(manager);
    EXPECT_EQ(implObject->getField("showDelay").toNumber(), 50);
    implObject->setField("hideDelay", Dynamic(7));
    EXPECT_EQ(ToolTipManager::get_hideDelay(), 7);
    // Only display objects become the current tip.
    implObject->setField("currentToolTip", Dynamic(make<Point>()));
    // The Point assigned above is dropped and the field reads null; nothing is thrown.
    EXPECT_EQ(implObject->getField("_currentToolTip").asObject(), nullptr);
    EXPECT_NE(implObject->getField("toolTipContainer").asObject(), nullptr);
    EXPECT_EQ(implObject->getClass()->path(), "org.zavevuzo.kivUI.managers.impl.ToolTipManagerImpl");
    EXPECT_TRUE(Dynamic(implObject).isOf(ClassRegistry::find("org.zavevuzo.kivUI.managers.IToolTipManager")));
    EXPECT_TRUE(Dynamic(make<ToolTip>()).isOf(ClassRegistry::find("org.zavevuzo.kivUI.core.IToolTip")));
}

}  // namespace
