// The page navigator in its default skin, drawn headless at (50, 50), 300 x 200: the frame,
// the white body, the bottom bar under its separator, the paging buttons and the label,
// with a viewport of five coloured pages showing its third page, with one page only, and
// disabled.
#include "kit/display/Graphics.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/PageNavigatorSupport.h"
#include "ui/skins/vector/PageNavigatorSkin.h"

using namespace pagenavtest;

namespace {
constexpr int kPageNavigatorPictureX = 50, kPageNavigatorPictureY = 50;
constexpr int kW = 300, kH = 200;
// The viewport is the navigator less the frame and the bar: 298 x 169.
constexpr int kPageHeight = 169;
const int kBands[] = {0xCC3333, 0x33CC33, 0x3366CC, 0xCCCC33, 0x9933CC};

struct PageNavigatorPictureProbe {
    int x, y;  // in the navigator
    int colour;
};

class PageNavigatorPictureTest : public PageNavigatorTest {
protected:
    void picture(const String& name, std::initializer_list<PageNavigatorPictureProbe> probes) {
        paintUiStage();
        savePicture(stage(), name);
        for (const PageNavigatorPictureProbe& p : probes)
            EXPECT_TRUE(near(pixelAt(stage(), kPageNavigatorPictureX + p.x, kPageNavigatorPictureY + p.y), rgb(p.colour))) << name << " at " << p.x << ","
                                                                                     << p.y;
    }
    // Content of n pages, one colour band per page.
    static Ref<Group> bands(int n) {
        auto content = box(298, n * kPageHeight);
        Graphics* g = content->get_graphics();
        for (int i = 0; i < n; ++i) {
            g->beginFill(kBands[i]);
            g->drawRect(0, i * kPageHeight, 298, kPageHeight);
            g->endFill();
        }
        auto group = make<Group>();
        group->addElement(content.get());
        return group;
    }
    // The first button's left edge halfway down, near the box's bottom-left corner: the
    // shadow's corner piece leaves the box as drawn, also under a half-transparent button.
    PageNavigatorPictureProbe firstButtonEdge(int colour) const {
        Button* b = nav->firstPageButton.get();
        return {int(b->get_x()), int(b->get_y() + b->get_height() / 2), colour};
    }
};

// Something much darker than the bar in the band where the label sits: its text.
bool hasTextAround(int cx, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = cx - 15; x < cx + 15; ++x)
            if (pixelAt(uiTestStage(), x, y).r < 100) return true;
    return false;
}
}  // namespace

TEST_F(PageNavigatorPictureTest, ThirdPageOfFiveASinglePageAndDisabled) {
    placeNavigator(kW, kH);
    nav->set_x(kPageNavigatorPictureX);
    nav->set_y(kPageNavigatorPictureY);
    show(bands(5));
    ASSERT_EQ(nav->get_totalPages(), 5);
    nav->set_pageDuration(0);
    nav->gotoPage(2);
    nextFrame();
    ASSERT_EQ(label(), "3/5");
    ASSERT_EQ(nav->firstPageButton->get_x(), 2);
    ASSERT_GT(nav->firstPageButton->get_height(), 10);
    picture("page-navigator-page-3-of-5", {
                                              {150, 0, 0xD4D4D4},    // frame, top
                                              {0, 100, 0xD4D4D4},    // frame, left
                                              {299, 100, 0xD4D4D4},  // frame, right
                                              {150, 171, 0xD4D4D4},  // separator over the bar
                                              {150, 197, 0xF8F8F8},  // the bar
                                              {40, 80, kBands[2]},   // the viewport on page 3
                                              {290, 160, kBands[2]},
                                              {150, 169, kBands[2]},  // its last row
                                              {150, 170, 0xFFFFFF},   // the body above the bar
                                              firstButtonEdge(0xD4D4D4),
                                          });
    EXPECT_TRUE(hasTextAround(kPageNavigatorPictureX + 150, kPageNavigatorPictureY + 175, kPageNavigatorPictureY + 197)) << "the label 3/5";
    // The shadow shows outside the box, under its corner.
    EXPECT_LT(pixelAt(stage(), kPageNavigatorPictureX + 4, kPageNavigatorPictureY + kH + 4).r, 250);

    // One page: every button is disabled and drawn at half strength over the bar.
    show(bands(1));
    ASSERT_EQ(nav->get_totalPages(), 1);
    ASSERT_FALSE(nav->firstPageButton->get_enabled());
    picture("page-navigator-one-page", {
                                           {150, 0, 0xD4D4D4},
                                           {150, 171, 0xD4D4D4},
                                           {150, 197, 0xF8F8F8},
                                           {40, 80, kBands[0]},
                                           firstButtonEdge(0xE6E6E6),
                                       });
    EXPECT_TRUE(hasTextAround(kPageNavigatorPictureX + 150, kPageNavigatorPictureY + 175, kPageNavigatorPictureY + 197)) << "the label 1/1";

    // Disabled, the box keeps its full strength.
    nav->set_enabled(false);
    settleLayout();
    auto* skin = nav->get_skinObject().as<PageNavigatorSkin>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->get_currentState(), "disabled");
    picture("page-navigator-disabled", {
                                           {150, 0, 0xD4D4D4},
                                           {0, 100, 0xD4D4D4},
                                           {150, 171, 0xD4D4D4},
                                           {150, 197, 0xF8F8F8},
                                           {150, 170, 0xFFFFFF},
                                       });
    EXPECT_EQ(skin->get_alpha(), 1);
}
