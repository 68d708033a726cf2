#include <gtest/gtest.h>
#include "kit/display/DisplayRenderer.h"
#include "kit/display/Error.h"
#include "kit/display/Stage.h"
#include "kit/display/TextField.h"
#include "runtime/Bind.h"
#include "runtime/Exception.h"

namespace {

int rangeErrorId(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        Error* err = asError(e.value());
        return err ? err->errorID : -1;
    }
    return 0;
}

struct Counter : Object {
    int changes = 0;
    void onChange(Event*) { ++changes; }
};

}  // namespace

TEST(TextField, NewFieldUsesTheDefaultFormatAndMeasuresWithoutGutter) {
    Ref<TextField> t = make<TextField>();
    Ref<TextFormat> f = t->get_defaultTextFormat();
    EXPECT_EQ(f->font.toString(), "微软雅黑");
    EXPECT_EQ(f->size.toInt(), 12);
    t->set_text("更新完成！是否打开3D软件？");
    EXPECT_EQ(t->get_length(), 14);
    EXPECT_GT(t->get_textWidth(), 150);
    EXPECT_LT(t->get_textWidth(), 200);
    t->set_autoSize("left");
    EXPECT_DOUBLE_EQ(t->get_width(), std::ceil(t->get_textWidth()) + 4);
    t->set_text("a\nb\r\nc");
    EXPECT_EQ(t->get_text(), "a\rb\rc");
    EXPECT_EQ(t->get_numLines(), 3);
    auto m = t->getLineMetrics(0);
    EXPECT_NEAR(m->height, m->ascent + m->descent + m->leading, 1e-9);
    EXPECT_EQ(t->getLineOffset(2), 4);
}

TEST(TextField, FormatRangesAndBadRangesThrow) {
    Ref<TextField> t = make<TextField>();
    t->set_text("中文字符串");
    Ref<TextFormat> bold = make<TextFormat>();
    bold->bold = Dynamic(true);
    t->setTextFormat(bold.get(), 1, 3);
    EXPECT_TRUE(t->getTextFormat(1, 3)->bold.toBool());
    EXPECT_TRUE(t->getTextFormat(0, 3)->bold.isNull());
    EXPECT_FALSE(t->getTextFormat(3, 5)->bold.toBool());
    EXPECT_EQ(rangeErrorId([&] { t->setTextFormat(bold.get(), 4, 9); }), 2006);
    EXPECT_EQ(rangeErrorId([&] { t->getTextFormat(6, 7); }), 2006);
    // A default format set later applies to text set afterwards only.
    Ref<TextFormat> red = make<TextFormat>(nullptr, Dynamic(20), Dynamic(0xFF0000));
    t->set_defaultTextFormat(red.get());
    EXPECT_EQ(t->getTextFormat(0, 1)->size.toInt(), 12);
    t->set_text("x");
    EXPECT_EQ(t->getTextFormat(0, 1)->size.toInt(), 20);
    EXPECT_EQ(t->getTextFormat(0, 1)->font.toString(), "微软雅黑");
}

TEST(TextField, HtmlTextRoundTrips) {
    Ref<TextField> t = make<TextField>();
    t->set_htmlText("<P ALIGN=\"CENTER\"><FONT FACE=\"宋体\" SIZE=\"14\" COLOR=\"#FF0000\">红<B>粗</B></FONT></P>"
                    "<P>a &lt;b&gt;<BR>c</P>");
    EXPECT_EQ(t->get_text(), "红粗\ra <b>\rc");
    EXPECT_EQ(t->getTextFormat(0, 1)->size.toInt(), 14);
    EXPECT_EQ(t->getTextFormat(0, 1)->color.toInt(), 0xFF0000);
    EXPECT_EQ(t->getTextFormat(0, 1)->align.toString(), "center");
    EXPECT_TRUE(t->getTextFormat(1, 2)->bold.toBool());
    EXPECT_FALSE(t->getTextFormat(0, 1)->bold.toBool());
    String html = t->get_htmlText();
    EXPECT_NE(html.find("<P ALIGN=\"CENTER\"><FONT FACE=\"宋体\" SIZE=\"14\" COLOR=\"#FF0000\""), String::npos) << html;
    EXPECT_NE(html.find("<B>粗</B>"), String::npos) << html;
    EXPECT_NE(html.find("a &lt;b&gt;"), String::npos) << html;
    Ref<TextField> u = make<TextField>();
    u->set_htmlText(html);
    EXPECT_EQ(u->get_text(), t->get_text());
    EXPECT_TRUE(u->getTextFormat(1, 2)->bold.toBool());
}

TEST(TextField, TypingEditsOnlyInputFieldsAndReportsChange) {
    Ref<Stage> stage = make<Stage>(200, 100);
    Ref<TextField> t = make<TextField>();
    stage->addChild(t.get());
    Ref<Counter> c = make<Counter>();
    t->addEventListener(Event::CHANGE, bindMethod(c.get(), &Counter::onChange));
    stage->set_focus(t.get());

    stage->queueTextInput("x");
    stage->frame();
    EXPECT_EQ(t->get_text(), "");  // dynamic fields are not edited
    t->set_type("input");
    t->set_text("ab");
    EXPECT_EQ(c->changes, 0);  // programmatic changes say nothing
    t->setSelection(2, 2);
    stage->queueTextInput("c中");
    stage->queueKeyDown(8);  // backspace
    stage->frame();
    EXPECT_EQ(t->get_text(), "abc");
    EXPECT_EQ(c->changes, 2);
    EXPECT_EQ(t->get_caretIndex(), 3);

    // Shift-left twice selects "bc"; cut, then paste at the start.
    stage->setModifiers({false, false, true});
    stage->queueKeyDown(37);
    stage->queueKeyDown(37);
    stage->frame();
    EXPECT_EQ(t->get_selectionBeginIndex(), 1);
    EXPECT_EQ(t->get_selectionEndIndex(), 3);
    stage->setModifiers({true, false, false});
    stage->queueKeyDown(88);  // ctrl+X
    stage->frame();
    EXPECT_EQ(t->get_text(), "a");
    EXPECT_EQ(TextField::clipboardText(), "bc");
    stage->setModifiers({});
    stage->queueKeyDown(36);  // home
    stage->frame();
    stage->setModifiers({true, false, false});
    stage->queueKeyDown(86);  // ctrl+V
    stage->frame();
    EXPECT_EQ(t->get_text(), "bca");
    stage->setModifiers({});

    // maxChars and restrict apply to what the user enters.
    t->set_text("");
    t->restrict = Dynamic("0-9");
    t->maxChars = 3;
    stage->queueTextInput("1a2b3c4");
    stage->frame();
    EXPECT_EQ(t->get_text(), "123");
    t->restrict = Dynamic("^a-z");
    t->maxChars = 0;
    t->set_text("");
    stage->queueTextInput("aB9c");
    stage->frame();
    EXPECT_EQ(t->get_text(), "B9");
}

TEST(TextField, DrawsIntoTheStage) {
    Ref<Stage> stage = make<Stage>(220, 40, 0xFFFFFF);
    Ref<TextField> t = make<TextField>();
    t->set_width(210);
    t->set_height(24);
    t->set_border(true);
    t->set_text("更新完成！是否打开3D软件？");
    stage->addChild(t.get());
    stage->paint(true);
    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    mkdir(dir.c_str(), 0755);
    ASSERT_TRUE(DisplayRenderer::saveStagePng(stage.get(), dir + "/textfield.png"));
    int dark = 0;
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 200; ++x) dark += (stage->pixels()[y * 220 + x] & 0xFF) < 100;
    EXPECT_GT(dark, 100);
    EXPECT_EQ(stage->pixels()[0] & 0xFFFFFF, 0u);  // the border's corner
}
