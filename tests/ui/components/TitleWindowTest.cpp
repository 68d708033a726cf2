// The title window under the vector theme, shown through the pop-up manager on a system
// manager: its title and close button, the close flow, raising on a press, dragging by
// the title bar with the pull-back margins, and a picture of the skin.
#include "kit/filters/GlowFilter.h"
#include "tests/ui/components/WindowSupport.h"
#include "ui/components/TitleWindow.h"
#include "ui/events/CloseEvent.h"
#include "ui/managers/SystemContainer.h"
#include "ui/skins/vector/TitleWindowSkin.h"
#include "ui/text/Label.h"

using namespace windowtest;

namespace {
class TitleWindowTest : public WindowTest {
protected:
    // A w x h window popped up (not modal, not centred) at (x, y).
    Ref<TitleWindow> popUp(double x, double y, double w = 100, double h = 80, bool center = false) {
        auto window = make<TitleWindow>();
        window->set_width(w);
        window->set_height(h);
        PopUpManager::addPopUp(window.get(), false, center);
        if (!center) {
            window->set_x(x);
            window->set_y(y);
        }
        settleLayout();
        return window;
    }
    // Presses the window at its local point, moves the pointer by (dx, dy), releases.
    static void drag(TitleWindow* w, double localX, double localY, double dx, double dy) {
        auto [sx, sy] = onStage(w, localX, localY);
        press(sx, sy);
        pointer(sx + dx / 2, sy + dy / 2);
        pointer(sx + dx, sy + dy);
        release(sx + dx, sy + dy);
    }
    int layerIndex(TitleWindow* w) { return sm->get_popUpContainer()->getElementIndex(w); }
};

struct CloseLog {
    std::vector<Dynamic> details;
    Ref<Function> listener = closure([this](const DynArgs& a) {
        details.push_back(a[0].as<CloseEvent>()->detail);
        return Dynamic();
    });
};
}  // namespace

TEST_F(TitleWindowTest, TitleCloseButtonAndGlow) {
    auto window = make<TitleWindow>();
    window->set_title("Before");
    window->set_showCloseButton(false);
    window->set_width(200);
    window->set_height(150);
    PopUpManager::addPopUp(window.get());
    settleLayout();
    auto* skin = dynamic_cast<TitleWindowSkin*>(window->get_skinObject().asObject());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(dynamic_cast<Label*>(window->titleDisplay.object())->get_text(), "Before");
    window->set_title("After");
    EXPECT_EQ(skin->titleDisplay->get_text(), "After");
    ASSERT_EQ(window->closeButton.get(), skin->closeButton.get());
    EXPECT_EQ(window->moveArea.get(), static_cast<DisplayObject*>(skin->moveArea.get()));
    // Hidden as it arrived; shown and hidden again by the flag; an equal value does nothing.
    EXPECT_FALSE(window->closeButton->get_visible());
    window->set_showCloseButton(true);
    EXPECT_TRUE(window->closeButton->get_visible());
    window->closeButton->set_visible(false);
    window->set_showCloseButton(true);
    EXPECT_FALSE(window->closeButton->get_visible());
    window->set_showCloseButton(false);
    window->set_showCloseButton(true);
    EXPECT_TRUE(window->closeButton->get_visible());
    // The soft black glow.
    Ref<Array> filters = window->get_filters();
    ASSERT_EQ(filters->length(), 1);
    auto* glow = filters->items[0].as<GlowFilter>();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->color, 0x000000u);
    EXPECT_DOUBLE_EQ(glow->alpha, 0.2);
    EXPECT_EQ(glow->blurX, 8);
    EXPECT_EQ(glow->blurY, 8);
    EXPECT_EQ(glow->strength, 2);
    EXPECT_EQ(glow->quality, 1);
    EXPECT_FALSE(glow->inner);
    EXPECT_FALSE(glow->knockout);
}

TEST_F(TitleWindowTest, TheCloseButtonAnnouncesCloseAndClearsTheFocus) {
    auto window = popUp(100, 60);
    auto child = make<Button>();
    child->set_width(40);
    child->set_height(20);
    window->addElement(child.get());
    settleLayout();
    ASSERT_TRUE(listed(window.get()));
    CloseLog log;
    window->addEventListener(CloseEvent::CLOSE, log.listener);
    // The ring's centre: right 7, top 7, 16 x 16.
    auto [cx, cy] = onStage(window->closeButton.get(), 8, 8);
    EXPECT_DOUBLE_EQ(cx, 100 + 100 - 7 - 8);
    EXPECT_DOUBLE_EQ(cy, 60 + 7 + 8);
    press(cx, cy);
    ASSERT_TRUE(listed(window.get()));
    stage()->set_focus(child.get());
    release(cx, cy);
    ASSERT_EQ(log.details.size(), 1u);
    EXPECT_TRUE(log.details[0].isNumber());
    EXPECT_EQ(log.details[0].toNumber(), -1);
    EXPECT_TRUE(listed(window.get())) << "the window does not close itself";
    EXPECT_EQ(stage()->get_focus(), nullptr);
}

TEST_F(TitleWindowTest, APressRaisesTheWindowBeforeItsChildSeesItExceptOnTheCloseButton) {
    auto lower = popUp(20, 20);
    auto upper = popUp(60, 60);
    auto child = make<Button>();
    child->set_x(2);
    child->set_y(2);
    child->set_width(30);
    child->set_height(15);
    lower->addElement(child.get());
    settleLayout();
    ASSERT_LT(layerIndex(lower.get()), layerIndex(upper.get()));
    std::vector<int> seen;
    child->addEventListener(MouseEvent::MOUSE_DOWN, closure([&](const DynArgs&) {
        seen.push_back(layerIndex(lower.get()));
        return Dynamic();
    }));
    // The child sits at (22, 52) on the stage, outside the upper window.
    auto [px, py] = onStage(child.get(), 10, 7);
    press(px, py);
    release(px, py);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 1) << "raised before the child saw the press";
    EXPECT_EQ(layerIndex(lower.get()), 1);

    // Raise the other one by a press on its body, then press the lower one's close button.
    auto [ux, uy] = onStage(upper.get(), 50, 60);
    press(ux, uy);
    release(ux, uy);
    ASSERT_EQ(layerIndex(lower.get()), 0);
    auto [cx, cy] = onStage(lower->closeButton.get(), 8, 8);
    press(cx, cy);
    EXPECT_EQ(layerIndex(lower.get()), 0);
    release(cx, cy);

    // Disabled, or not a pop-up: no raise.
    lower->set_enabled(false);
    settleLayout();
    auto [lx, ly] = onStage(lower.get(), 50, 40);
    press(lx, ly);
    release(lx, ly);
    EXPECT_EQ(layerIndex(lower.get()), 0);
}

TEST_F(TitleWindowTest, DraggingByTheTitleBarIsPulledBackWithinTheMargins) {
    // A 100-wide window: its handle is the 100 x 30 title bar. The press point (local x, y)
    // avoids the close button; the window moves by (dx, dy) and is then pulled back.
    struct Case {
        const char* what;
        double startX, startY, localX, localY, dx, dy;
        double endX, endY;
    } cases[] = {
        {"inside the margins", 100, 100, 40, 10, 50, 30, 150, 130},
        {"right edge at x 10: 25 to the right", 100, 100, 95, 26, -190, 0, -65, 100},
        {"left edge past the right margin", 100, 100, 5, 10, 290, 0, 380, 100},
        {"top below the bottom margin", 100, 100, 40, 2, 0, 190, 100, 280},
        {"bottom above the top margin", 100, 100, 40, 26, 0, -115, 100, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = popUp(c.startX, c.startY);
        ASSERT_EQ(window->get_x(), c.startX);
        drag(window.get(), c.localX, c.localY, c.dx, c.dy);
        EXPECT_DOUBLE_EQ(window->get_x(), c.endX);
        EXPECT_DOUBLE_EQ(window->get_y(), c.endY);
        EXPECT_TRUE(window->get_includeInLayout());
        EXPECT_EQ(window->offsetPoint, nullptr);
        // The constraints follow the new place: a layout pass keeps it there.
        settleLayout();
        EXPECT_DOUBLE_EQ(window->get_x(), c.endX);
        EXPECT_DOUBLE_EQ(window->get_y(), c.endY);
        PopUpManager::removePopUp(window.get());
    }
}

TEST_F(TitleWindowTest, DragStateLeavingTheStageAndAutoBackToStageOff) {
    auto window = popUp(0, 0, 100, 80, true);
    double x0 = window->get_x(), y0 = window->get_y();
    EXPECT_DOUBLE_EQ(window->get_horizontalCenter(), 0);
    auto [sx, sy] = onStage(window.get(), 40, 10);
    press(sx, sy);
    EXPECT_FALSE(window->get_includeInLayout());
    ASSERT_NE(window->offsetPoint, nullptr);
    EXPECT_DOUBLE_EQ(window->offsetPoint->x, 40);
    EXPECT_DOUBLE_EQ(window->offsetPoint->y, 10);
    pointer(sx + 30, sy + 20);
    EXPECT_DOUBLE_EQ(window->get_x(), x0 + 30);
    // The pointer leaves the stage: the drag ends as a release would.
    leaveStage();
    EXPECT_TRUE(window->get_includeInLayout());
    EXPECT_EQ(window->offsetPoint, nullptr);
    EXPECT_DOUBLE_EQ(window->get_horizontalCenter(), 30);
    EXPECT_DOUBLE_EQ(window->get_verticalCenter(), 20);
    pointer(sx + 60, sy + 60);
    EXPECT_DOUBLE_EQ(window->get_x(), x0 + 30);
    EXPECT_DOUBLE_EQ(window->get_y(), y0 + 20);

    // Left off the stage when pulling back is off; still placed by its new constraints.
    window->set_autoBackToStage(false);
    auto [ax, ay] = onStage(window.get(), 95, 26);
    drag(window.get(), 95, 26, 5 - ax, 0);
    EXPECT_DOUBLE_EQ(window->get_x(), -90);
    settleLayout();
    EXPECT_DOUBLE_EQ(window->get_x(), -90);
    (void)ay;
}

TEST_F(TitleWindowTest, NoDragWhenNotAPopUpDisabledOrWithoutTheFrameworksStage) {
    auto plain = make<TitleWindow>();
    plain->set_width(100);
    plain->set_height(80);
    plain->set_x(50);
    plain->set_y(50);
    sm->addElement(plain.get());
    settleLayout();
    drag(plain.get(), 40, 10, 60, 60);
    EXPECT_EQ(plain->get_x(), 50);
    EXPECT_EQ(plain->get_y(), 50);
    sm->removeElement(plain.get());

    auto disabled = popUp(50, 50);
    disabled->set_enabled(false);
    settleLayout();
    drag(disabled.get(), 40, 10, 60, 60);
    EXPECT_EQ(disabled->get_x(), 50);
    PopUpManager::removePopUp(disabled.get());

    // Without the framework's stage neither the drag nor the focus clearing happens. The
    // layout manager waits for a pass already asked for, so it needs no stage meanwhile.
    auto window = popUp(50, 50);
    CloseLog log;
    window->addEventListener(CloseEvent::CLOSE, log.listener);
    auto [cx, cy] = onStage(window->closeButton.get(), 8, 8);
    auto [sx, sy] = onStage(window.get(), 40, 10);
    press(cx, cy);
    stage()->set_focus(window->closeButton.get());
    window->invalidateDisplayList();
    Ref<Stage> kept = KivGlobals::_stage;
    KivGlobals::_stage = nullptr;
    stage()->queueMouseUp(cx, cy);
    stage()->queueMouseMove(sx, sy);
    stage()->queueMouseDown(sx, sy);
    stage()->queueMouseMove(sx + 60, sy + 60);
    stage()->processInput();
    EXPECT_TRUE(window->get_includeInLayout());
    EXPECT_EQ(window->offsetPoint, nullptr);
    KivGlobals::_stage = kept;
    release(sx + 60, sy + 60);
    EXPECT_EQ(window->get_x(), 50);
    EXPECT_EQ(log.details.size(), 1u);
    EXPECT_EQ(stage()->get_focus(), window->closeButton.get());
}

TEST_F(TitleWindowTest, PictureOfATitleWindow) {
    auto window = popUp(100, 60, 200, 150);
    window->set_title("");
    struct Look {
        const char* name;
        bool enabled;
        double alpha;
    } looks[] = {{"title-window-normal", true, 1}, {"title-window-disabled", false, 0.5}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        window->set_enabled(look.enabled);
        pointer(5, 295);
        paintUiStage();
        savePicture(stage(), look.name);
        auto at = [&](int x, int y) { return pixelAt(stage(), 100 + x, 60 + y); };
        auto faded = [&](int c) {
            Rgb v = rgb(c);
            auto one = [&](int ch) { return int(std::lround(ch * look.alpha + 255 * (1 - look.alpha))); };
            return Rgb{one(v.r), one(v.g), one(v.b)};
        };
        EXPECT_TRUE(near(at(0, 75), faded(0xD4D4D4), 2));
        EXPECT_TRUE(near(at(100, 29), faded(0xDDDDDD), 2));
        EXPECT_TRUE(near(at(100, 100), rgb(0xFFFFFF), 2));
        // The close ring at right 7, top 7: its top and left sides are grey.
        EXPECT_TRUE(near(at(200 - 7 - 8, 8), faded(0xCCCCCC), 12));
        EXPECT_TRUE(near(at(200 - 7 - 15, 15), faded(0xCCCCCC), 12));
        // The glow darkens the white stage just outside the right edge.
        EXPECT_LT(at(203, 75).g, 255);
    }
}
