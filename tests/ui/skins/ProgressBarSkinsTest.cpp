// The progress bar skins drawn headless over white: the theme's bar 200 × 24 at (0, 0) with
// its grey track, blue thumb, their top lines and the label under them, empty, half and
// full; the bars alone at the widths where the top lines start; the track faded when
// disabled.
#include <gtest/gtest.h>
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/components/ProgressBar.h"
#include "ui/components/UIAsset.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"
#include "ui/skins/vector/ProgressBarSkin.h"
#include "ui/skins/vector/ProgressBarThumbSkin.h"
#include "ui/skins/vector/ProgressBarTrackSkin.h"
#include "ui/text/Label.h"

using namespace skinpicture;

namespace {
class ProgressBarSkinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    }
    void TearDown() override { clearUiTestStage(); }
    static Ref<ProgressBar> bar(double y, double value) {
        auto b = make<ProgressBar>();
        b->set_slideDuration(0);
        b->set_y(y);
        b->set_width(200);
        b->set_height(24);
        b->set_value(value);
        uiTestStage()->addChild(b.get());
        return b;
    }
    static Ref<UIAsset> asset(const Dynamic& skin, double x, double y, double w) {
        auto a = make<UIAsset>();
        a->set_skinName(skin);
        a->set_x(x);
        a->set_y(y);
        a->set_width(w);
        a->set_height(10);
        uiTestStage()->addChild(a.get());
        return a;
    }
};
}  // namespace

TEST_F(ProgressBarSkinsTest, TrackThumbTopLinesAndLabel) {
    auto half = bar(0, 50), empty = bar(40, 0), full = bar(80, 100);
    paintStage();
    savePicture("progress-bar");
    ASSERT_TRUE(dynamic_cast<ProgressBarSkin*>(half->get_skin()));
    // Half: thumb over the left half, track on the right, each with its top line.
    expectProbes("half", {{50, 5, 0x589ADB}, {150, 5, 0xDDDBDB}, {150, 0, 0xBCBCBC}, {50, 0, 0x457CB2},
                          {199, 5, 0xDDDBDB}, {99, 5, 0x589ADB}, {100, 5, 0xDDDBDB}, {50, 9, 0x589ADB}});
    // Below the 10 px bars, the label's row is clear at its sides.
    expectProbes("half", {{5, 12, 0xFFFFFF}, {195, 20, 0xFFFFFF}});
    EXPECT_EQ(half->labelDisplay->get_text(), "50 / 100");
    EXPECT_EQ(half->labelDisplay->get_y(), 14);
    EXPECT_NEAR(half->labelDisplay->get_x() + half->labelDisplay->get_width() / 2, 100, 1);
    // Something dark is written in the label's row.
    int darkestInLabel = 255;
    for (int x = 80; x < 120; ++x)
        for (int y = 15; y < 24; ++y) darkestInLabel = std::min(darkestInLabel, brightness(pixelAt(x, y)));
    EXPECT_LT(darkestInLabel, 128);
    // Empty: all track. Full: all thumb.
    expectProbes("empty", {{2, 45, 0xDDDBDB}, {100, 40, 0xBCBCBC}});
    expectProbes("full", {{2, 85, 0x589ADB}, {198, 85, 0x589ADB}, {100, 80, 0x457CB2}});
    EXPECT_EQ(empty->thumb->get_width(), 0);
}

TEST_F(ProgressBarSkinsTest, TopLinesStartAboveFourAndFivePixels) {
    // Bars at widths 4 / 5 (no line) and 5 / 6 (a line), skinned directly as their host does.
    const struct {
        bool thumb;
        double w;
        bool line;
    } cases[] = {{false, 4, false}, {false, 5, true}, {true, 5, false}, {true, 6, true}};
    int x = 10;
    for (const auto& c : cases) {
        asset(c.thumb ? Dynamic(ProgressBarThumbSkin::staticClass()) : Dynamic(ProgressBarTrackSkin::staticClass()),
                       x, 10, c.w);
        x += 20;
    }
    paintStage();
    savePicture("progress-bar-narrow");
    x = 10;
    for (const auto& c : cases) {
        int bar = c.thumb ? 0x589ADB : 0xDDDBDB;
        int line = c.thumb ? 0x457CB2 : 0xBCBCBC;
        expectProbes(String(c.thumb ? "thumb " : "track ") + floatToText(c.w),
                     {{x + 2, 10, c.line ? line : bar}, {x + 2, 15, bar}, {x + int(c.w), 15, 0xFFFFFF}});
        x += 20;
    }
}

TEST_F(ProgressBarSkinsTest, SizesAndTheDisabledTrack) {
    auto skin = make<ProgressBarSkin>();
    EXPECT_EQ(skin->get_minWidth(), 30);
    EXPECT_EQ(skin->get_minHeight(), 24);
    auto track = make<ProgressBarTrackSkin>();
    EXPECT_EQ(track->get_minWidth(), 30);
    EXPECT_EQ(track->get_minHeight(), 10);
    auto thumb = make<ProgressBarThumbSkin>();
    EXPECT_EQ(thumb->get_minWidth(), 5);
    EXPECT_EQ(thumb->get_minHeight(), 10);
    // The parts in their order, the track spanning the width.
    skin->set_width(120);
    skin->set_height(24);
    uiTestStage()->addChild(skin.get());
    paintStage();
    ASSERT_EQ(skin->get_numElements(), 3);
    EXPECT_EQ(skin->getElementAt(0), static_cast<IVisualElement*>(skin->track.get()));
    EXPECT_EQ(skin->getElementAt(1), static_cast<IVisualElement*>(skin->thumb.get()));
    EXPECT_EQ(skin->getElementAt(2), static_cast<IVisualElement*>(skin->labelDisplay.get()));
    EXPECT_EQ(skin->track->get_width(), 120);
    clearUiTestStage();

    // A disabled track is drawn at half alpha; a thumb keeps its alpha in any state.
    track->set_width(60);
    track->set_height(10);
    track->set_y(10);
    thumb->set_width(60);
    thumb->set_height(10);
    thumb->set_y(30);
    uiTestStage()->addChild(track.get());
    uiTestStage()->addChild(thumb.get());
    track->set_currentState("disabled");
    thumb->set_currentState("disabled");
    paintStage();
    expectProbes("disabled", {{30, 15, faded(0xDDDBDB, 0.5)}, {30, 35, 0x589ADB}});
    EXPECT_EQ(track->get_alpha(), 0.5);
    track->set_currentState("normal");
    paintStage();
    expectProbes("normal", {{30, 15, 0xDDDBDB}});
    // The hit area takes the pointer over the whole bar, above and below the top line too.
    EXPECT_TRUE(track->hitTestPoint(30, 18, true));
    EXPECT_FALSE(track->hitTestPoint(30, 25, true));
}
