// The drop-down controller as a user meets it: a button at (50, 20), 100 × 24, opens a
// drop-down box at (50, 50), 100 × 100, with a child box at (60, 60), 40 × 40; presses,
// moves, wheel turns and stage resizes come in at stage points, hover delays run on the
// manual clock.
#include "kit/display/Error.h"
#include "kit/display/Graphics.h"
#include "kit/events/MouseEvent.h"
#include "kit/display/Sprite.h"
#include "runtime/Exception.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Button.h"
#include "ui/components/supportClasses/DropDownController.h"
#include "ui/events/UIEvent.h"

using namespace buttontest;

namespace {

Ref<Sprite> box(double x, double y, double w, double h) {
    auto s = make<Sprite>();
    s->set_x(x);
    s->set_y(y);
    s->get_graphics()->beginFill(0x808080);
    s->get_graphics()->drawRect(0, 0, w, h);
    s->get_graphics()->endFill();
    return s;
}

void wheel(double x, double y) {
    stage()->queueMouseMove(x, y);
    stage()->queueMouseWheel(x, y, -3);
    stage()->processInput();
    settleLayout();
}

// Stage points.
constexpr double kButtonX = 100, kButtonY = 30;
constexpr double kChildX = 70, kChildY = 70;       // the drop-down's child
constexpr double kBackX = 130, kBackY = 130;       // the drop-down's own box
constexpr double kOutX = 300, kOutY = 250;         // empty stage

class DropDownControllerTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        button = place<Button>(50, 20, 100, 24, "open");
        dropDown = box(50, 50, 100, 100);
        child = box(10, 10, 40, 40);
        dropDown->addChild(child.get());
        stage()->addChild(dropDown.get());
        controller = make<DropDownController>();
        controller->set_openButton(button.get());
        controller->set_dropDown(dropDown.get());
        for (const char* type : {"open", "close"}) {
            String t = type;
            controller->addEventListener(t, closure([this, t](const DynArgs& a) {
                auto* e = a[0].as<Event>();
                String line = t;
                if (t == "close") {
                    line += e->isDefaultPrevented() ? " cancel" : " commit";
                    if (controller->get_isOpen()) line += " (still open)";
                }
                log.push_back(line);
                return Dynamic();
            }));
        }
    }
    void TearDown() override {
        controller = nullptr;
        ButtonTest::TearDown();
    }
    std::vector<String> take() { return std::exchange(log, {}); }

    Ref<Button> button;
    Ref<Sprite> dropDown, child;
    Ref<DropDownController> controller;
    std::vector<String> log;
};

using Lines = std::vector<String>;

TEST_F(DropDownControllerTest, ClickModeOpensOnThePressAndClosesOnThePressOutside) {
    EXPECT_TRUE(std::isnan(controller->get_rollOverOpenDelay()));
    press(kButtonX, kButtonY);
    // The opening press reaches the stage after the button and must not close.
    EXPECT_EQ(take(), Lines{"open"});
    EXPECT_TRUE(controller->get_isOpen());
    EXPECT_FALSE(controller->mouseIsDown);
    release(kButtonX, kButtonY);
    pointer(kOutX, kOutY);
    EXPECT_EQ(skinState(button.get()), "down") << "held down while open";

    // A press on a child of the drop-down keeps it; one on the box itself closes.
    click(kChildX, kChildY);
    EXPECT_TRUE(take().empty());
    click(kBackX, kBackY);
    EXPECT_EQ(take(), Lines{"close commit"});
    EXPECT_EQ(skinState(button.get()), "up");

    // Outside, and the button again: each closes once, with commit.
    click(kButtonX, kButtonY);
    click(kOutX, kOutY);
    click(kButtonX, kButtonY);
    click(kButtonX, kButtonY);
    EXPECT_EQ(take(), (Lines{"open", "close commit", "open", "close commit"}));
    EXPECT_FALSE(controller->get_isOpen());

    // Calls: nothing is announced twice.
    controller->closeDropDown(true);
    controller->openDropDown();
    controller->openDropDown();
    controller->closeDropDown(false);
    controller->closeDropDown(false);
    EXPECT_EQ(take(), (Lines{"open", "close cancel"}));
}

TEST_F(DropDownControllerTest, HoverModeOpensAfterTheDelayUnlessThePointerLeaves) {
    struct Case {
        double delay;
        double leaveAfter;  // ms after the roll-over; negative: stays
        bool held;          // the mouse button is down while rolling over
        bool opens;
        double openedAt;
    } cases[] = {
        {0, -1, false, true, 0},
        {300, 200, false, false, 0},
        {300, -1, false, true, 300},
        {300, -1, true, false, 0},
        {0, -1, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " leave " << c.leaveAfter << " held " << c.held);
        controller->set_rollOverOpenDelay(c.delay);
        pointer(kOutX, kOutY);
        if (c.held) {
            stage()->queueMouseDown(kOutX, kOutY);
            stage()->processInput();
        }
        double start = KitClock::now();
        double openedAt = -1;
        auto watch = closure([&](const DynArgs&) {
            openedAt = KitClock::now() - start;
            return Dynamic();
        });
        controller->addEventListener("open", watch);
        pointer(kButtonX, kButtonY);
        if (c.leaveAfter >= 0) {
            wait(c.leaveAfter);
            pointer(kOutX + 1, kOutY);
        }
        wait(500);
        EXPECT_EQ(controller->get_isOpen(), c.opens);
        if (c.opens) {
            EXPECT_DOUBLE_EQ(openedAt, c.openedAt);
        }
        controller->removeEventListener("open", watch);
        if (c.held) release(kOutX, kOutY);
        controller->closeDropDown(true);
        take();
    }
}

TEST_F(DropDownControllerTest, HoverModeClosesWhenThePointerMovesAwayOrADragEndsOutside) {
    controller->set_rollOverOpenDelay(0);
    pointer(kButtonX, kButtonY);
    pointer(kChildX, kChildY);
    pointer(kBackX, kBackY);
    EXPECT_EQ(take(), Lines{"open"});
    pointer(kOutX, kOutY);
    EXPECT_EQ(take(), Lines{"close commit"});

    // Dragged out and released back over the drop-down: it stays, and a plain move out
    // afterwards still closes it.
    pointer(kButtonX, kButtonY);
    press(kChildX, kChildY);
    pointer(kOutX, kOutY);
    EXPECT_TRUE(controller->get_isOpen());
    release(kBackX, kBackY);
    EXPECT_TRUE(controller->get_isOpen());
    pointer(kOutX, kOutY);
    EXPECT_EQ(take(), (Lines{"open", "close commit"}));

    // Released outside, or the pointer leaves the stage during the drag: it closes.
    pointer(kButtonX, kButtonY);
    press(kChildX, kChildY);
    pointer(kOutX, kOutY);
    release(kOutX, kOutY);
    pointer(kButtonX, kButtonY);
    press(kChildX, kChildY);
    pointer(kOutX, kOutY);
    leaveStage();
    EXPECT_EQ(take(), (Lines{"open", "close commit", "open", "close commit"}));
    release(kOutX, kOutY);
}

TEST_F(DropDownControllerTest, AWheelTurnInsideThatAScrollerTookKeepsItOpenAnyOtherCancels) {
    // The child plays a scroller: it takes every turn over it.
    child->addEventListener(MouseEvent::MOUSE_WHEEL, closure([](const DynArgs& a) {
        a[0].as<Event>()->preventDefault();
        return Dynamic();
    }));
    click(kButtonX, kButtonY);
    wheel(kChildX, kChildY);
    EXPECT_TRUE(controller->get_isOpen());
    wheel(kBackX, kBackY);
    EXPECT_EQ(take(), (Lines{"open", "close cancel"}));
    click(kButtonX, kButtonY);
    wheel(kOutX, kOutY);
    EXPECT_EQ(take(), (Lines{"open", "close cancel"}));
}

TEST_F(DropDownControllerTest, AStageResizeClosesUnlessCloseOnResizeIsOff) {
    struct Case {
        bool closeOnResize;
        bool setWhileOpen;
        Lines expected;
    } cases[] = {
        {true, false, {"open", "close commit"}},
        {false, false, {"open"}},
        {false, true, {"open"}},
        {true, true, {"open", "close commit"}},
    };
    int size = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closeOnResize << " " << c.setWhileOpen);
        controller->set_closeOnResize(!c.closeOnResize);
        if (!c.setWhileOpen) controller->set_closeOnResize(c.closeOnResize);
        click(kButtonX, kButtonY);
        if (c.setWhileOpen) controller->set_closeOnResize(c.closeOnResize);
        ++size;
        stage()->resize(400 + size, 300);
        EXPECT_EQ(take(), c.expected);
        controller->closeDropDown(true);
        take();
    }
    stage()->resize(400, 300);
}

TEST_F(DropDownControllerTest, CloseListenersSeeItClosedAndMayOpenItAgain) {
    bool reopen = true;
    controller->addEventListener("close", closure([&](const DynArgs&) {
        if (reopen) {
            reopen = false;
            controller->openDropDown();
        }
        return Dynamic();
    }));
    click(kButtonX, kButtonY);
    click(kOutX, kOutY);
    EXPECT_EQ(take(), (Lines{"open", "close commit", "open"}));
    // Opened again from the listener, it still closes on the next press outside.
    click(kOutX, kOutY);
    EXPECT_EQ(take(), Lines{"close commit"});
}

TEST_F(DropDownControllerTest, HitAreaAdditionsCountAsInside) {
    auto extra = box(200, 50, 60, 60);
    auto inner = box(10, 10, 20, 20);
    extra->addChild(inner.get());
    stage()->addChild(extra.get());
    auto loose = box(280, 50, 40, 40);
    stage()->addChild(loose.get());
    controller->hitAreaAdditions = make<VectorObject>();
    controller->hitAreaAdditions->items = {Dynamic(extra), Dynamic(loose)};
    for (double delay : {double(NAN), 0.0}) {
        SCOPED_TRACE(delay);
        controller->set_rollOverOpenDelay(delay);
        pointer(kOutX, kOutY);
        if (std::isnan(delay))
            click(kButtonX, kButtonY);
        else
            pointer(kButtonX, kButtonY);
        EXPECT_TRUE(controller->get_isOpen());
        // The container, its child and a plain object of the list: all inside.
        for (auto [x, y] : {std::pair{250.0, 100.0}, {215.0, 65.0}, {300.0, 70.0}}) {
            pointer(x, y);
            click(x, y);
            EXPECT_TRUE(controller->get_isOpen()) << x << "," << y;
        }
        if (std::isnan(delay))
            click(kOutX, kOutY);
        else
            pointer(kOutX, kOutY);
        EXPECT_FALSE(controller->get_isOpen());
    }
}

TEST_F(DropDownControllerTest, ABadDelayIsRefusedAndTheModeStays) {
    for (double bad : {-1.0, double(INFINITY), -double(INFINITY)}) {
        SCOPED_TRACE(bad);
        try {
            controller->set_rollOverOpenDelay(bad);
            ADD_FAILURE() << "no error";
        } catch (const DynamicException& e) {
            EXPECT_NE(e.value().as<RangeError>(), nullptr);
        }
        EXPECT_TRUE(std::isnan(controller->get_rollOverOpenDelay()));
    }
    // Still click mode: hovering does nothing, a press opens.
    pointer(kButtonX, kButtonY);
    wait(50);
    EXPECT_FALSE(controller->get_isOpen());
    press(kButtonX, kButtonY);
    EXPECT_TRUE(controller->get_isOpen());
    release(kButtonX, kButtonY);
}

TEST_F(DropDownControllerTest, ClosingTakesOffExactlyTheStageListenersItAdded) {
    // Opened in click mode, switched to hover mode while open, closed by a call: the
    // press listeners of click mode go too.
    click(kButtonX, kButtonY);
    controller->set_rollOverOpenDelay(0);
    controller->closeDropDown(true);
    EXPECT_FALSE(stage()->hasEventListener("mouseWheel"));
    EXPECT_FALSE(stage()->hasEventListener("resize"));
    take();
    // In hover mode a press on the drop-down's own box keeps it open.
    pointer(kOutX, kOutY);
    pointer(kButtonX, kButtonY);
    pointer(kBackX, kBackY);
    click(kBackX, kBackY);
    EXPECT_TRUE(controller->get_isOpen());
    pointer(kOutX, kOutY);
    EXPECT_EQ(take(), (Lines{"open", "close commit"}));

    // The button left the stage while open: its wheel listener still goes, so a drop-down
    // opened later without a button on the stage ignores wheel turns.
    controller->set_rollOverOpenDelay(NAN);
    click(kButtonX, kButtonY);
    stage()->removeChild(button.get());
    controller->closeDropDown(true);
    EXPECT_FALSE(stage()->hasEventListener("mouseWheel"));
    controller->openDropDown();
    wheel(kOutX, kOutY);
    EXPECT_TRUE(controller->get_isOpen());
    controller->closeDropDown(true);
    EXPECT_EQ(take(), (Lines{"open", "close commit", "open", "close commit"}));
}

TEST_F(DropDownControllerTest, APendingHoverOpenDiesWithItsTrigger) {
    struct Case {
        const char* change;
    } cases[] = {{"new button"}, {"click mode"}, {"other delay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        controller->set_openButton(button.get());
        controller->set_rollOverOpenDelay(300);
        pointer(kOutX, kOutY);
        pointer(kButtonX, kButtonY);
        wait(100);
        String change = c.change;
        if (change == "new button") controller->set_openButton(nullptr);
        if (change == "click mode") controller->set_rollOverOpenDelay(NAN);
        if (change == "other delay") controller->set_rollOverOpenDelay(400);
        EXPECT_EQ(controller->rollOverOpenDelayTimer, nullptr);
        wait(400);
        EXPECT_FALSE(controller->get_isOpen());
        // Leaving the old button afterwards touches nothing.
        pointer(kOutX, kOutY);
        EXPECT_FALSE(controller->get_isOpen());
    }
    EXPECT_TRUE(take().empty());
}

TEST_F(DropDownControllerTest, WithoutAStageItOpensAndClosesOnlyByCalls) {
    // Without a button: holding one down would need the framework's stage.
    controller->set_openButton(nullptr);
    Ref<Stage> kept = KivGlobals::_stage;
    KivGlobals::_stage = nullptr;
    controller->openDropDown();
    EXPECT_TRUE(controller->get_isOpen());
    KivGlobals::_stage = kept;
    click(kOutX, kOutY);
    EXPECT_TRUE(controller->get_isOpen());
    controller->closeDropDown(false);
    EXPECT_EQ(take(), (Lines{"open", "close cancel"}));
}

TEST_F(DropDownControllerTest, ReflectionGoesThroughTheSetters) {
    Dynamic d(controller);
    d.set("rollOverOpenDelay", Dynamic(0));
    pointer(kButtonX, kButtonY);
    EXPECT_TRUE(d.get("isOpen").toBool());
    EXPECT_EQ(d.get("openButton").as<Button>(), button.get());
    EXPECT_EQ(d.get("dropDown").as<Sprite>(), dropDown.get());
    d.set("closeOnResize", Dynamic(false));
    EXPECT_FALSE(controller->get_closeOnResize());
    EXPECT_ANY_THROW(d.set("isOpen", Dynamic(false)));
    pointer(kOutX, kOutY);
    EXPECT_FALSE(controller->get_isOpen());
}

}  // namespace
