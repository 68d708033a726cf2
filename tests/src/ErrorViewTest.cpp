/*
 * Builds the error view once per type and checks its texts, its geometry, its clicks and its
 * painted picture. Each test constructs a view and calls init(), since the constructor adds no
 * children; tests that click or read pixels then put it on a stage. Private parts are fetched by
 * field name through e2e::part, so renaming such a field breaks these tests at run time and not at
 * compile time.
 */
#include "src/ErrorView.h"
#include <gtest/gtest.h>
#include "EndToEndSupport.h"
#include "runtime/Function.h"
#include "src/PathConst.h"

namespace {
// Counts clicks per button. The closures hold references to these ints, so a Counter must outlive
// any click on a view that received its callbacks; the tests declare it before the view for that
// reason.
struct Counter {
    int left = 0, right = 0, close = 0;
    Ref<Function> fn(int& n) {
        return closure([&n](const DynArgs&) {
            ++n;
            return Dynamic();
        });
    }
};}  // namespace

TEST(ErrorView, EachTypeShowsItsTextsAndLabels) {
    struct Case {
        int type;
        const char *message, *left, *right;
    } cases[] = {
        {PathConst::ERROR_VIEW_BACKUP, "备份失败，请重新备份或者退出！", "重新备份", "退出"},
        {PathConst::ERROR_VIEW_UPDATE, "更新失败，请重新更新或者下载！", "重新更新", "重新下载"},
        {PathConst::ERROR_VIEW_DECODE, "解压失败，请重新解压或者退出！", "重新解压", "退出"},
        {PathConst::ERROR_VIEW_READ_IIMFIL, "读取文件，请重新登录或者退出！", "重新登录", "退出"},
        {5, "", "leftBtn", "rightBtn"},
    };
    for (const Case& c : cases) {
        // One capture per case, so the empty-trace check for a supported type is not disturbed by
        // the line type 5 writes.
        e2e::TraceCapture traces;
        Ref<ErrorView> v = make<ErrorView>(c.type, nullptr, nullptr, nullptr, Dynamic());
        EXPECT_EQ(v->get_numChildren(), 0);  // construction draws nothing
        v->init();
        EXPECT_EQ(v->get_conformLabel()->get_text(), c.message) << c.type;
        EXPECT_EQ(e2e::part<ButtonWithLable>(v.get(), "_leftBtn")->get_label(), c.left);
        EXPECT_EQ(e2e::part<ButtonWithLable>(v.get(), "_rightBtn")->get_label(), c.right);
        // Type 5 stands for any unsupported value: the message stays empty, the buttons show their
        // fallback labels, and one error line is expected. The supported types must trace nothing.
        if (c.type == 5)
            EXPECT_TRUE(traces.contains("src/ErrorView:94: [Error] _windType: 5 NOT support!"));
        else
            EXPECT_TRUE(traces.lines().empty());
    }
}

// Button positions are relative to the panel at (50, 77), so the offset is added to get window
// coordinates: a left button at (40, 88) in the panel is at (90, 165) in the window.
TEST(ErrorView, GeometryInTheWindow) {
    Ref<ErrorView> v = make<ErrorView>(0, nullptr, nullptr, nullptr, Dynamic());
    v->init();
    Sprite* panel = e2e::part<Sprite>(v.get(), "_loginWindow");
    auto* left = e2e::part<ButtonWithLable>(v.get(), "_leftBtn");
    auto* right = e2e::part<ButtonWithLable>(v.get(), "_rightBtn");
    auto* closeBtn = e2e::part<ButtonWithLable>(v.get(), "_closeBtn");
    EXPECT_DOUBLE_EQ(panel->get_x(), 50);
    EXPECT_DOUBLE_EQ(panel->get_y(), 77);
    EXPECT_DOUBLE_EQ(left->get_x() + 50, 90);
    EXPECT_DOUBLE_EQ(left->get_y() + 77, 165);
    EXPECT_DOUBLE_EQ(right->get_x() + 50, 210);
    EXPECT_DOUBLE_EQ(closeBtn->get_x() + 50, 332);
    EXPECT_DOUBLE_EQ(closeBtn->get_y() + 77, 79);
    EXPECT_DOUBLE_EQ(left->get_width(), 100);
    EXPECT_DOUBLE_EQ(left->get_height(), 30);
    EXPECT_DOUBLE_EQ(closeBtn->get_width(), 16);
    // The label is compared without the offset, so these are its local coordinates.
    EXPECT_DOUBLE_EQ(v->get_conformLabel()->get_x(), 50);
    EXPECT_DOUBLE_EQ(v->get_conformLabel()->get_y(), 40);
}

TEST(ErrorView, ButtonsRunTheirCallbacksAndTheViewStays) {
    Ref<Stage> stage = make<Stage>(400, 274, 0);
    Counter n;
    Ref<ErrorView> v = make<ErrorView>(1, n.fn(n.left), n.fn(n.right), n.fn(n.close), Dynamic("http://x/"));
    v->init();
    stage->addChild(v.get());
    // Button centres follow from the geometry: the left one starts at (90, 165) and is 100 by 30,
    // giving (140, 180). The right one starts at x 210, giving 260, and the 16 wide close button
    // at x 332, giving 340.
    e2e::click(stage.get(), 140, 180);
    EXPECT_EQ(n.left, 1);
    e2e::click(stage.get(), 260, 180);
    e2e::click(stage.get(), 260, 180);
    EXPECT_EQ(n.right, 2);
    e2e::click(stage.get(), 340, 87);
    EXPECT_EQ(n.close, 1);
    EXPECT_EQ(n.left, 1);
    e2e::click(stage.get(), 200, 100);  // the panel, no button
    // One left, two right and one close click make 4, so the click on the bare panel added
    // nothing.
    EXPECT_EQ(n.left + n.right + n.close, 4);
    // No button removes the view from the stage; taking it down is left to whoever supplied the
    // callbacks.
    EXPECT_EQ(v->get_parent(), stage.get());
    EXPECT_EQ(v->getField("_downloadUrl").toString(), "http://x/");
}

// Clicks the two buttons that have no callback. The right counter staying 0 shows that their
// clicks do not fall through to the one callback present.
TEST(ErrorView, NullCallbackClickDoesNothing) {
    Ref<Stage> stage = make<Stage>(400, 274, 0);
    Counter n;
    Ref<ErrorView> v = make<ErrorView>(0, nullptr, n.fn(n.right), nullptr, Dynamic());
    v->init();
    stage->addChild(v.get());
    e2e::click(stage.get(), 140, 180);
    e2e::click(stage.get(), 340, 87);
    EXPECT_EQ(n.right, 0);
    EXPECT_EQ(v->get_parent(), stage.get());
}

TEST(ErrorView, SetBtnLblKeepsTheLabelForEmptyTextAndTracesANullButton) {
    Ref<ErrorView> v = make<ErrorView>(0, nullptr, nullptr, nullptr, Dynamic());
    v->init();
    auto* left = e2e::part<ButtonWithLable>(v.get(), "_leftBtn");
    // An empty string and a null value are separate cases, and both must leave the label set by
    // init() in place.
    v->setBtnLbl(left, Dynamic(""));
    v->setBtnLbl(left, Dynamic());
    EXPECT_EQ(left->get_label(), "重新备份");
    e2e::TraceCapture traces;
    v->setBtnLbl(nullptr, Dynamic("x"));
    EXPECT_TRUE(traces.contains("src/ErrorView:207: [Error] ErrorView setBtnLbl() btn is Null!"));
}

// Saves a picture for each of types 0 to 3 and then samples points whose colours follow from the
// layout, so a moved or recoloured part fails at a known spot.
TEST(ErrorView, PictureOfEachTypeAndInitAgainDrawsANewPanel) {
    for (int type = 0; type < 4; ++type) {
        Ref<Stage> stage = e2e::windowStage();
        Ref<ErrorView> v = make<ErrorView>(type, nullptr, nullptr, nullptr, Dynamic());
        v->init();
        stage->addChild(v.get());
        e2e::savePicture(stage.get(), "error-view-" + std::to_string(type));
        // The overlay: 0xEEEEEE at alpha 0.8 over the white window.
        constexpr uint32_t kOverlay = 0xF1F1F1;
        // Per channel 0.8 × 238 + 0.2 × 255 = 241.4, hence 0xF1; the tolerance of 2 absorbs
        // rounding in the blend.
        EXPECT_TRUE(e2e::near(e2e::pixel(stage.get(), 10, 10), kOverlay, 2)) << std::hex << e2e::pixel(stage.get(), 10, 10);
        EXPECT_TRUE(e2e::near(e2e::pixel(stage.get(), 395, 270), kOverlay, 2));
        // The white 300 × 140 panel at (50, 77).
        EXPECT_EQ(e2e::pixel(stage.get(), 60, 90), 0xFFFFFFu);
        EXPECT_EQ(e2e::pixel(stage.get(), 340, 210), 0xFFFFFFu);
        // The panel covers x 50 to 350 and y 77 to 217, so 48, 352 and 219 lie just outside three
        // of its edges, clear of any smoothed border.
        EXPECT_TRUE(e2e::near(e2e::pixel(stage.get(), 48, 90), kOverlay, 2));
        EXPECT_TRUE(e2e::near(e2e::pixel(stage.get(), 352, 90), kOverlay, 2));
        EXPECT_TRUE(e2e::near(e2e::pixel(stage.get(), 200, 219), kOverlay, 2));
        // The blue buttons (left edge) and the grey close disc.
        EXPECT_EQ(e2e::pixel(stage.get(), 93, 168), 0x1790FFu);
        // Near the lower left corner of the right button, which starts at (210, 165) and ends at y
        // 195; together with the sample before it this avoids the label text in the middle.
        EXPECT_EQ(e2e::pixel(stage.get(), 213, 192), 0x1790FFu);
        EXPECT_EQ(e2e::pixel(stage.get(), 340, 81), 0xAAAAAAu);
        EXPECT_EQ(e2e::pixel(stage.get(), 340, 87), 0xFFFFFFu);  // the cross
        // The message line reads dark on the white panel.
        e2e::TextOnGround message = e2e::textOnGround(stage.get(), 100, 117, 300, 135);
        EXPECT_TRUE(message.readable()) << std::hex << message.darkest << " on " << message.ground;
        if (type == 0) {
            // A second init() paints over the first overlay instead of replacing it: 0.8 × 238 +
            // 0.2 × 241 = 238.6, hence about 0xEF.
            v->init();
            EXPECT_EQ(v->get_numChildren(), 2);
            // The overlay is drawn a second time: denser grey.
            EXPECT_TRUE(e2e::near(e2e::pixel(stage.get(), 10, 10), 0xEFEFEF, 2)) << std::hex << e2e::pixel(stage.get(), 10, 10);
        }
    }
}
