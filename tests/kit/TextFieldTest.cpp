/*
 * Checks TextField from outside: text and HTML going in and coming back out, formats over ranges,
 * typing, caret keys, scrolling, dragging, drawing and the clipboard. Keys, typed text and mouse
 * moves are queued on a Stage and the tests run frame() before reading their effect on the focused
 * field, so the order is queue, frame, then expect. Modifiers are set on the stage separately from
 * the keys and are cleared again once a shortcut is done. Small listener objects count CHANGE and
 * SCROLL events, while EngineLog collects what the text engine complains about. The clipboard
 * outlives a single field, so a test puts its own content there before pasting.
 */
#include <gtest/gtest.h>
#include <glib.h>
#include <cstring>
#include "Utf8Cases.h"
#include "kit/app/System.h"
#include "kit/text/CodePoints.h"
#include "kit/display/DisplayRenderer.h"
#include "kit/display/Error.h"
#include "kit/display/Stage.h"
#include "kit/text/TextField.h"
#include "runtime/Bind.h"
#include "runtime/Exception.h"

namespace {

// Gives 0 when f returns normally, the errorID when it throws an Error, and -1 when the thrown
// value is something else. An expected 2006 therefore fails both when nothing is thrown and when
// the wrong thing is. Exceptions that are not a DynamicException pass through to the test
// framework.
int rangeErrorId(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        Error* err = asError(e.value());
        return err ? err->errorID : -1;
    }
    return 0;
}

// What the text engine (Pango, through GLib's log) reports while one of these lives; other
// times its messages go where GLib sends them by default.
class EngineLog {
public:
    EngineLog() {
        // GLib takes a writer function once per process, so the static initializer installs it
        // with the first EngineLog and never again. The writer stays installed after that object
        // is gone, which is why write() has to cope with no current log.
        static const bool installed = (g_log_set_writer_func(&EngineLog::write, nullptr, nullptr), true);
        (void)installed;
        // There is a single slot, so only one EngineLog may live at a time: a second would take
        // over the messages, and its destruction would leave the first without any.
        current() = this;
    }
    ~EngineLog() { current() = nullptr; }
    // A copy's destructor would clear the slot while the original still expects messages.
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;
    std::vector<std::string> messages;

private:
    static EngineLog*& current() {
        // A local static starts as null before its first use, whichever test or log call comes
        // first.
        static EngineLog* log = nullptr;
        return log;
    }
    static GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize n, gpointer data) {
        EngineLog* log = current();
        if (!log) return g_log_writer_default(level, fields, n, data);
        // A log record is a list of key and value fields. A negative length marks a NUL-terminated
        // string, while any other length is a byte count and the value may lack a terminator.
        for (gsize i = 0; i < n; ++i)
            if (std::strcmp(fields[i].key, "MESSAGE") == 0)
                log->messages.push_back(fields[i].length < 0 ? std::string(static_cast<const char*>(fields[i].value))
                                                             : std::string(static_cast<const char*>(fields[i].value),
                                                                           size_t(fields[i].length)));
        // Reports the record as dealt with, so nothing is printed; the collected messages are the
        // only trace left of it.
        return G_LOG_WRITER_HANDLED;
    }
};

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
    // Twelve full-width characters of 12 pixels make about 144, and the narrower "3D" lifts the
    // sum above 150. The bounds leave room for differences between fonts.
    EXPECT_GT(t->get_textWidth(), 150);
    EXPECT_LT(t->get_textWidth(), 200);
    t->set_autoSize("left");
    // The 4 is the gutter, 2 pixels on each side, which textWidth leaves out: a text 157.3 wide
    // gives a field of 158 + 4 = 162.
    EXPECT_DOUBLE_EQ(t->get_width(), std::ceil(t->get_textWidth()) + 4);
    // Both "\n" and "\r\n" become a single "\r". The six characters shrink to five, so "c", the
    // third line, starts at offset 4.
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
    // Ranges are half-open: 1 to 3 makes characters 1 and 2 bold. Reading 0 to 3 then mixes plain
    // and bold, which comes back as null, and 3 to 5 starts just past the bold part.
    t->setTextFormat(bold.get(), 1, 3);
    EXPECT_TRUE(t->getTextFormat(1, 3)->bold.toBool());
    EXPECT_TRUE(t->getTextFormat(0, 3)->bold.isNull());
    EXPECT_FALSE(t->getTextFormat(3, 5)->bold.toBool());
    // The text has five characters, so 9 lies past the end although 4 does not; in the next call
    // both ends are outside.
    EXPECT_EQ(rangeErrorId([&] { t->setTextFormat(bold.get(), 4, 9); }), 2006);
    EXPECT_EQ(rangeErrorId([&] { t->getTextFormat(6, 7); }), 2006);
    // A default format set later applies to text set afterwards only.
    Ref<TextFormat> red = make<TextFormat>(nullptr, Dynamic(20), Dynamic(0xFF0000));
    t->set_defaultTextFormat(red.get());
    EXPECT_EQ(t->getTextFormat(0, 1)->size.toInt(), 12);
    t->set_text("x");
    EXPECT_EQ(t->getTextFormat(0, 1)->size.toInt(), 20);
    // The new default was made with a null font, and a null field keeps what the default had
    // before instead of clearing it.
    EXPECT_EQ(t->getTextFormat(0, 1)->font.toString(), "微软雅黑");
}

TEST(TextField, HtmlTextRoundTrips) {
    Ref<TextField> t = make<TextField>();
    t->set_htmlText("<P ALIGN=\"CENTER\"><FONT FACE=\"宋体\" SIZE=\"14\" COLOR=\"#FF0000\">红<B>粗</B></FONT></P>"
                    "<P>a &lt;b&gt;<BR>c</P>");
    // The end of a paragraph and a BR both read back as "\r", and the entities come back as plain
    // characters. No break follows the last paragraph.
    EXPECT_EQ(t->get_text(), "红粗\ra <b>\rc");
    EXPECT_EQ(t->getTextFormat(0, 1)->size.toInt(), 14);
    EXPECT_EQ(t->getTextFormat(0, 1)->color.toInt(), 0xFF0000);
    EXPECT_EQ(t->getTextFormat(0, 1)->align.toString(), "center");
    EXPECT_TRUE(t->getTextFormat(1, 2)->bold.toBool());
    EXPECT_FALSE(t->getTextFormat(0, 1)->bold.toBool());
    String html = t->get_htmlText();
    // The searched string stops before the tag's closing bracket, so further attributes may follow
    // COLOR without failing the test.
    EXPECT_NE(html.find("<P ALIGN=\"CENTER\"><FONT FACE=\"宋体\" SIZE=\"14\" COLOR=\"#FF0000\""), String::npos) << html;
    EXPECT_NE(html.find("<B>粗</B>"), String::npos) << html;
    EXPECT_NE(html.find("a &lt;b&gt;"), String::npos) << html;
    Ref<TextField> u = make<TextField>();
    u->set_htmlText(html);
    EXPECT_EQ(u->get_text(), t->get_text());
    EXPECT_TRUE(u->getTextFormat(1, 2)->bold.toBool());
}

// Every way text comes into a field, with the bytes of each case: what is read back is
// the case's well-formed text, and laying it out and drawing it logs nothing.
TEST(TextField, TakesOnlyWellFormedUtf8AtEveryEntry) {
    Ref<Stage> stage = make<Stage>(300, 60);
    Ref<TextField> t = make<TextField>();
    // Only an input field takes typed text, and it has to be on the stage with the focus; the
    // "typed" step at the end of each round depends on this setup.
    t->set_type("input");
    t->set_width(290);
    stage->addChild(t.get());
    stage->set_focus(t.get());
    for (const auto& c : utf8cases::all()) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that each case starts with no messages; it must still be
        // alive when they are turned into failures at the end of the round.
        EngineLog log;
        // Measuring makes the field lay out its text and paint() draws it, which is when the
        // engine would complain about malformed bytes. Each entry route calls this before the next
        // one replaces the text.
        auto laidOut = [&](const char* how) {
            SCOPED_TRACE(how);
            EXPECT_GE(t->get_textWidth(), 0);
            EXPECT_GE(t->get_numLines(), 1);
            stage->paint(true);
            EXPECT_TRUE(CodePoints::isValid(t->get_text()));
            EXPECT_TRUE(CodePoints::isValid(t->get_htmlText()));
            EXPECT_TRUE(CodePoints::isValid(t->getLineText(0)));
        };
        t->set_text(c.bytes);
        EXPECT_EQ(t->get_text(), c.text);
        laidOut("set as text");

        // Starts from a field that already holds a character, so the check covers the bytes joined
        // to existing text. The "<" is plain text here, not markup.
        t->set_text("<");
        t->appendText(c.bytes);
        EXPECT_EQ(t->get_text(), "<" + c.text);
        laidOut("appended");

        t->set_text("[x]");
        t->setSelection(1, 2);
        t->replaceSelectedText(c.bytes);
        EXPECT_EQ(t->get_text(), "[" + c.text + "]");
        // The caret counts code points, not bytes: a case whose text is one three-byte character
        // puts it at 2, one for "[" and one for that character.
        EXPECT_EQ(t->get_caretIndex(), 1 + int(CodePoints::decode(c.text).size()));
        // Replaces the "[" only, so the case's text stands twice before the "]".
        t->replaceText(0, 1, c.bytes);
        EXPECT_EQ(t->get_text(), c.text + c.text + "]");
        laidOut("replaced");

        // The raw bytes go in as an attribute value and as content at once. A case must therefore
        // hold no quotes, "<" or "&", which would change the markup around it, and must leave a
        // character for the format to be read from.
        t->set_htmlText("<P><FONT FACE=\"" + c.bytes + "\"><B>" + c.bytes + "</B></FONT></P>");
        EXPECT_EQ(t->get_text(), c.text);
        EXPECT_EQ(t->getTextFormat(0, 1)->font.toString(), c.text);
        laidOut("set as HTML text");
        // An empty range inserts without removing anything, so the text doubles.
        t->insertXMLText(0, 0, c.bytes);
        EXPECT_EQ(t->get_text(), c.text + c.text);

        t->set_text("");
        stage->queueTextInput(c.bytes);
        stage->frame();
        EXPECT_EQ(t->get_text(), c.text);
        laidOut("typed");

        for (const auto& m : log.messages) ADD_FAILURE() << "logged: " << m;
    }
}

TEST(TextField, HtmlAttributeValuesAreDecodedOnceAndWrittenEscapedOnce) {
    Ref<TextField> t = make<TextField>();
    t->set_htmlText("<A HREF=\"http://x/?a=1&amp;b=2\">link</A>");
    EXPECT_EQ(t->getTextFormat(0, 1)->url.toString(), "http://x/?a=1&b=2");
    String first = t->get_htmlText();
    EXPECT_NE(first.find("<A HREF=\"http://x/?a=1&amp;b=2\" TARGET=\"\">link</A>"), String::npos) << first;
    // Escaping twice or decoding too little would add an "amp;" on each round, and decoding twice
    // would lose one. Comparing every round with the first output catches drift in either
    // direction.
    for (int round = 0; round < 3; ++round) {
        t->set_htmlText(t->get_htmlText());
        EXPECT_EQ(t->get_htmlText(), first);
    }
    EXPECT_EQ(t->getTextFormat(0, 1)->url.toString(), "http://x/?a=1&b=2");

    // A name inside another attribute's value is part of that value.
    t->set_htmlText("<FONT FACE=\"a COLOR=\" COLOR=\"#FF0000\">x</FONT>");
    EXPECT_EQ(t->getTextFormat(0, 1)->color.toInt(), 0xFF0000);
    EXPECT_EQ(t->getTextFormat(0, 1)->font.toString(), "a COLOR=");
    String html = t->get_htmlText();
    // SIZE was not in the markup: the default 12 is written out with the rest of the format.
    EXPECT_NE(html.find("<FONT FACE=\"a COLOR=\" SIZE=\"12\" COLOR=\"#FF0000\""), String::npos) << html;

    // Tokenized as HTML: quotes of either kind, bare values, ">" inside quotes, names in
    // any case, the first of two equal names.
    struct Read {
        const char* markup;
        const char* font;
        // Zero stands both for black and for no color given, since the default text is black.
        int color;
        const char* url;
    };
    // Each row holds the single character "x", so the format at 0 to 1 is the whole result. A lone
    // "&" that starts no entity stays as it is, and "&amp;amp;" is decoded one level, to "&amp;".
    const Read reads[] = {
        {"<font face='say \"hi\"' color=#00FF00>x</font>", "say \"hi\"", 0x00FF00, ""},
        {"<FONT FACE=\"a&amp;b &lt;c&gt; &quot;d&quot;\">x</FONT>", "a&b <c> \"d\"", 0, ""},
        {"<FONT FACE=\"a&b<c\" Color = \"#0000ff\">x</FONT>", "a&b<c", 0x0000FF, ""},
        {"<FONT DATA-X='>' FACE=\">y\">x</FONT>", ">y", 0, ""},
        {"<Font Face=\"first\" face=\"second\" COLOR=\"#010203\">x</Font>", "first", 0x010203, ""},
        {"<a href=u?a=1&amp;b=2 target=_blank>x</a>", "微软雅黑", 0, "u?a=1&b=2"},
        {"<FONT FACE=\"&amp;amp;\">x</FONT>", "&amp;", 0, ""},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.markup);
        t->set_htmlText(r.markup);
        EXPECT_EQ(t->get_text(), "x");
        Ref<TextFormat> f = t->getTextFormat(0, 1);
        EXPECT_EQ(f->font.toString(), r.font);
        EXPECT_EQ(f->color.toInt(), r.color);
        // A link that was never set may be null or empty; both count as the empty string in the
        // table.
        EXPECT_EQ(f->url.isNull() ? String() : f->url.toString(), r.url);
    }
}

// Whatever markup is set, what is read back reads back the same: set it, read it, set
// that, read it again.
TEST(TextField, WrittenHtmlIsAFixedPoint) {
    // No expected output is listed, because only stability is checked. That allows unclosed tags
    // and quotes, crossed B and I, unusable sizes and malformed bytes without fixing here how each
    // is read.
    const char* const markups[] = {
        "<P ALIGN=\"CENTER\"><FONT FACE=\"宋体\" SIZE=\"14\" COLOR=\"#FF0000\">红<B>粗</B></FONT></P><P>a &lt;b&gt;<BR>c</P>",
        "<p align='right'><font face='say \"hi\"' size=14 color=#00ff00>q</font></p>",
        "<FONT FACE=\"a&amp;b &lt;c&gt;\">x</FONT><FONT FACE=\"a&b<c\">y</FONT>",
        "<A HREF=\"u?a=1&amp;b=2\" TARGET=\"_blank\"><B>l</B></A>n<A HREF=\"u\">a</A><A HREF=\"u\" TARGET=\"\">b</A>",
        "<font unknown=\"1\" data-x='>' face=x>lower</font><UNKNOWN FOO=\"bar\">t</UNKNOWN>",
        "<FONT LETTERSPACING=\"0\" KERNING=\"0\">a</FONT>b<FONT SIZE=\"12\">c</FONT>",
        "<FONT SIZE=\"20\">x<BR><BR>y</FONT>",
        "<P><FONT SIZE=\"20\">x<BR></FONT></P>",
        "<P><FONT SIZE=\"20\">x</FONT></P><P><FONT SIZE=\"30\" COLOR=\"#00FF00\"></FONT></P>",
        "<P></P><P ALIGN=\"RIGHT\"></P><P></P>",
        "<P ALIGN='a\"b&amp;'>x</P>",
        "<FONT FACE=\"abc>x",
        "<FONT SIZE=\"abc\">x</FONT><FONT SIZE=\"1e99\">y</FONT><FONT SIZE=\"-3\">z</FONT>",
        "a < b & c > d &amp;amp; &#65; &unknown; &nbsp;",
        "<B>b<I>bi</B>i</I><U>u",
        "<FONT COLOR=\"#123456\"><P>inside</P></FONT>tail<BR>",
        "<FONT FACE=\"\xF5\x80\">\xC0\x80</FONT><A HREF=\"\xED\xA0\x80\">s</A>",
        "<FONT LETTERSPACING=\"0.30000000000000004\" SIZE=\"12.7\">p</FONT>",
    };
    for (bool condense : {false, true}) {
        for (const char* m : markups) {
            SCOPED_TRACE(std::string(m) + (condense ? " (condensed)" : ""));
            Ref<TextField> t = make<TextField>();
            // Set before the markup goes in and left on for the second pass, so the written HTML
            // must itself survive condensing.
            t->condenseWhite = condense;
            t->set_htmlText(m);
            String once = t->get_htmlText();
            String text = t->get_text();
            t->set_htmlText(once);
            EXPECT_EQ(t->get_htmlText(), once);
            EXPECT_EQ(t->get_text(), text);
            EXPECT_TRUE(CodePoints::isValid(once));
        }
    }
}

// A paragraph with no characters keeps the format written for it.
TEST(TextField, EmptyParagraphsKeepTheirFormatThroughHtmlText) {
    Ref<TextField> t = make<TextField>();
    // The characters are x 0, break 1, break 2, y 3, break 4, which makes four paragraphs: "x", an
    // empty one, "y" and an empty one. The format below is set over all five characters.
    t->set_text("x\r\ry\r");
    Ref<TextFormat> big = make<TextFormat>(Dynamic("宋体"), Dynamic(20), Dynamic(0x00FF00));
    big->align = Dynamic("center");
    t->setTextFormat(big.get(), 0, 5);
    String html = t->get_htmlText();
    t->set_htmlText(html);
    EXPECT_EQ(t->get_text(), "x\r\ry\r");
    EXPECT_EQ(t->get_htmlText(), html);
    for (int i : {2, 4}) {  // the empty middle paragraph, and the empty last one's break
        SCOPED_TRACE(i);
        Ref<TextFormat> f = t->getTextFormat(i, i + 1);
        EXPECT_EQ(f->size.toInt(), 20);
        EXPECT_EQ(f->color.toInt(), 0x00FF00);
        EXPECT_EQ(f->font.toString(), "宋体");
        EXPECT_EQ(f->align.toString(), "center");
    }
    // The empty paragraphs stand as tall as their format says.
    double small = make<TextField>()->getLineMetrics(0)->height;
    EXPECT_GT(t->getLineMetrics(1)->height, small + 4);
    // The last line has no character of its own, so its height can come only from the format kept
    // for the empty paragraph. Size 20 against the default 12 leaves ample room for the margin of
    // 4.
    EXPECT_GT(t->getLineMetrics(3)->height, small + 4);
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
    // Queued behind the text in the same frame, so order matters: typing gives "abc中" with the
    // caret at 4, then backspace gives "abc" with the caret at 3.
    stage->queueKeyDown(8);  // backspace
    stage->frame();
    EXPECT_EQ(t->get_text(), "abc");
    // One change for the typed string and one for the backspace; "c中" arrives as a single entry,
    // not as two characters.
    EXPECT_EQ(c->changes, 2);
    EXPECT_EQ(t->get_caretIndex(), 3);

    // Shift-left twice selects "bc"; cut, then paste at the start.
    stage->setModifiers({false, false, true});
    stage->queueKeyDown(37);
    stage->queueKeyDown(37);
    // Frames run before the modifiers change, so that keys are handled under the flags they were
    // queued with.
    stage->frame();
    EXPECT_EQ(t->get_selectionBeginIndex(), 1);
    EXPECT_EQ(t->get_selectionEndIndex(), 3);
    stage->setModifiers({true, false, false});
    stage->queueKeyDown(88);  // ctrl+X
    stage->frame();
    EXPECT_EQ(t->get_text(), "a");
    EXPECT_EQ(TextField::clipboardText(), "bc");
    // Ctrl must be off here, since with it Home is a different command, and on again for the
    // paste.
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
    // Refused characters do not use up maxChars: the letters drop out first, then 1, 2 and 3 fill
    // the limit and 4 is left out. Counting before filtering would give only "12".
    stage->queueTextInput("1a2b3c4");
    stage->frame();
    EXPECT_EQ(t->get_text(), "123");
    t->restrict = Dynamic("^a-z");
    // Zero means no limit. The "^" turns the set around, so lowercase letters are refused and "B9"
    // remains.
    t->maxChars = 0;
    t->set_text("");
    stage->queueTextInput("aB9c");
    stage->frame();
    EXPECT_EQ(t->get_text(), "B9");
}

TEST(TextField, DrawsIntoTheStage) {
    // The white background makes every dark pixel the field's own.
    Ref<Stage> stage = make<Stage>(220, 40, 0xFFFFFF);
    Ref<TextField> t = make<TextField>();
    t->set_width(210);
    t->set_height(24);
    t->set_border(true);
    t->set_text("更新完成！是否打开3D软件？");
    stage->addChild(t.get());
    stage->paint(true);
    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    // The result is not checked, as the directory may already exist; if it could not be made, the
    // assertion on saving the picture fails.
    mkdir(dir.c_str(), 0755);
    ASSERT_TRUE(DisplayRenderer::saveStagePng(stage.get(), dir + "/textfield.png"));
    int dark = 0;
    // The loops stay inside the 210 by 24 field and clear of its border, so only glyphs count as
    // dark. Rows are 220 pixels apart, the stage's width.
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 200; ++x) dark += (stage->pixels()[y * 220 + x] & 0xFF) < 100;
    EXPECT_GT(dark, 100);
    EXPECT_EQ(stage->pixels()[0] & 0xFFFFFF, 0u);  // the border's corner
}

namespace {

struct ScrollCounter : Object {
    int scrolls = 0;
    void onScroll(Event*) { ++scrolls; }
};

// A multi-line input field of ten short paragraphs, four lines high, focused on a stage.
Ref<TextField> linesField(Stage* stage) {
    Ref<TextField> t = make<TextField>();
    t->set_type("input");
    t->set_multiline(true);
    t->set_wordWrap(true);
    t->set_width(200);
    String s;
    // Breaks go only between paragraphs, ten paragraphs with nine breaks. Each has five characters
    // and, except for the last, a break, so line i starts at 6 * i.
    for (int i = 0; i < 10; ++i) s += String(i ? "\r" : "") + "第" + std::to_string(i) + "行文字";
    t->set_text(s);
    double lh = t->getLineMetrics(0)->height;
    // Taken from the measured line height so that four lines fit whatever font is found; the added
    // 4 is the gutter above and below.
    t->set_height(std::ceil(lh * 4) + 4);
    stage->addChild(t.get());
    stage->set_focus(t.get());
    return t;
}

}  // namespace

TEST(TextField, ScrollingIsAnnouncedOnlyWhenItChanges) {
    Ref<Stage> stage = make<Stage>(300, 200);
    Ref<TextField> t = linesField(stage.get());
    Ref<ScrollCounter> c = make<ScrollCounter>();
    t->addEventListener(Event::SCROLL, bindMethod(c.get(), &ScrollCounter::onScroll));
    // scrollV counts from 1, so with four of ten lines visible the last position is 10 - 4 + 1 =
    // 7. The counts below assume this, hence the assertion.
    ASSERT_EQ(t->get_maxScrollV(), 7);
    t->set_scrollV(3);
    EXPECT_EQ(c->scrolls, 1);
    // Setting the current value again is silent, so the two calls here add one event, not two.
    t->set_scrollV(3);
    t->set_scrollV(0);  // clamped to 1: a change
    EXPECT_EQ(c->scrolls, 2);
    t->set_scrollV(99);
    EXPECT_EQ(t->get_scrollV(), 7);
    EXPECT_EQ(c->scrolls, 3);
    // Text taken away pulls the scroll back, which is announced too.
    t->set_text("x");
    EXPECT_EQ(t->get_scrollV(), 1);
    EXPECT_EQ(c->scrolls, 4);
    // A long line scrolls sideways.
    t->set_wordWrap(false);
    // Thirty characters of 12 pixels are about 360 wide in a field of 200, which leaves enough
    // hidden text for a scroll of 30 not to be clamped.
    t->set_text("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    t->set_scrollH(30);
    EXPECT_EQ(t->get_scrollH(), 30);
    EXPECT_EQ(c->scrolls, 5);
}

TEST(TextField, CaretKeysMoveByLinesPagesAndLineEnds) {
    Ref<Stage> stage = make<Stage>(300, 200);
    Ref<TextField> t = linesField(stage.get());
    // Runs a frame for each key, so the caret and scroll have settled before the next one, and
    // clears the modifiers so they cannot leak into later keys.
    auto key = [&](int code, Stage::Modifiers m = {}) {
        stage->setModifiers(m);
        stage->queueKeyDown(code);
        stage->frame();
        stage->setModifiers({});
    };
    t->setSelection(2, 2);  // "第0|行"
    key(40);                // down
    EXPECT_EQ(t->get_caretIndex(), t->getLineOffset(1) + 2);
    key(40);
    key(40);
    key(40);  // line 4 is below the four visible lines: the field scrolls
    EXPECT_EQ(t->getLineIndexOfChar(t->get_caretIndex()), 4);
    EXPECT_EQ(t->get_scrollV(), 2);
    key(38);  // up
    EXPECT_EQ(t->get_caretIndex(), t->getLineOffset(3) + 2);
    key(35);  // end: before this line's break
    EXPECT_EQ(t->get_caretIndex(), t->getLineOffset(3) + t->getLineLength(3) - 1);
    key(36);  // home
    EXPECT_EQ(t->get_caretIndex(), t->getLineOffset(3));
    key(34);  // page down: four lines, and the scroll with it
    EXPECT_EQ(t->getLineIndexOfChar(t->get_caretIndex()), 7);
    EXPECT_EQ(t->get_scrollV(), 6);
    key(40, {false, false, true});  // shift+down extends the selection
    EXPECT_EQ(t->get_selectionBeginIndex(), t->getLineOffset(7));
    EXPECT_EQ(t->get_selectionEndIndex(), t->getLineOffset(8));
    key(33);  // page up
    EXPECT_EQ(t->getLineIndexOfChar(t->get_caretIndex()), 4);
    key(35, {true, false, false});  // ctrl+End: the text's end
    EXPECT_EQ(t->get_caretIndex(), t->get_length());
    EXPECT_EQ(t->get_scrollV(), t->get_maxScrollV());
    // The caret stood at the end of the text, which becomes the fixed end of the selection; the
    // view follows the moving end up to the first line.
    key(36, {true, false, true});  // ctrl+shift+Home selects back to the start
    EXPECT_EQ(t->get_selectionBeginIndex(), 0);
    EXPECT_EQ(t->get_selectionEndIndex(), t->get_length());
    EXPECT_EQ(t->get_scrollV(), 1);
    key(38);  // up on the first line stays
    EXPECT_EQ(t->get_caretIndex(), 0);
}

TEST(TextField, DraggingPastTheBottomEdgeScrollsAndSelects) {
    Ref<Stage> stage = make<Stage>(300, 200);
    Ref<TextField> t = linesField(stage.get());
    t->set_y(10);
    // With the field at y 10, this lands on its first line at the left edge, so the selection is
    // anchored at character 0.
    stage->queueMouseDown(1, 12);
    stage->queueMouseMove(10, 10 + t->get_height() + 5);
    stage->queueMouseMove(10, 10 + t->get_height() + 6);
    stage->queueMouseMove(10, 10 + t->get_height() + 7);
    stage->frame();
    EXPECT_EQ(t->get_scrollV(), 4);
    EXPECT_EQ(t->get_selectionBeginIndex(), 0);
    EXPECT_EQ(t->getLineIndexOfChar(t->get_selectionEndIndex()), 6);
    stage->queueMouseMove(10, 5);  // above the field: back up a line per move
    stage->frame();
    EXPECT_EQ(t->get_scrollV(), 3);
    // The release gets its own frame, so the later move finds the drag already ended.
    stage->queueMouseUp(10, 5);
    stage->frame();
    stage->queueMouseMove(10, 150);
    stage->frame();
    EXPECT_EQ(t->get_scrollV(), 3);  // no button, no drag
}

TEST(TextField, TextPutOnTheSystemClipboardPastesIntoAnInputField) {
    Ref<Stage> stage = make<Stage>(200, 100);
    Ref<TextField> t = make<TextField>();
    t->set_type("input");
    stage->addChild(t.get());
    stage->set_focus(t.get());
    // Set through System but read through TextField, which shows that both use the same clipboard.
    System::setClipboard("复制的 key");
    EXPECT_EQ(TextField::clipboardText(), "复制的 key");
    stage->setModifiers({true, false, false});
    stage->queueKeyDown(86);  // ctrl+V
    stage->frame();
    stage->setModifiers({});
    EXPECT_EQ(t->get_text(), "复制的 key");
    // Converted code reaches it by name.
    ClassRegistry::find("kit.system.System")->callStatic("setClipboard", {Dynamic("x")});
    EXPECT_EQ(TextField::clipboardText(), "x");
}
