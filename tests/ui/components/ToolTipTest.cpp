// The default tip: its text field and shadow, the shared width limit and the wrap beyond
// it, the box it draws, and a tip shown by the manager over a hovered component.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include "tests/ui/FakeSystemManager.h"
#include "tests/ui/UiTestStage.h"
#include "kit/display/DisplayRenderer.h"
#include "kit/filters/DropShadowFilter.h"
#include "kit/display/Graphics.h"
#include "kit/utils/KitClock.h"
#include "kit/text/TextFormat.h"
#include "runtime/Containers.h"
#include "ui/components/ToolTip.h"
#include "ui/managers/ToolTipManager.h"
#include "ui/managers/impl/ToolTipManagerImpl.h"
#include "ui/text/UITextField.h"

namespace {

class ToolTipTest : public ::testing::Test {
protected:
    // The stage is shared by the tests, so it is cleared on both sides: no child from before gets
    // into a test, and none is left behind.
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    static Stage* stage() { return uiTestStage(); }
    // A tip on the stage, validated.
    Ref<ToolTip> shownTip(const Dynamic& data) {
        auto tip = make<ToolTip>();
        tip->set_toolTipData(data);
        stage()->addChild(tip.get());
        settleLayout();
        return tip;
    }
    // The unwrapped width of a text as the tip's own field measures it.
    static double textWidthOf(const String& text) {
        auto tip = make<ToolTip>();
        tip->createTextField(-1);
        tip->textField->set_text(text);
        return tip->textField->get_textWidth();
    }
};

TEST_F(ToolTipTest, ANewTipMakesItsFieldAndShadowWhenInitialised) {
    auto tip = make<ToolTip>();
    EXPECT_TRUE(tip->get_toolTipData().isNull());
    // The constructor makes no field; it appears once the tip is on the stage and laid out, so
    // code that touches textField earlier must call createTextField first.
    EXPECT_EQ(tip->textField, nullptr);
    EXPECT_FALSE(tip->get_mouseEnabled());
    EXPECT_FALSE(tip->get_mouseChildren());

    stage()->addChild(tip.get());
    settleLayout();
    ASSERT_NE(tip->textField, nullptr);
    EXPECT_EQ(tip->get_numChildren(), 1);
    EXPECT_EQ(tip->getChildAt(0), tip->textField);
    UITextField* field = tip->textField;
    EXPECT_EQ(field->get_autoSize(), "left");
    EXPECT_FALSE(field->get_mouseEnabled());
    EXPECT_TRUE(field->get_multiline());
    EXPECT_FALSE(field->selectable);
    Ref<TextFormat> format = field->get_defaultTextFormat();
    EXPECT_EQ(format->font.toString(), "宋体");
    EXPECT_EQ(format->colorOr(0), 0xFFFFFFu);
    EXPECT_EQ(format->number(format->leading), 2);

    Ref<Array> filters = tip->get_filters();
    ASSERT_EQ(filters->length(), 1);
    auto* shadow = filters->get(0).as<DropShadowFilter>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->distance, 1);
    EXPECT_EQ(shadow->angle, 45);
    EXPECT_EQ(shadow->color, 0u);
    EXPECT_DOUBLE_EQ(shadow->alpha, 0.7);
    EXPECT_EQ(shadow->blurX, 2);
    EXPECT_EQ(shadow->blurY, 2);
    EXPECT_EQ(shadow->strength, 1);
    EXPECT_EQ(shadow->quality, 1);
    EXPECT_FALSE(shadow->inner || shadow->knockout || shadow->hideObject);

    // A second call keeps the one field.
    tip->createTextField(-1);
    tip->callMethod("createTextField", {});
    EXPECT_EQ(tip->get_numChildren(), 1);
}

TEST_F(ToolTipTest, TheTextGoesInWithoutMarginsAndOnlyAStringShows) {
    auto tip = shownTip(Dynamic("hello"));
    EXPECT_EQ(tip->textField->get_text(), "hello");
    Ref<TextFormat> format = tip->textField->get_defaultTextFormat();
    EXPECT_EQ(format->number(format->leftMargin), 0);
    EXPECT_EQ(format->number(format->rightMargin), 0);
    // A margin that was never set would be null, so these two checks show that 0 was really
    // written into the format.
    EXPECT_FALSE(format->leftMargin.isNull());
    EXPECT_FALSE(format->rightMargin.isNull());
    // Short text: the field's own size plus the margins.
    EXPECT_FALSE(tip->textField->get_wordWrap());
    // The 10 is a margin of 5 on each side; the picture test below finds the field at (5, 5).
    EXPECT_DOUBLE_EQ(tip->get_measuredWidth(), tip->textField->get_width() + 10);
    EXPECT_DOUBLE_EQ(tip->get_measuredHeight(), tip->textField->get_height() + 10);

    // A number is not turned into text: the field is emptied, so the old "hello" does not stay
    // either.
    tip->set_toolTipData(Dynamic(12));
    settleLayout();
    EXPECT_EQ(tip->textField->get_text(), "");

    // The same value again still runs all three passes.
    tip->set_toolTipData(Dynamic("hello"));
    // This pass uses up the flags raised by the change from 12 to "hello". The flags found below
    // can then only come from setting the equal value, and they are read before another pass could
    // clear them.
    settleLayout();
    tip->set_toolTipData(Dynamic("hello"));
    EXPECT_TRUE(tip->getField("toolTipDataChanged").toBool());
    EXPECT_TRUE(tip->getField("invalidatePropertiesFlag").toBool());
    EXPECT_TRUE(tip->getField("invalidateSizeFlag").toBool());
    EXPECT_TRUE(tip->getField("invalidateDisplayListFlag").toBool());
}

TEST_F(ToolTipTest, TheSharedMaximumWidthReadsThreeHundredUntilSet) {
    ClassInfo* c = ToolTip::staticClass();
    // The stored value must still be NaN here, and it is read first because any read through the
    // getter replaces NaN with 300.
    EXPECT_TRUE(std::isnan(c->getStatic("_ajc_g_maxWidth").toNumber()));
    EXPECT_EQ(c->getStatic("g_maxWidth").toNumber(), 300);
    EXPECT_EQ(ToolTip::_ajc_g_maxWidth, 300);  // stored by the first read
    c->setStatic("g_maxWidth", Dynamic(200));
    EXPECT_EQ(ToolTip::get_g_maxWidth(), 200);
    // Null is stored as 0 and does not bring back the default of 300.
    c->setStatic("g_maxWidth", Dynamic());
    EXPECT_EQ(ToolTip::get_g_maxWidth(), 0);
}

TEST_F(ToolTipTest, ALongTextWrapsAtTheMaximumLessTen) {
    String longText = "a long tip text that runs on and on well past any reasonable width of a box";
    // Guards the test's own premise: if the text fitted within 300 with its margins, the checks
    // below would say nothing about wrapping.
    ASSERT_GT(textWidthOf(longText) + 10, 300);

    auto tip = shownTip(Dynamic(longText));
    EXPECT_TRUE(tip->textField->get_wordWrap());
    EXPECT_DOUBLE_EQ(tip->textField->get_width(), 290);
    EXPECT_DOUBLE_EQ(tip->get_measuredWidth(), 300);
    EXPECT_DOUBLE_EQ(tip->get_width(), 300);
    EXPECT_GT(tip->textField->get_numLines(), 1);
    EXPECT_DOUBLE_EQ(tip->get_measuredHeight(), tip->textField->get_height() + 10);

    ToolTip::set_g_maxWidth(200);
    auto narrow = shownTip(Dynamic(longText));
    EXPECT_DOUBLE_EQ(narrow->textField->get_width(), 190);
    EXPECT_DOUBLE_EQ(narrow->get_measuredWidth(), 200);
    EXPECT_GT(narrow->get_measuredHeight(), tip->get_measuredHeight());
}

TEST_F(ToolTipTest, TextExactlyAtTheMaximumDoesNotWrapAndOnePixelLessDoes) {
    String text = "exactly as wide";
    double w = textWidthOf(text);
    // The tip wraps only when the text width plus 10 is greater than the limit. For a text 80
    // wide, a limit of 90 gives 90 > 90, so no wrap; a limit of 89 gives 90 > 89, so the field
    // wraps at 89 - 10 = 79, one less than the text.
    ToolTip::set_g_maxWidth(w + 10);
    auto fits = shownTip(Dynamic(text));
    EXPECT_FALSE(fits->textField->get_wordWrap());

    ToolTip::set_g_maxWidth(w + 9);
    auto wraps = shownTip(Dynamic(text));
    EXPECT_TRUE(wraps->textField->get_wordWrap());
    EXPECT_DOUBLE_EQ(wraps->textField->get_width(), w - 1);
}

TEST_F(ToolTipTest, TakingTheFieldAwayByName) {
    auto tip = shownTip(Dynamic("x"));
    tip->callMethod("removeTextField", {});
    EXPECT_EQ(tip->textField, nullptr);
    EXPECT_EQ(tip->get_numChildren(), 0);
    tip->removeTextField();  // nothing left to take
    // By name without an argument the field goes in at index 0.
    auto other = make<UIComponent>();
    // With another child already in place, index 0 shows that the field was inserted in front of
    // it; in an empty tip any insertion would land at 0.
    tip->addChild(other.get());
    tip->callMethod("createTextField", {});
    ASSERT_NE(tip->textField, nullptr);
    EXPECT_EQ(tip->getChildAt(0), tip->textField);
}

struct ToolTipRgb {
    int r, g, b;
};
ToolTipRgb toolTipPixelAt(Stage* s, int x, int y) {
    // Pixels lie row after row, one 32-bit value each, with red in bits 16 to 23, green in 8 to 15
    // and blue in 0 to 7. On a stage 400 wide, (23, 35) is entry 35 * 400 + 23 = 14023.
    uint32_t p = s->pixels()[size_t(y) * size_t(s->get_stageWidth()) + size_t(x)];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

TEST_F(ToolTipTest, PictureOfA120By30Box) {
    auto tip = make<ToolTip>();
    tip->set_toolTipData(Dynamic("提示 tip"));
    tip->set_x(20);
    tip->set_y(20);
    // The explicit size wins over the measured one, so the box is 120 x 30 whatever the font makes
    // of the text.
    tip->set_width(120);
    tip->set_height(30);
    stage()->addChild(tip.get());
    settleLayout();
    stage()->frame();
    settleLayout();
    EXPECT_DOUBLE_EQ(tip->textField->get_x(), 5);
    EXPECT_DOUBLE_EQ(tip->textField->get_y(), 5);
    // The short text keeps its auto-sized field inside the 110 x 20 text area.
    EXPECT_LE(tip->textField->get_width(), 110);
    EXPECT_LE(tip->textField->get_height(), 20);
    EXPECT_DOUBLE_EQ(tip->get_width(), 120);
    EXPECT_DOUBLE_EQ(tip->get_height(), 30);
    stage()->paint(true);

    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    // The result is not looked at, since the directory may exist from an earlier run; if it could
    // not be made, saving the picture below fails the test.
    mkdir(dir.c_str(), 0755);
    EXPECT_TRUE(DisplayRenderer::saveStagePng(stage(), dir + "/tooltip-120x30.png"));

    // Black at 0.7 over white is 0x4D4D4D; the shadow only darkens it.
    ToolTipRgb box = toolTipPixelAt(stage(), 20 + 3, 20 + 15);
    EXPECT_LE(box.r, 0x4D + 1);
    EXPECT_LE(box.g, 0x4D + 1);
    EXPECT_LE(box.b, 0x4D + 1);
    // White text shows inside the text area.
    bool light = false;
    // Scans the 110 x 20 text area, x 25 to 134 and y 25 to 44, and stops at the first light
    // pixel. The limit of 0xC0 is far above the box's 0x4D, so only the letters can pass it.
    for (int y = 25; y < 45 && !light; ++y)
        for (int x = 25; x < 135 && !light; ++x) light = toolTipPixelAt(stage(), x, y).r > 0xC0;
    EXPECT_TRUE(light);
    // Outside the box and its shadow the stage stays white.
    ToolTipRgb outside = toolTipPixelAt(stage(), 20 + 125, 20 + 40);
    EXPECT_EQ(outside.r, 255);
}

TEST_F(ToolTipTest, AHoveredComponentShowsOneThroughTheManager) {
    // The clock is made manual before the pointer moves, so the wait for the tip passes only
    // through advance and not with real time.
    KitClock::useManual(10000);
    auto sm = make<FakeSystemManager>(400, 300);
    sm->install(stage());
    auto target = make<UIComponent>();
    // The filled rectangle gives the component something for the pointer to hit: it covers x 50 to
    // 130 and y 50 to 90 on the stage, with (60, 60) inside.
    Graphics* g = target->get_graphics();
    g->beginFill(0x336699);
    g->drawRect(0, 0, 80, 40);
    g->endFill();
    target->set_x(50);
    target->set_y(50);
    sm->view(FakeSystemManager::Content)->addElement(target.get());
    settleLayout();
    String longText = "a long tip text that runs on and on well past any reasonable width of a box";
    target->set_toolTip(Dynamic(longText));

    stage()->queueMouseMove(60, 60);
    stage()->processInput();
    // Moving the clock shows nothing by itself; the frame that follows lets the waiting work run,
    // and the layout pass then sizes the new tip.
    KitClock::advance(200);
    stage()->frame();
    settleLayout();
    auto* manager = dynamic_cast<ToolTipManagerImpl*>(ToolTipManager::get_impl());
    ASSERT_NE(manager, nullptr);
    auto* tip = dynamic_cast<ToolTip*>(manager->get_currentToolTip());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->textField->get_text(), longText);
    // The width is the shared limit, so this holds only while that limit is at its default of 300.
    EXPECT_DOUBLE_EQ(tip->get_width(), 300);
    EXPECT_TRUE(tip->textField->get_wordWrap());

    // The pointer leaves the target while the manager is still installed and the clock still
    // manual. Only then are both put back, as other tests use the same stage and clock.
    stage()->queueMouseMove(399, 299);
    stage()->processInput();
    sm->uninstall();
    KitClock::useSystem();
}

}  // namespace
