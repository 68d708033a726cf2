#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <functional>
#include "ui/UiTestStage.h"
#include "kit/events/TextEvent.h"
#include "runtime/Bind.h"
#include "ui/components/EditableText.h"
#include "ui/core/NavigationUnit.h"
#include "ui/events/PropertyChangeEvent.h"

namespace {

// Counts what an editable text dispatches and can refuse typed text.
struct Listener : Object {
    int changes = 0, textInputs = 0;
    bool refuse = false;
    std::vector<String> props;
    String lastTyped;
    void onChange(Event*) { ++changes; }
    void onTextInput(Event* e) {
        ++textInputs;
        lastTyped = static_cast<TextEvent*>(e)->text;
        if (refuse) e->preventDefault();
    }
    void onProp(Event* e) { props.push_back(static_cast<PropertyChangeEvent*>(e)->property.toString()); }
};

Ref<Listener> listenTo(EditableText* t) {
    auto l = make<Listener>();
    t->addEventListener(Event::CHANGE, bindMethod(l.get(), &Listener::onChange));
    t->addEventListener(TextEvent::TEXT_INPUT, bindMethod(l.get(), &Listener::onTextInput));
    t->addEventListener("propertyChange", bindMethod(l.get(), &Listener::onProp));
    return l;
}

// An editable text on the test stage at (x, y), sized w x h (NaN: measured).
Ref<EditableText> place(double x, double y, double w = NAN, double h = NAN) {
    auto t = make<EditableText>();
    t->set_x(x);
    t->set_y(y);
    if (!std::isnan(w)) t->set_width(w);
    if (!std::isnan(h)) t->set_height(h);
    uiTestStage()->addChild(t.get());
    settleLayout();
    return t;
}

void frame() {
    uiTestStage()->frame();
    settleLayout();
}

// A click at a stage point, which focuses the field under it.
void click(double x, double y) {
    uiTestStage()->queueMouseDown(x, y);
    uiTestStage()->queueMouseUp(x, y);
    frame();
}

void type(const String& s) {
    uiTestStage()->queueTextInput(s);
    frame();
}

void key(int code, Stage::Modifiers m = {}) {
    uiTestStage()->setModifiers(m);
    uiTestStage()->queueKeyDown(code);
    frame();
    uiTestStage()->setModifiers({});
}

double lineHeight(EditableText* t) { return t->textField->getLineMetrics(0)->height; }

}  // namespace

class EditableTextTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(EditableTextTest, DefaultsAndSizesFromCharactersAndLines) {
    auto t = place(0, 0);
    EXPECT_TRUE(t->get_multiline());
    EXPECT_TRUE(t->get_editable());
    EXPECT_TRUE(t->get_selectable());
    EXPECT_FALSE(t->get_displayAsPassword());
    EXPECT_TRUE(t->get_restrict().isNull());
    EXPECT_EQ(t->textField->get_type(), "input");
    EXPECT_TRUE(t->textField->get_wordWrap());
    EXPECT_EQ(t->get_measuredWidth(), 160);
    EXPECT_EQ(t->get_measuredHeight(), 44);
    t->set_multiline(false);
    t->validateNow();
    EXPECT_FALSE(t->textField->get_multiline());
    EXPECT_EQ(t->get_measuredHeight(), t->textField->get_textHeight());

    // Characters: size x whole characters + 5; counts never wrap around.
    struct {
        double chars;
        double width;
    } widths[] = {{10, 125}, {10.9, 125}, {0, 5}, {-3, 5}, {NAN, 160}, {-INFINITY, 5}};
    for (auto& c : widths) {
        t->set_widthInChars(c.chars);
        t->validateNow();
        EXPECT_EQ(t->get_measuredWidth(), c.width) << c.chars;
    }
    for (double huge : {1e12, double(INFINITY)}) {
        t->set_widthInChars(huge);
        t->validateNow();
        EXPECT_EQ(t->defaultWidth, 12.0 * 2147483647 + 5) << huge;
    }
    t->set_widthInChars(10);
    t->set_size(20);  // the size recomputes the width at the next properties pass
    t->validateNow();
    EXPECT_EQ(t->get_measuredWidth(), 205);

    // Lines, measured on "M" while the field is empty; the field stays empty.
    t->set_size(12);
    t->set_multiline(true);
    t->set_heightInLines(3);
    t->validateNow();
    t->textField->set_DOLLAR_text("M");
    double lh = lineHeight(t.get());
    t->textField->set_DOLLAR_text("");
    EXPECT_NEAR(t->get_measuredHeight(), 3 * lh + 4, 1e-9);
    EXPECT_EQ(t->textField->get_text(), "");
    EXPECT_EQ(t->get_text(), "");
    for (double bad : {-2.0, -1e12}) {
        t->set_heightInLines(bad);
        t->validateNow();
        EXPECT_EQ(t->get_measuredHeight(), 4) << bad;
    }
    t->set_heightInLines(NAN);
    t->validateNow();
    EXPECT_EQ(t->get_measuredHeight(), 44);
    // The leading changes the line height and so the height, not the width.
    t->set_heightInLines(2);
    t->validateNow();
    double before = t->get_measuredHeight();
    t->set_widthInChars(4);
    t->validateNow();
    t->set_leading(12);
    t->validateNow();
    EXPECT_GT(t->get_measuredHeight(), before);
    EXPECT_EQ(t->get_measuredWidth(), 53);

    // With a limit the width never passes the text's.
    t->set_maxChars(20);
    t->set_text("ab");
    t->validateNow();
    EXPECT_EQ(t->get_measuredWidth(), t->textField->get_textWidth());
}

TEST_F(EditableTextTest, TypingThroughTheStage) {
    auto t = place(10, 10, 200, 60);
    auto l = listenTo(t.get());
    click(20, 20);
    ASSERT_EQ(uiTestStage()->get_focus(), t->textField.get());
    type("Hello ");
    type("世界");
    EXPECT_EQ(t->get_text(), "Hello 世界");
    EXPECT_EQ(l->changes, 2);
    EXPECT_EQ(l->textInputs, 2);
    EXPECT_EQ(l->lastTyped, "世界");
    key(37, {false, false, true});
    key(37, {false, false, true});
    EXPECT_EQ(t->get_selectionBeginIndex(), 6);
    EXPECT_EQ(t->get_selectionEndIndex(), 8);
    EXPECT_EQ(t->get_caretIndex(), 6);

    // A refused "textInput" keeps the text out; the field's own events stay inside.
    l->refuse = true;
    type("x");
    EXPECT_EQ(t->get_text(), "Hello 世界");
    EXPECT_EQ(l->changes, 2);
    l->refuse = false;

    // Enter breaks the line only while multi-line.
    t->setSelection(5, 5);
    key(13);
    EXPECT_EQ(t->get_text(), "Hello\r 世界");
    t->set_multiline(false);
    frame();
    key(13);
    EXPECT_EQ(t->get_text(), "Hello\r 世界");

    // Limits in code points and allowed characters.
    struct {
        int maxChars;
        const char* restrict;
        const char* typed;
        const char* result;
    } cases[] = {
        {5, nullptr, "中文输入法测试", "中文输入法"},
        {0, "0-9", "a1b2", "12"},
        {0, "^0-9", "a1b2", "ab"},
        {0, "一-龥", "ab中文", "中文"},
        {0, "z-a", "abz", ""},
        {-1, nullptr, "abc", "abc"},
    };
    for (auto& c : cases) {
        t->set_text("");
        t->set_maxChars(c.maxChars);
        t->set_restrict(c.restrict ? Dynamic(c.restrict) : Dynamic());
        frame();
        type(c.typed);
        EXPECT_EQ(t->get_text(), c.result) << c.typed;
    }
}

// Typing leaves the text to be read from the field when wanted; whatever is done next sees
// the typed text, and an HTML text set after it still reads as no plain text.
TEST_F(EditableTextTest, WhatIsDoneAfterTypingSeesTheTypedText) {
    const struct {
        const char* name;
        std::function<void(EditableText*)> then;
        const char* text;  // get_text() afterwards
        int caret;         // -1: not checked
        int changes;       // "change" events from typing and after it
    } cases[] = {
        {"read", [](EditableText*) {}, "ab中", 3, 2},
        {"read by name", [](EditableText* t) { EXPECT_EQ(Dynamic(t).get("text").toString(), "ab中"); }, "ab中", 3, 2},
        // The same text again is no change: the selection stays as it was.
        {"set to what was typed",
         [](EditableText* t) {
             t->setSelection(1, 3);
             t->set_text("ab中");
             EXPECT_EQ(t->get_selectionBeginIndex(), 1);
         },
         "ab中", 3, 2},
        {"set to another text", [](EditableText* t) { t->set_text("xy"); }, "xy", -1, 2},
        {"HTML text set", [](EditableText* t) { t->set_htmlText("<b>粗</b>"); }, "", -1, 2},
        {"typed on", [](EditableText*) { type("c"); }, "ab中c", 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearUiTestStage();
        auto t = place(10, 10, 200, 60);
        auto l = listenTo(t.get());
        click(20, 20);
        type("ab");
        type("中");
        c.then(t.get());
        frame();
        EXPECT_EQ(t->get_text(), c.text);
        if (c.caret >= 0) {
            EXPECT_EQ(t->get_caretIndex(), c.caret);
        }
        EXPECT_EQ(l->changes, c.changes);
    }
}

TEST_F(EditableTextTest, DisabledTakesNothingAndEditableComesBack) {
    auto t = place(10, 10, 200, 60);
    click(20, 20);
    t->set_enabled(false);
    frame();
    type("a");
    EXPECT_EQ(t->get_text(), "");
    EXPECT_TRUE(t->get_editable());  // the value to restore
    EXPECT_EQ(t->textField->get_type(), "dynamic");
    t->set_enabled(true);
    frame();
    EXPECT_EQ(t->textField->get_type(), "input");
    type("b");
    EXPECT_EQ(t->get_text(), "b");

    // Not editable, disabled, enabled, editable again, disabled: no typing while disabled.
    t->set_editable(false);
    t->set_enabled(false);
    t->set_enabled(true);
    t->set_editable(true);
    frame();
    EXPECT_EQ(t->textField->get_type(), "input");
    t->set_enabled(false);
    frame();
    EXPECT_EQ(t->textField->get_type(), "dynamic");
    type("c");
    EXPECT_EQ(t->get_text(), "b");

    // False set while disabled is kept for enabling.
    t->set_editable(false);
    EXPECT_FALSE(t->get_editable());
    t->set_enabled(true);
    frame();
    EXPECT_FALSE(t->get_editable());
    EXPECT_EQ(t->textField->get_type(), "dynamic");
    type("d");
    EXPECT_EQ(t->get_text(), "b");
}

TEST_F(EditableTextTest, ViewportPositionsAndDeltas) {
    auto t = place(0, 0, 100, 60);
    auto l = listenTo(t.get());
    String text;
    for (int i = 0; i < 12; ++i) text += String(i ? "\r" : "") + "第" + std::to_string(i) + "行";
    t->set_text(text);
    frame();

    // Without clipping the positions are only stored.
    t->set_horizontalScrollPosition(10.4);
    EXPECT_EQ(t->get_horizontalScrollPosition(), 10);
    EXPECT_TRUE(l->props.empty());
    t->set_horizontalScrollPosition(0);

    t->set_clipAndEnableScrolling(true);
    frame();
    double lh = lineHeight(t.get());
    int maxV = t->textField->get_maxScrollV();
    ASSERT_GT(maxV, 3);
    EXPECT_EQ(t->get_contentWidth(), t->textField->get_textWidth());
    EXPECT_NEAR(t->get_contentHeight(), t->textField->get_textHeight() + std::fmod(60 - 4, lh), 1e-9);
    l->props.clear();
    t->set_verticalScrollPosition(10.4);
    t->set_verticalScrollPosition(10.4);  // the same once rounded: nothing
    t->set_verticalScrollPosition(10);
    EXPECT_EQ(l->props, std::vector<String>{"verticalScrollPosition"});
    EXPECT_EQ(t->get_verticalScrollPosition(), 10);

    int down = NavigationUnit::get_DOWN(), up = NavigationUnit::get_UP();
    t->set_verticalScrollPosition(0);
    EXPECT_EQ(t->getVerticalScrollPositionDelta(up), 0);
    EXPECT_EQ(t->getVerticalScrollPositionDelta(down), int(lh + 2));
    EXPECT_EQ(t->getVerticalScrollPositionDelta(NavigationUnit::get_PAGE_DOWN()), 60);
    EXPECT_EQ(t->getVerticalScrollPositionDelta(NavigationUnit::get_END()), t->get_contentHeight() - 60);
    // The last position shows the last line; DOWN there is 0.
    t->set_verticalScrollPosition(t->get_contentHeight() - 60);
    EXPECT_EQ(t->textField->get_scrollV(), maxV);
    EXPECT_EQ(t->getVerticalScrollPositionDelta(down), 0);
    EXPECT_EQ(t->getVerticalScrollPositionDelta(NavigationUnit::get_HOME()), -t->get_verticalScrollPosition());
    t->set_verticalScrollPosition(t->getVerticalPosByScrollV(3));
    EXPECT_EQ(t->textField->get_scrollV(), 3);

    EXPECT_EQ(t->getHorizontalScrollPositionDelta(NavigationUnit::get_LEFT()), 0);
    EXPECT_EQ(t->getHorizontalScrollPositionDelta(NavigationUnit::get_HOME()), 0);
    EXPECT_EQ(t->getHorizontalScrollPositionDelta(12345), 0);

    // Clipping off puts the field back at the top and keeps the positions; on again restores them.
    double kept = t->get_verticalScrollPosition();
    t->set_clipAndEnableScrolling(false);
    EXPECT_EQ(t->textField->get_scrollV(), 1);
    EXPECT_EQ(t->textField->get_scrollH(), 0);
    EXPECT_EQ(t->get_verticalScrollPosition(), kept);
    t->set_clipAndEnableScrolling(true);
    EXPECT_EQ(t->textField->get_scrollV(), 3);

    // Typing past the last visible line scrolls the field and the position follows.
    click(5, 5);
    key(35, {true, false, false});
    l->props.clear();
    type("\r新\r行");
    EXPECT_EQ(t->textField->get_scrollV(), t->textField->get_maxScrollV());
    EXPECT_EQ(t->get_verticalScrollPosition(), t->get_contentHeight() - 60);
    EXPECT_NE(std::find(l->props.begin(), l->props.end(), "verticalScrollPosition"), l->props.end());
}

// A megabyte of Chinese paragraphs: each keystroke lays out its own paragraph only.
TEST_F(EditableTextTest, TypingIntoAMegabyteOfText) {
    String para;
    for (int k = 0; k < 6; ++k) para += "中文段落内容，用来测试大文本的编辑。Latin words. ";
    String text;
    while (text.size() < (1u << 20)) text += para + "\r";
    auto t = place(0, 0, 400, 300);
    t->set_clipAndEnableScrolling(true);
    t->set_text(text);
    frame();
    int length = t->textField->get_length();
    ASSERT_GT(t->textField->get_numLines(), 5000);
    click(10, 10);
    key(35, {true, false, false});  // ctrl+End
    EXPECT_EQ(t->textField->get_scrollV(), t->textField->get_maxScrollV());
    uint64_t before = t->textField->layout().paragraphLayouts();
    auto start = std::chrono::steady_clock::now();
    const char* keys[] = {"打", "字", "a", "\r", "b"};
    for (const char* k : keys) type(k);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(t->textField->get_length(), length + 5);
    EXPECT_EQ(t->get_text().substr(t->get_text().size() - 9), "打字a\rb");
    // The paragraph typed into (and the one Enter starts), not the text.
    EXPECT_LE(t->textField->layout().paragraphLayouts() - before, 12u);
    EXPECT_EQ(t->textField->get_scrollV(), t->textField->get_maxScrollV());
    RecordProperty("msForFiveKeys", int(ms));
}
