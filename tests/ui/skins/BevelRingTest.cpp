// The bevelled box of the push, toggle, check box and scroll-bar arrow skins, 60 x 24 over
// white in "up", "over", "down" and "disabled": a ring one pixel wide on all four sides in
// the state's border colour (the last row carries the bottom line; a vertical bar's arrow
// is shaded across, with that line on its last column), and the fill right inside it.
#include <gtest/gtest.h>
#include <functional>
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/skins/vector/ButtonSkin.h"
#include "ui/skins/vector/CheckBoxSkin.h"
#include "ui/skins/vector/ScrollBarDownButtonSkin.h"
#include "ui/skins/vector/ScrollBarLeftButtonSkin.h"
#include "ui/skins/vector/ScrollBarRightButtonSkin.h"
#include "ui/skins/vector/ScrollBarUpButtonSkin.h"
#include "ui/skins/vector/ToggleButtonSkin.h"

using namespace skinpicture;

namespace {
class BevelRingTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

struct Kind {
    const char* name;
    std::function<Ref<VectorSkin>()> show;
    int bx, by, bw, bh;  // the box within the 60 x 24 skin
    int corner;          // its outer corner radius: the ring runs straight beyond it
    bool across;         // shaded left to right, the line on the last column
};

template <class S>
std::function<Ref<VectorSkin>()> shown() {
    return [] { return Ref<VectorSkin>(showSkin<S>(60, 24)); };
}

struct Look {
    const char* state;
    int i;  // palette index
    double alpha;
};
}  // namespace

TEST_F(BevelRingTest, TheRingIsOnePixelOnEverySideInEveryState) {
    const Kind kinds[] = {
        {"button", shown<ButtonSkin>(), 0, 0, 60, 24, 3, false},
        {"toggle-button", shown<ToggleButtonSkin>(), 0, 0, 60, 24, 3, false},
        // The 14 x 14 box, square, centred on the height: top (24 - 14) / 2.
        {"check-box", shown<CheckBoxSkin>(), 0, 5, 14, 14, 0, false},
        {"scroll-bar-left-button", shown<ScrollBarLeftButtonSkin>(), 0, 0, 60, 24, 0, false},
        {"scroll-bar-right-button", shown<ScrollBarRightButtonSkin>(), 0, 0, 60, 24, 0, false},
        {"scroll-bar-up-button", shown<ScrollBarUpButtonSkin>(), 0, 0, 60, 24, 0, true},
        {"scroll-bar-down-button", shown<ScrollBarDownButtonSkin>(), 0, 0, 60, 24, 0, true},
    };
    const Look looks[] = {{"up", 0, 1}, {"over", 1, 1}, {"down", 2, 1}, {"disabled", 0, 0.5}};
    auto colour = [](const Ref<Array>& table, int i) { return table->get(i).toInt(); };
    for (const Kind& k : kinds) {
        clearUiTestStage();  // alone over white: a faded look lets what lies beneath show
        Ref<VectorSkin> skin = k.show();
        for (const Look& look : looks) {
            String what = String(k.name) + " " + look.state;
            SCOPED_TRACE(what.c_str());
            showState(skin.get(), look.state, String("bevel-ring-") + k.name + "-" + look.state);
            int border = colour(VectorSkin::get_borderColors(), look.i);
            int line = colour(VectorSkin::get_bottomLineColors(), look.i);
            int top = colour(VectorSkin::get_fillColors(), 2 * look.i);
            int bottom = colour(VectorSkin::get_fillColors(), 2 * look.i + 1);
            int ring = faded(border, look.alpha);
            int lineOverRing = fadedOver(line, border, look.alpha);
            // The fill's gradient box is the box less the ring.
            auto fill = [&](int x, int y) {
                double t = k.across ? (x + 0.5 - (k.bx + 1)) / (k.bw - 2) : (y + 0.5 - (k.by + 1)) / (k.bh - 2);
                Rgb c = mix(top, bottom, t);
                return faded((c.r << 16) | (c.g << 8) | c.b, look.alpha);
            };
            int left = k.bx, right = k.bx + k.bw - 1, first = k.by, last = k.by + k.bh - 1;
            int bad = 0;
            auto expectAt = [&](int x, int y, int want, int tolerance, const char* part) {
                if (near(pixelAt(x, y), rgb(want), tolerance)) return;
                if (++bad <= 4)
                    ADD_FAILURE() << part << " at " << x << "," << y << ": "
                                  << near(pixelAt(x, y), rgb(want), tolerance).message();
            };
            // Rows along the top and bottom, beyond the rounded corners.
            for (int x = left + k.corner + 1; x < right - k.corner; ++x) {
                expectAt(x, first, ring, 2, "top ring");
                expectAt(x, first + 1, fill(x, first + 1), 6, "fill under the top ring");
                expectAt(x, last, k.across ? ring : lineOverRing, 2, "bottom row");
                expectAt(x, last - 1, fill(x, last - 1), 6, "fill over the bottom row");
            }
            // Columns down the left and right.
            for (int y = first + k.corner + 1; y < last - k.corner; ++y) {
                expectAt(left, y, ring, 2, "left ring");
                expectAt(left + 1, y, fill(left + 1, y), 6, "fill inside the left ring");
                expectAt(right, y, k.across ? lineOverRing : ring, 2, "right column");
                expectAt(right - 1, y, fill(right - 1, y), 6, "fill inside the right column");
            }
            EXPECT_EQ(bad, 0);
        }
    }
}
