/*
 * Checks how a text label measures itself, cuts long text, places its inner field and keeps its
 * formats. The usual path is to set properties, put the label on the shared test stage with show,
 * which lets the layout settle, and then read textField. A change made after that needs another
 * settleLayout before the field is read again. Some tests also draw the label into a bitmap and
 * save it for a person to look at.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "PictureSupport.h"
#include "UiTestStage.h"
#include "kit/display/BitmapData.h"
#include "kit/display/DisplayRenderer.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/ITranslator.h"
#include "ui/text/Label.h"

namespace {
// Layout has run by the time this returns, so the field's text, size and position can be read at
// once.
void show(Label* l) {
    uiTestStage()->addChild(l);
    settleLayout();
}

// The label drawn on white, saved for looking at.
Ref<BitmapData> picture(Label* l, int w, int h, const String& name) {
    auto bmp = make<BitmapData>(w, h, true, 0xFFFFFFFF);
    bmp->draw(l);
    EXPECT_TRUE(DisplayRenderer::savePng(bmp.get(), pictureOutputPath(name)));
    return bmp;
}

// A field that reports a text height of 40, as in the alignment example.
class FortyHighField : public UITextField {
public:
    // A fixed height takes the font out of the calculation, so the expected position can be
    // written as plain numbers.
    double get_textHeight() override { return 40; }
};
class ExampleLabel : public Label {
public:
    // This stands in for the label's own field creation, so it must both set textField and attach
    // the field as a child. Word wrap and multi-line match what an ordinary label's field is
    // expected to have.
    void createTextField() override {
        textField = make<FortyHighField>();
        UIComponent::addChild(textField.get());
        textField->set_wordWrap(true);
        textField->set_multiline(true);
    }
};

class Brackets : public Object, public ITranslator {
public:
    String translate(const String& text) override { return "[" + text + "]"; }
};
}  // namespace

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(LabelTest, NewLabelIsBlackAndItsFieldShowsAtTheFirstLayout) {
    auto l = make<Label>();
    EXPECT_EQ(l->get_textColor(), 0u);
    l->set_text("Black");
    uiTestStage()->addChild(l.get());
    ASSERT_NE(l->textField, nullptr);
    // The field exists as soon as the label is on the stage but stays hidden until the first
    // layout has run.
    EXPECT_FALSE(l->textField->get_visible());
    settleLayout();
    EXPECT_TRUE(l->textField->get_visible());
    // The fallback of 1 differs from the expected 0, so a format without a colour would fail
    // instead of passing as black.
    EXPECT_EQ(l->textField->getTextFormat(0, 5)->colorOr(1), 0u);
    EXPECT_TRUE(l->textField->get_wordWrap());
    EXPECT_TRUE(l->textField->get_multiline());
    // The class-wide colour applies to labels made after it is set.
    Label::set_defaultColor(0xFF0000);
    EXPECT_EQ(make<Label>()->get_textColor(), 0xFF0000u);
    EXPECT_EQ(l->get_textColor(), 0u);
    // A label validated without ever being initialised still gets its field.
    Label::set_defaultColor(0x717171);
    auto bare = make<Label>();
    bare->invalidateSize();
    bare->invalidateDisplayList();
    // The passes are called by hand on a label that was never put on a stage, so creating the
    // field can't depend on that.
    bare->validateSize();
    bare->validateDisplayList();
    ASSERT_NE(bare->textField, nullptr);
}

TEST_F(LabelTest, PaddingSidesFallBackToPadding) {
    auto l = make<Label>();
    l->set_text("Padded");
    l->set_padding(10);
    l->set_paddingLeft(2);
    show(l.get());
    EXPECT_EQ(l->textField->get_x(), 2);
    EXPECT_EQ(l->textField->get_y(), 10);
    // The 12 is the label's own left padding of 2 plus 10 on the right, which was not set and
    // falls back to the common padding. In the height, top and bottom both fall back, giving 20.
    EXPECT_EQ(l->get_measuredWidth(), std::ceil(l->textField->get_textWidth()) + 12);
    EXPECT_EQ(l->get_measuredHeight(), std::ceil(l->textField->get_textHeight()) + 20);
    // The qualified call reads the width of the base text field, past any override in the label's
    // field class.
    EXPECT_EQ(l->textField->TextField::get_width(), l->get_width() - 12);
}

TEST_F(LabelTest, TwoLinesOfFiveAreCutWithAnEllipsisAndATip) {
    const String text = "first\nsecond\nthird\nfourth\nfifth";
    auto l = make<Label>();
    l->set_text(text);
    l->set_maxDisplayedLines(2);
    show(l.get());
    Ref<TextLineMetrics> m = l->textField->getLineMetrics(0);
    // The space below the last line is not counted, and 4 is the field's gutter. With a line
    // height of 14 and a leading of 2, two lines need 2 * 14 - 2 + 4 = 30.
    EXPECT_DOUBLE_EQ(l->get_measuredHeight(), 2 * m->height - m->leading + 4);
    EXPECT_TRUE(l->get_isTruncated());
    String shown = l->textField->get_text();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(l->textField->get_numLines(), 2);
    // The field stores a line break as '\r', although the text was given with '\n'.
    EXPECT_EQ(shown.substr(0, 6), "first\r");
    EXPECT_EQ(l->get_toolTip().toString(), text);
    EXPECT_EQ(l->get_text(), text);  // the full text is kept
    picture(l.get(), 120, 50, "label-two-lines");
    // A tip set from outside is left alone; null hands it back to the automatic one.
    l->set_toolTip(Dynamic("mine"));
    l->invalidateDisplayList();
    settleLayout();
    EXPECT_EQ(l->get_toolTip().toString(), "mine");
    l->set_toolTip(Dynamic());
    l->invalidateDisplayList();
    settleLayout();
    EXPECT_EQ(l->get_toolTip().toString(), text);
    // A text that fits clears the automatic tip.
    l->set_text("short");
    settleLayout();
    EXPECT_FALSE(l->get_isTruncated());
    EXPECT_TRUE(l->get_toolTip().isNull());
}

TEST_F(LabelTest, CutKeepsTheLongestPrefixThatFits) {
    auto l = make<Label>();
    l->set_text("这是一段很长的中文和English混合文本，用来测试截断是否正确地找到切点，而不是逐字重排。");
    l->set_maxDisplayedLines(2);
    l->set_width(150);
    show(l.get());
    ASSERT_TRUE(l->get_isTruncated());
    String shown = l->textField->get_text();
    EXPECT_EQ(l->textField->get_numLines(), 2);
    ASSERT_EQ(shown.substr(shown.size() - 3), "...");
    String kept = shown.substr(0, shown.size() - 3);
    // The comparison covers just the kept part, so 0 means that it is an exact prefix of the full
    // text.
    EXPECT_EQ(l->get_text().compare(0, kept.size(), kept), 0);
    // One more character would not fit.
    size_t len = 1;
    while ((uint8_t(l->get_text()[kept.size() + len]) & 0xC0) == 0x80) ++len;
    // len was extended over UTF-8 continuation bytes, so the prefix grows by one whole character,
    // three bytes for a Chinese one, and is never cut inside it. The text goes straight to the
    // field, and a third line proves that the earlier cut was the longest that fits.
    l->textField->set_DOLLAR_text(l->get_text().substr(0, kept.size() + len) + "...");
    EXPECT_GT(l->textField->get_numLines(), 2);
}

TEST_F(LabelTest, CuttingStopsAtOneCharacterAndNeverCutsHtml) {
    auto l = make<Label>();
    l->set_text("WWWWWWWW WWWWWWWW");
    l->set_maxDisplayedLines(2);
    // The box is too narrow for any cut to fit, so cutting must end with one character left
    // instead of emptying the text.
    l->set_width(6);
    show(l.get());
    EXPECT_TRUE(l->get_isTruncated());
    EXPECT_EQ(l->textField->get_text(), "W...");
    auto h = make<Label>();
    h->set_htmlText("<b>first</b>\nsecond\nthird");
    h->set_maxDisplayedLines(1);
    show(h.get());
    // HTML text keeps its lines even beyond the limit of 1, and the label does not report it as
    // truncated.
    EXPECT_GT(h->textField->get_numLines(), 1);
    EXPECT_FALSE(h->get_isTruncated());
}

TEST_F(LabelTest, VerticalAlignmentPlacesTheFieldInItsBox) {
    struct Case {
        const char* align;
        // Share of the free height that goes above the text.
        double factor;
    };
    for (Case c : {Case{"top", 0}, Case{"middle", 0.5}, Case{"bottom", 1}, Case{"justify", 0}}) {
        auto l = make<Label>();
        l->set_text("abc");
        l->set_verticalAlign(c.align);
        l->set_width(200);
        l->set_height(100);
        show(l.get());
        double th = l->textField->get_textHeight();
        ASSERT_LT(th, 100);
        // A text 17 pixels high leaves 83 free; "middle" puts the field at floor(41.5) = 41, and
        // the field then fills the remaining 59. A single line with "justify" stays at the top.
        double y = std::floor((100 - th) * c.factor);
        EXPECT_EQ(l->textField->get_y(), y) << c.align;
        if (std::string(c.align) != "justify") {
            EXPECT_EQ(l->textField->get_height(), 100 - y) << c.align;
        }
        uiTestStage()->removeChild(l.get());
    }
}

TEST_F(LabelTest, WidthFromTheContainerHeightFromTheText) {
    auto l = make<Label>();
    l->set_text("a sentence long enough to need several lines at a hundred and twenty pixels");
    l->set_left(0);
    l->set_right(0);
    ASSERT_TRUE(l->isSpecialCase());
    // The width is given as 120 while NAN leaves the height open, so the height has to follow from
    // the text as wrapped at that width.
    l->setLayoutBoundsSize(120, NAN);
    show(l.get());
    EXPECT_EQ(l->get_width(), 120);
    EXPECT_GT(l->textField->get_numLines(), 2);
    Ref<TextLineMetrics> m = l->textField->getLineMetrics(0);
    EXPECT_GT(l->get_measuredHeight(), 2 * m->height);
    EXPECT_EQ(l->get_height(), l->get_measuredHeight());
    EXPECT_TRUE(l->textField->get_visible());
    EXPECT_TRUE(std::isnan(l->lastUnscaledWidth));  // forgotten after the update completed
}

TEST_F(LabelTest, MiddleInABoxOfHundredWithFortyHighText) {
    auto l = make<ExampleLabel>();
    l->set_text("abc");
    l->set_verticalAlign("middle");
    l->set_width(200);
    l->set_height(100);
    show(l.get());
    // The free height is 100 - 40 = 60 and half of it goes above the text; the field takes the
    // remaining 70.
    EXPECT_EQ(l->textField->get_y(), 30);
    EXPECT_EQ(l->textField->get_height(), 70);
}

TEST_F(LabelTest, JustifySpreadsSeveralLinesOverTheHeight) {
    auto l = make<Label>();
    l->set_text("one\ntwo\nthree");
    l->set_verticalAlign("justify");
    l->set_width(200);
    l->set_height(150);
    show(l.get());
    EXPECT_EQ(l->get_realLeading(), 0);
    // The requested leading stays 0 on the label and on the field; the extra space between the
    // lines shows only in the line metrics.
    EXPECT_EQ(l->textField->leading, 0);
    int lines = l->textField->get_numLines();
    ASSERT_EQ(lines, 3);
    double spread = l->textField->getLineMetrics(2)->leading;
    EXPECT_GT(spread, 10);
    // The lines fill the height less the 4-pixel gutter, short of less than a pixel per gap.
    EXPECT_LE(l->textField->get_textHeight(), 150);
    // For three lines the text must come out above 150 - 4 - 3 = 143 and at most 150.
    EXPECT_GT(l->textField->get_textHeight(), 150 - 4 - lines);
}

TEST_F(LabelTest, RangeFormatsApplyUpToTheEndAndTextDropsThem) {
    auto l = make<Label>();
    l->set_text("abcdef");
    Ref<TextFormat> red = make<TextFormat>();
    red->color = Dynamic(0xFF0000);
    // The end lies far beyond the six characters, so the format has to stop at the end of the
    // text.
    l->setFormatOfRange(red.get(), 2, 100);
    red->color = Dynamic(0x00FF00);  // the label keeps its own copy
    show(l.get());
    EXPECT_EQ(l->textField->getTextFormat(2, 6)->colorOr(0), 0xFF0000u);
    EXPECT_EQ(l->textField->getTextFormat(0, 2)->colorOr(1), 0u);
    l->set_text("other");
    // The table itself is dropped, not just emptied, so code that reads it must allow for null.
    EXPECT_EQ(l->rangeFormatDic, nullptr);
    settleLayout();
    EXPECT_EQ(l->textField->getTextFormat(0, 5)->colorOr(1), 0u);
}

TEST_F(LabelTest, TranslatorAndCloneTextFormat) {
    Label::translator = make<Brackets>();
    auto l = make<Label>();
    // The setter returns the text it was given, while the getter returns the translated one.
    EXPECT_EQ(l->set_text("hi"), "hi");
    EXPECT_EQ(l->get_text(), "[hi]");
    Ref<TextFormat> f = make<TextFormat>(Dynamic("宋体"), Dynamic(12.7), Dynamic(0x112233));
    f->letterSpacing = Dynamic(3);
    Ref<TextFormat> c = Label::cloneTextFormat(f.get());
    // A size of 12.7 loses its fraction and becomes the integer 12; letterSpacing is set on the
    // source but is not carried over.
    EXPECT_EQ(c->size.toNumber(), 12);
    EXPECT_TRUE(c->size.isInt());
    EXPECT_EQ(c->color.toInt(), 0x112233);
    EXPECT_TRUE(c->letterSpacing.isNull());
    EXPECT_TRUE(c->leading.isNull());
    // An unset size becomes 0 in the copy instead of staying null.
    EXPECT_EQ(Label::cloneTextFormat(make<TextFormat>().get())->size.toNumber(), 0);
}

TEST_F(LabelTest, BoldChineseAtTwelvePixelsRendersRealGlyphs) {
    auto l = make<Label>();
    l->set_bold(true);
    l->set_size(12);
    l->set_fontFamily("宋体");
    l->set_text("网络连接失败，请检查后重试");
    l->set_x(4);
    l->set_y(4);
    show(l.get());
    EXPECT_EQ(l->textField->layout().unknownGlyphs(), 0);
    EXPECT_TRUE(l->textField->getTextFormat(0, 3)->flag(l->textField->getTextFormat(0, 3)->bold));
    Ref<BitmapData> bmp = picture(l.get(), int(l->get_width()) + 8, int(l->get_height()) + 8, "label-bold-chinese");
    // The low byte is blue; below 0x60 it is clearly darker than the white ground. The total must
    // exceed 13 * 15 = 195 pixels.
    int dark = 0;
    for (int y = 0; y < bmp->get_height(); ++y)
        for (int x = 0; x < bmp->get_width(); ++x)
            if ((bmp->getPixel(x, y) & 0xFF) < 0x60) ++dark;
    // Thirteen glyphs of strokes, not empty boxes or nothing.
    EXPECT_GT(dark, 13 * 15);
    EXPECT_GT(l->get_width(), 13 * 10);
    EXPECT_TRUE(DisplayRenderer::saveStagePng(uiTestStage(), pictureOutputPath("label-stage")));
}

TEST_F(LabelTest, ReflectionByName) {
    ClassInfo* c = ClassRegistry::find("org.zavevuzo.kivUI.components.Label");
    ASSERT_NE(c, nullptr);
    Ref<Object> l = c->create({});
    l->setField("verticalAlign", Dynamic("bottom"));
    l->setField("maxDisplayedLines", Dynamic(3));
    EXPECT_EQ(l->getField("_verticalAlign").asString(), "bottom");
    EXPECT_EQ(l->getField("_maxDisplayedLines").toInt(), 3);
    EXPECT_TRUE(l->getField("truncateToFit").toBool());
    c->setStatic("_ajc_defaultColor", Dynamic(0x7FFFFFFF));
    // Reading the public property has to come first: it yields 0 for this stored value and also
    // writes the 0 back, which the next check sees in the backing field.
    EXPECT_EQ(c->getStatic("defaultColor").toInt(), 0);
    EXPECT_EQ(c->getStatic("_ajc_defaultColor").toInt(), 0);
}
