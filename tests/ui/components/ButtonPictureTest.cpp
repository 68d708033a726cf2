// Pictures of the push button, toggle button, check box and radio button under the vector
// theme, each state reached with the pointer (disabled by code), saved as PNGs and probed
// at the skins' colours. Every control sits at (20, 20) over the white stage.
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Button.h"
#include "ui/components/CheckBox.h"
#include "ui/components/RadioButton.h"
#include "ui/components/ToggleButton.h"

using namespace buttontest;

namespace {
constexpr int kX = 20, kY = 20;

struct Probe {
    int x, y;  // in the control
    int colour;
    int tolerance;
};

class ButtonPictureTest : public ButtonTest {
protected:
    // Paints, saves "<name>.png" and checks the probes.
    void picture(const String& name, std::initializer_list<Probe> probes) {
        paintUiStage();
        savePicture(stage(), name);
        for (const Probe& p : probes)
            EXPECT_TRUE(near(pixelAt(stage(), kX + p.x, kY + p.y), rgb(p.colour), p.tolerance))
                << name << " at " << p.x << "," << p.y;
    }
    // The brightest and darkest pixel of a region of the control.
    static std::pair<int, int> darkestAndBrightest(int x0, int y0, int x1, int y1) {
        int dark = 255, bright = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = pixelAt(stage(), kX + x, kY + y);
                int v = std::max(c.r, std::max(c.g, c.b));
                dark = std::min(dark, v);
                bright = std::max(bright, v);
            }
        return {dark, bright};
    }
    static void away() { pointer(390, 290); }
    static void over(double x, double y) { pointer(kX + x, kY + y); }
    static void hold(double x, double y) { press(kX + x, kY + y); }
    static void letGoOutside() { release(390, 290); }
};
}  // namespace

TEST_F(ButtonPictureTest, PushButton) {
    auto b = place<Button>(kX, kY, 80, 24, "Button");
    away();
    picture("button-up", {{40, 0, 0xD4D4D4, 2}, {40, 23, 0xBCBCBC, 2}, {10, 12, 0xF2F2F2, 6}});
    EXPECT_LT(darkestAndBrightest(5, 3, 75, 21).first, 0x60) << "dark label on the light box";
    over(40, 12);
    picture("button-over", {{40, 0, 0x518CC6, 2}, {40, 23, 0x2A65A0, 2}, {10, 12, 0x4486C7, 6}});
    EXPECT_GT(darkestAndBrightest(5, 3, 75, 21).second, 0xF0) << "white label on the blue box";
    hold(40, 12);
    picture("button-down", {{40, 0, 0x686868, 2}, {40, 23, 0x656565, 2}, {10, 12, 0x8A8A8A, 6}});
    letGoOutside();
    b->set_enabled(false);
    picture("button-disabled", {{40, 0, 0xEAEAEA, 2}});
}

TEST_F(ButtonPictureTest, ToggleButton) {
    auto t = place<ToggleButton>(kX, kY, 80, 24, "Toggle");
    away();
    picture("toggle-up", {{40, 0, 0xD4D4D4, 2}, {40, 23, 0xBCBCBC, 2}});
    click(kX + 40, kY + 12);
    ASSERT_TRUE(t->get_selected());
    picture("toggle-overAndSelected", {{40, 0, 0x686868, 2}, {40, 23, 0x656565, 2}, {10, 12, 0x8A8A8A, 6}});
    away();
    picture("toggle-upAndSelected", {{40, 0, 0x686868, 2}, {10, 12, 0x8A8A8A, 6}});
    hold(40, 12);
    picture("toggle-downAndSelected", {{40, 0, 0x686868, 2}});
    letGoOutside();
    EXPECT_TRUE(t->get_selected()) << "a release outside does not toggle";
    t->set_enabled(false);
    picture("toggle-disabledAndSelected", {{40, 0, 0xB4B4B4, 2}});
}

TEST_F(ButtonPictureTest, CheckBox) {
    auto c = place<CheckBox>(kX, kY, 80, 20, "Check");
    away();
    picture("checkbox-up", {{0, 10, 0xD4D4D4, 2}, {7, 16, 0xBCBCBC, 2}});
    over(40, 10);
    picture("checkbox-over", {{0, 10, 0x518CC6, 2}});
    // The gradient of the over look, inside the box, between its two ends.
    Rgb mid = pixelAt(stage(), kX + 7, kY + 10);
    EXPECT_TRUE(mid.b > mid.r + 40) << "blue gradient inside the over box";
    hold(40, 10);
    picture("checkbox-down", {{0, 10, 0x686868, 2}});
    // Released over the label: a completed click toggles.
    release(kX + 40, kY + 10);
    ASSERT_TRUE(c->get_selected());
    picture("checkbox-overAndSelected", {{0, 10, 0x518CC6, 2}, {6, 12, 0xFFFFFF, 2}});
    away();
    picture("checkbox-upAndSelected", {{0, 10, 0xD4D4D4, 2}, {6, 12, 0x777777, 2}});
    c->set_enabled(false);
    picture("checkbox-disabledAndSelected", {});
    EXPECT_EQ(skinState(c.get()), "disabledAndSelected");
    c->set_enabled(true);
    click(kX + 40, kY + 10);
    EXPECT_FALSE(c->get_selected());
}

TEST_F(ButtonPictureTest, RadioButton) {
    auto r = place<RadioButton>(kX, kY, 80, 20, "Radio");
    away();
    // The circle's one-pixel ring, anti-aliased along the curve.
    picture("radio-up", {{0, 10, 0xD4D4D4, 10}});
    over(40, 10);
    picture("radio-over", {{0, 10, 0x518CC6, 10}});
    hold(40, 10);
    picture("radio-down", {{0, 10, 0x686868, 10}});
    release(kX + 40, kY + 10);
    ASSERT_TRUE(r->get_selected());
    away();
    picture("radio-upAndSelected", {{0, 10, 0xD4D4D4, 10}, {6, 9, 0x777777, 2}});
    r->set_enabled(false);
    picture("radio-disabledAndSelected", {});
    EXPECT_EQ(skinState(r.get()), "disabledAndSelected");
}
