/*
 * Drives the update progress view and checks it from three sides: the fields and labels inside it,
 * the trace lines it writes, and pixels of the drawn stage. The fixture changes into a scratch
 * directory, copies the program's assets there and pumps the main-thread queues until the images
 * have arrived, because the bar does not exist before that. Tests that click cancel or close put
 * an exit watcher in place first, so the exit codes are recorded and the test goes on.
 */
#include "src/UpdateProgressView.h"
#include <gtest/gtest.h>
#include <array>
#include "EndToEndSupport.h"
#include "UpdaterTestSupport.h"
#include "runtime/Function.h"

namespace {
// A view in a working directory that holds the program's assets, with both images loaded,
// on a stage like the program's window.
struct ViewFixture {
    // Declared first, so the working directory has changed before the view is made and is restored
    // after the fixture has let go of view and stage.
    WorkDir dir;
    Ref<Stage> stage = e2e::windowStage();
    Ref<UpdateProgressView> view;
    explicit ViewFixture(bool loadImages = true) {
        // Copied before the view exists, so its image loading finds the files whenever it starts.
        if (loadImages) e2e::copyProgramFiles(dir.path());
        view = make<UpdateProgressView>();
        stage->addChild(view.get());
        // Images arrive through the main-thread queues, so without pumping the bar would not
        // appear. The outcome of the wait is not kept; a time-out shows in the assertions of the
        // tests.
        if (loadImages)
            pumpUntil([&] { return e2e::part<Object>(view.get(), "_progressFg") && view->get_numChildren() >= 8; });
    }
};
}  // namespace

TEST(UpdateProgressView, PercentPointsAndConstructionTraces) {
    // Capturing starts before construction, since the constructor itself writes the two expected
    // lines.
    e2e::TraceCapture traces;
    Ref<UpdateProgressView> v = make<UpdateProgressView>();
    auto lines = traces.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "src/UpdateProgressView:77: getPercentPoint: 12.8");
    EXPECT_EQ(lines[1], "src/UpdateProgressView:77: getPercentPoint: 80");
    EXPECT_EQ(v->getField("_5PercentPoint").toInt(), 32);
    EXPECT_EQ(v->getField("_74PercentPoint").toInt(), 100);
    EXPECT_DOUBLE_EQ(v->getField("_50PercentPoint").toNumber(), 50);
    struct Case {
        // Above zero, the wanted value is 20 plus the whole part of 0.8 times p: 16 gives 12.8 and
        // so 32, 1 gives 0.8 and so 20. Zero is the exception with 19.
        int p, want;
    } cases[] = {{0, 19}, {16, 32}, {50, 60}, {100, 100}, {1, 20}};
    for (const Case& c : cases) EXPECT_EQ(v->getPercentPoint(c.p), c.want) << c.p;
}

TEST(UpdateProgressView, StageTextsBarAndPercentage) {
    ViewFixture f;
    ASSERT_TRUE(e2e::part<Object>(f.view.get(), "_progressFg"));
    struct Case {
        // Selects the set of stage texts. Path 0 changes text at 50, 80 and 100; path 1 changes at
        // 55, 95 and 100, among others; path 2 leaves the text alone. Rows sit on both sides of
        // such a change, as 94 and 95 do.
        int path;
        double percent;
        const char* text;  // null: unchanged
        // The bar is 3.6 wide per percent, and the label stands 20 left of its end: 49 gives 176.4
        // and 156.4. At 5 percent that would be 18 - 20 = -2, so the label stays at 20; at 6
        // percent it follows again with 1.6.
        double barWidth, labelX;
        const char* label;
    } cases[] = {
        {0, 49, "正在备份，请稍后！", 176.4, 156.4, "49%"},
        {0, 50, "正在解压文件，请稍后！", 180, 160, "50%"},
        {0, 79, "正在解压文件，请稍后！", 284.4, 264.4, "79%"},
        {0, 80, "正在替换文件，请稍后！", 288, 268, "80%"},
        {0, 100, "正在启动客户端，请稍后！", 360, 340, "100%"},
        {1, 54, "正在检查更新，请稍后！", 194.4, 174.4, "54%"},
        {1, 55, "软件更新安装包下载中...", 198, 178, "55%"},
        {1, 94, "软件更新安装包下载中...", 338.4, 318.4, "94%"},
        {1, 95, "正在替换文件，请稍后！", 342, 322, "95%"},
        {1, 99, "正在替换文件，请稍后！", 356.4, 336.4, "99%"},
        {1, 120, "正在启动客户端，请稍后！", 360, 340, "100%"},
        {1, 5, "正在备份，请稍后！", 18, 20, "5%"},
        {1, 6, "正在备份，请稍后！", 21.6, 1.6, "6%"},
        {2, 30, nullptr, 108, 88, "30%"},
        {1, 100.0 / 3, "正在备份，请稍后！", 120, 100, "33.3333333333333%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // A marker text, so the row without a text of its own can show that showPercent left the
        // label as it was.
        f.view->setLoadInfoText("before");
        // A new capture for each row, so the three lines counted below belong to this one call.
        e2e::TraceCapture traces;
        f.view->showPercent(c.path, c.percent);
        TextField* percentLabel = e2e::part<TextField>(f.view.get(), "_loadPercentLabel");
        EXPECT_EQ(e2e::part<TextField>(f.view.get(), "_loadInfoLabel")->get_text(), c.text ? c.text : "before");
        EXPECT_NEAR(e2e::part<Scale9GridBitmap>(f.view.get(), "_progressFg")->get_width(), c.barWidth, 1e-9);
        EXPECT_NEAR(percentLabel->get_x(), c.labelX, 1e-9);
        EXPECT_DOUBLE_EQ(percentLabel->get_y(), 132);
        EXPECT_EQ(percentLabel->get_text(), c.label);
        // Input above 100 is stored as 100, as the row with 120 shows.
        EXPECT_DOUBLE_EQ(f.view->getPercent(), std::min(100.0, c.percent));
        auto lines = traces.lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "src/UpdateProgressView:289: -----------------");
        // Searching backwards from position 0 can match at the start only, so this tests the
        // prefix and leaves the raw number open.
        EXPECT_EQ(lines[1].rfind("src/UpdateProgressView:290: percent: ", 0), 0u);
        std::string target = c.label;
        target.pop_back();  // the number without "%"
        EXPECT_EQ(lines[2], "src/UpdateProgressView:291: _targetPercent: " + target);
    }
}

TEST(UpdateProgressView, WithoutTheBarImageOnlyTextAndTargetChange) {
    ViewFixture f(false);
    e2e::TraceCapture traces;
    f.view->showPercent(1, 60);
    EXPECT_EQ(e2e::part<TextField>(f.view.get(), "_loadInfoLabel")->get_text(), "软件更新安装包下载中...");
    EXPECT_EQ(e2e::part<TextField>(f.view.get(), "_loadPercentLabel")->get_text(), "0%");
    // With the bar, 60 percent would put the label at 216 - 20 = 196. Without it the label keeps
    // its first place and text, though the stage text and the stored target do change.
    EXPECT_DOUBLE_EQ(e2e::part<TextField>(f.view.get(), "_loadPercentLabel")->get_x(), 20);
    EXPECT_DOUBLE_EQ(f.view->getPercent(), 60);
    EXPECT_EQ(traces.lines().size(), 3u);
    // Gives a late load result time to come through the queues before the bar is looked for again.
    pumpFor(200);
    EXPECT_FALSE(e2e::part<Object>(f.view.get(), "_progressFg"));  // a missing image is never reported
}

TEST(UpdateProgressView, PicturesAtZeroHalfAndFull) {
    ViewFixture f;
    f.view->setLoadInfoText("正在备份，请稍后！");
    Stage* s = f.stage.get();
    f.view->showPercent(1, 0);
    e2e::savePicture(s, "progress-0");
    // At zero the track shows at both points, even at x 30 close to its left end.
    EXPECT_EQ(e2e::pixel(s, 200, 144), 0xEEEEEEu);  // the track
    EXPECT_EQ(e2e::pixel(s, 30, 144), 0xEEEEEEu);
    EXPECT_EQ(e2e::pixel(s, 200, 44), 0xEEEEEEu);    // upper rule
    EXPECT_EQ(e2e::pixel(s, 200, 222), 0xEEEEEEu);   // lower rule
    EXPECT_EQ(e2e::pixel(s, 200, 45), 0xFFFFFFu);    // the white window shows through
    EXPECT_EQ(e2e::pixel(s, 21, 132), 0xFFFFFFu);    // outside the track's round corner
    EXPECT_EQ(e2e::pixel(s, 235, 234), 0xFAFAFAu);   // inactive OK
    EXPECT_EQ(e2e::pixel(s, 315, 234), 0xFFFFFFu);   // cancel
    EXPECT_EQ(e2e::pixel(s, 366, 16), 0xFFFFFFu);    // close button face
    // The title and the stage text read dark on white.
    e2e::TextOnGround title = e2e::textOnGround(s, 20, 10, 120, 34), stage = e2e::textOnGround(s, 20, 80, 370, 100);
    EXPECT_TRUE(title.readable()) << std::hex << title.darkest << " on " << title.ground;
    EXPECT_TRUE(stage.readable()) << std::hex << stage.darkest << " on " << stage.ground;
    f.view->showPercent(1, 50);
    e2e::savePicture(s, "progress-50");
    // Half of 360 is 180, so from a left edge near x 20 the bar ends near 200: x 150 is covered
    // and x 230 is still track.
    EXPECT_EQ(e2e::pixel(s, 30, 144), 0x1790FFu);
    EXPECT_EQ(e2e::pixel(s, 150, 144), 0x1790FFu);
    EXPECT_EQ(e2e::pixel(s, 230, 144), 0xEEEEEEu);
    f.view->showPercent(1, 100);
    e2e::savePicture(s, "progress-100");
    EXPECT_EQ(e2e::pixel(s, 30, 144), 0x1790FFu);
    EXPECT_EQ(e2e::pixel(s, 300, 144), 0x1790FFu);
    EXPECT_EQ(e2e::pixel(s, 378, 144), 0x1790FFu);
    EXPECT_EQ(e2e::part<TextField>(f.view.get(), "_loadInfoLabel")->get_text(), "正在启动客户端，请稍后！");
    // White percentage text on the bar near its end.
    bool white = false;
    // Where the glyphs fall depends on the font, so an area is searched for one pure white pixel.
    // It starts at x 340, the label's place at 100 percent.
    for (int x = 340; x < 380 && !white; ++x)
        for (int y = 134; y < 154 && !white; ++y) white = e2e::pixel(s, x, y) == 0xFFFFFF;
    EXPECT_TRUE(white);
}

TEST(UpdateProgressView, FinishPromptRunsTheListenerAndCancelEnds) {
    ViewFixture f;
    e2e::ExitWatch exits;
    Stage* s = f.stage.get();
    f.view->showPercent(1, 100);
    int confirmed = 0;
    f.view->FinishMsgBox(closure([&](const DynArgs&) {
        ++confirmed;
        return Dynamic();
    }));
    EXPECT_EQ(e2e::part<TextField>(f.view.get(), "_loadInfoLabel")->get_text(), "更新完成！是否打开3D软件？");
    // The fields still hold the removed parts, so a null parent is what shows that they have left
    // the view.
    EXPECT_EQ(e2e::part<Scale9GridBitmap>(f.view.get(), "_progressFg")->get_parent(), nullptr);
    EXPECT_EQ(e2e::part<Sprite>(f.view.get(), "_progressBg")->get_parent(), nullptr);
    EXPECT_EQ(e2e::part<TextField>(f.view.get(), "_loadPercentLabel")->get_parent(), nullptr);
    // The buttons move up into the freed space. That is why the clicks below use y 174, while the
    // test of a running update clicks at 248.
    EXPECT_DOUBLE_EQ(e2e::part<SimpleButton>(f.view.get(), "_okBtn")->get_y(), 158);
    EXPECT_DOUBLE_EQ(e2e::part<SimpleButton>(f.view.get(), "_cancelBtn")->get_y(), 158);
    e2e::savePicture(s, "finish-prompt");
    EXPECT_EQ(e2e::pixel(s, 200, 144), 0xEEEEEEu);  // the new rule
    EXPECT_EQ(e2e::pixel(s, 236, 162), 0x1790FFu);  // active OK
    EXPECT_EQ(e2e::pixel(s, 200, 140), 0xFFFFFFu);  // no bar any more
    for (auto [x0, y0, x1, y1] : {std::array{20, 10, 120, 34}, {20, 80, 370, 100}}) {
        e2e::TextOnGround t = e2e::textOnGround(s, x0, y0, x1, y1);
        EXPECT_TRUE(t.readable()) << std::hex << t.darkest << " on " << t.ground << " at " << std::dec << y0;
    }
    e2e::click(s, 266, 174);
    e2e::click(s, 266, 174);
    // The listener stays connected after the first click, so two clicks count twice, and
    // confirming does not end the process.
    EXPECT_EQ(confirmed, 2);
    EXPECT_TRUE(exits.codes().empty());
    e2e::pixel(s, 0, 0);
    // The last click left the mouse over OK, so it has its hover colour in place of the 0x1790FF
    // seen above.
    EXPECT_EQ(e2e::pixel(s, 236, 162), 0x45A6FFu);  // hovered
    e2e::click(s, 346, 174);
    ASSERT_EQ(exits.codes().size(), 1u);
    EXPECT_EQ(exits.codes()[0], 0);
    e2e::click(s, 374, 24);  // the close button
    ASSERT_EQ(exits.codes().size(), 2u);
    EXPECT_EQ(exits.codes()[1], 0);
    // Neither cancel nor close ran the confirm listener.
    EXPECT_EQ(confirmed, 2);
}

TEST(UpdateProgressView, CancelAndCloseEndTheProcessDuringProgress) {
    ViewFixture f;
    e2e::ExitWatch exits;
    e2e::click(f.stage.get(), 266, 248);  // the inactive OK does nothing
    EXPECT_TRUE(exits.codes().empty());
    e2e::click(f.stage.get(), 346, 248);
    e2e::click(f.stage.get(), 374, 24);
    // Both buttons ask for exit code 0. Two entries are possible because the watcher lets the test
    // run on after the first.
    EXPECT_EQ(exits.codes(), std::vector<int>({0, 0}));
}
