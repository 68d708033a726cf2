// The skinned text controls under the vector theme, driven by events on the test stage:
// typing, selection, the clipboard, limits, the pending settings across skins, the prompt
// states, the text area's scroll policies and how often it lays a new text out.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "kit/events/TextEvent.h"
#include "kit/geom/Point.h"
#include "kit/text/TextField.h"
#include "runtime/Bind.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/EditableText.h"
#include "ui/components/Rect.h"
#include "ui/components/Scroller.h"
#include "ui/components/TextArea.h"
#include "ui/components/TextInput.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"
#include "ui/skins/vector/TextAreaSkin.h"
#include "ui/skins/vector/TextInputSkin.h"
#include "ui/text/Label.h"

namespace {

struct Counts : Object {
    int changes = 0, textChanged = 0;
    bool refuse = false;
    void onChange(Event*) { ++changes; }
    void onTextChanged(Event*) { ++textChanged; }
    void onTextInput(Event* e) {
        if (refuse) e->preventDefault();
    }
};

Ref<Counts> count(SkinnableTextBase* t) {
    auto c = make<Counts>();
    t->addEventListener(Event::CHANGE, bindMethod(c.get(), &Counts::onChange));
    t->addEventListener("textChanged", bindMethod(c.get(), &Counts::onTextChanged));
    t->addEventListener(TextEvent::TEXT_INPUT, bindMethod(c.get(), &Counts::onTextInput));
    return c;
}

void textInputFrame() {
    uiTestStage()->frame();
    settleLayout();
}

void textInputClick(double x, double y) {
    uiTestStage()->queueMouseDown(x, y);
    uiTestStage()->queueMouseUp(x, y);
    textInputFrame();
}

void textInputType(const String& s) {
    uiTestStage()->queueTextInput(s);
    textInputFrame();
}

void textInputKey(int code, Stage::Modifiers m = {}) {
    uiTestStage()->setModifiers(m);
    uiTestStage()->queueKeyDown(code);
    textInputFrame();
    uiTestStage()->setModifiers({});
}

template <class T>
Ref<T> textInputPlace(double x, double y, double w, double h) {
    auto t = make<T>();
    t->set_x(x);
    t->set_y(y);
    t->set_width(w);
    t->set_height(h);
    uiTestStage()->addChild(t.get());
    settleLayout();
    return t;
}

EditableText* element(SkinnableTextBase* t) { return dynamic_cast<EditableText*>(t->textDisplay.get()); }

}  // namespace

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(TextInputTest, TypingSelectingAndTheClipboardUnderTheTheme) {
    for (bool area : {false, true}) {
        clearUiTestStage();
        Ref<SkinnableTextBase> t;
        if (area) t = textInputPlace<TextArea>(10, 10, 200, 100);
        else t = textInputPlace<TextInput>(10, 10, 200, 22);
        ASSERT_TRUE(element(t.get())) << area;
        auto c = count(t.get());
        textInputClick(20, 20);
        ASSERT_EQ(uiTestStage()->get_focus(), element(t.get())->textField.get());
        textInputType("Hello ");
        textInputType("世界");
        EXPECT_EQ(t->get_text(), "Hello 世界");
        EXPECT_EQ(c->changes, 2);
        EXPECT_EQ(c->textChanged, 0);
        textInputKey(37, {false, false, true});
        textInputKey(37, {false, false, true});
        EXPECT_EQ(t->get_selectionBeginIndex(), 6);
        EXPECT_EQ(t->get_selectionEndIndex(), 8);
        textInputKey(67, {true, false, false});  // ctrl+C
        EXPECT_EQ(TextField::clipboardText(), "世界");
        textInputKey(88, {true, false, false});  // ctrl+X
        EXPECT_EQ(t->get_text(), "Hello ");
        textInputKey(36);
        textInputKey(86, {true, false, false});  // ctrl+V
        EXPECT_EQ(t->get_text(), "世界Hello ");
        // Enter breaks lines in the area only.
        textInputKey(13);
        EXPECT_EQ(t->get_text(), area ? "世界\rHello " : "世界Hello ");
        // A refused "textInput" inserts nothing.
        c->refuse = true;
        textInputType("x");
        EXPECT_EQ(t->get_text(), area ? "世界\rHello " : "世界Hello ");
        c->refuse = false;

        // A password shows stars only and copies nothing.
        t->set_text("");
        t->set_displayAsPassword(true);
        textInputFrame();
        TextField::setClipboardText("kept");
        textInputType("秘密");
        textInputKey(65, {true, false, false});
        textInputKey(67, {true, false, false});
        EXPECT_EQ(TextField::clipboardText(), "kept");
        EXPECT_EQ(t->get_text(), "秘密");
        t->set_displayAsPassword(false);

        // Limits in characters and allowed characters.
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
        };
        for (auto& k : cases) {
            t->set_text("");
            t->set_maxChars(k.maxChars);
            t->set_restrict(k.restrict ? Dynamic(k.restrict) : Dynamic());
            textInputFrame();
            textInputType(k.typed);
            EXPECT_EQ(t->get_text(), k.result) << k.typed;
        }
        EXPECT_EQ(c->textChanged, 5);  // one per set_text

        // Disabled, it takes nothing.
        t->set_restrict(Dynamic());
        t->set_maxChars(0);
        t->set_text("");
        t->set_enabled(false);
        textInputFrame();
        textInputType("a");
        EXPECT_EQ(t->get_text(), "");
    }
}

TEST_F(TextInputTest, SettingsWaitForTheElementAndSurviveASkinChange) {
    auto t = make<TextInput>();
    // Defaults without an element.
    EXPECT_EQ(t->get_text(), "");
    EXPECT_FALSE(t->get_displayAsPassword());
    EXPECT_TRUE(t->get_editable());
    EXPECT_TRUE(t->get_selectable());
    EXPECT_EQ(t->get_maxChars(), 0);
    EXPECT_TRUE(t->get_restrict().isNull());
    EXPECT_EQ(t->get_textColor(), 0u);
    EXPECT_EQ(t->get_selectionBeginIndex(), -1);
    EXPECT_EQ(t->get_selectionEndIndex(), -1);
    EXPECT_EQ(t->get_caretIndex(), 0);
    EXPECT_TRUE(std::isnan(t->getWidthInChars()));
    EXPECT_TRUE(std::isnan(t->getHeightInLines()));
    EXPECT_EQ(t->get_maxWidth(), 10000);
    EXPECT_TRUE(t->get_prompt().isNull());
    t->selectAll();  // no pending text: nothing
    EXPECT_EQ(t->get_selectionBeginIndex(), -1);

    t->set_text("一二三");
    EXPECT_EQ(t->get_selectionBeginIndex(), 0);
    EXPECT_EQ(t->get_selectionEndIndex(), 0);
    t->selectAll();  // the whole text in characters
    EXPECT_EQ(t->get_selectionEndIndex(), 3);
    t->set_widthInChars(20);
    uiTestStage()->addChild(t.get());
    settleLayout();
    ASSERT_TRUE(element(t.get()));
    EXPECT_EQ(element(t.get())->get_text(), "一二三");
    EXPECT_EQ(element(t.get())->get_widthInChars(), 20);
    EXPECT_FALSE(element(t.get())->get_multiline());
    EXPECT_TRUE(t->textDisplayProperties->getField("text").toBool());

    // Set with the element there, read back when it leaves, applied to the next one.
    t->set_maxChars(5);
    t->set_skinName(Dynamic(TextAreaSkin::staticClass()));
    settleLayout();
    EXPECT_EQ(element(t.get())->get_maxChars(), 5);
    EXPECT_EQ(t->get_text(), "一二三");
    t->set_skinName(Dynamic(Rect::staticClass()));  // no ISkin: the control makes its own element
    settleLayout();
    ASSERT_TRUE(element(t.get()));
    EXPECT_EQ(element(t.get())->get_maxChars(), 5);
    EXPECT_EQ(element(t.get())->get_widthInChars(), 20);  // pending, over the default 10
    EXPECT_FALSE(element(t.get())->get_clipAndEnableScrolling());
    // A property never set is not read back: the element's own value does not move.
    element(t.get())->set_displayAsPassword(true);
    t->set_skinName(Dynamic(TextInputSkin::staticClass()));
    settleLayout();
    EXPECT_FALSE(t->get_displayAsPassword());
    EXPECT_EQ(t->get_maxChars(), 5);

    // maxWidth belongs to the element, not to the control.
    t->set_maxWidth(80);
    EXPECT_EQ(element(t.get())->get_maxWidth(), 80);
    EXPECT_EQ(t->UIComponent::get_maxWidth(), 10000);
}

TEST_F(TextInputTest, PromptStatesAndFocus) {
    auto t = textInputPlace<TextInput>(10, 10, 120, 22);
    auto* skin = dynamic_cast<TextInputSkin*>(t->get_skin());
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->promptDisplay, nullptr);  // never shown, never made
    t->set_prompt(Dynamic("请输入"));
    textInputFrame();
    EXPECT_EQ(skin->get_currentState(), "normalWithPrompt");
    ASSERT_TRUE(skin->promptDisplay);
    EXPECT_EQ(skin->promptDisplay->get_text(), "请输入");
    EXPECT_EQ(t->promptDisplay.get(), skin->promptDisplay.get());
    Label* made = skin->promptDisplay.get();
    t->set_enabled(false);
    textInputFrame();
    EXPECT_EQ(skin->get_currentState(), "disabledWithPrompt");
    EXPECT_EQ(skin->get_alpha(), 0.5);
    t->set_enabled(true);
    textInputFrame();
    // Focus on the control moves to the element; the prompt goes.
    uiTestStage()->set_focus(t.get());
    textInputFrame();
    EXPECT_EQ(uiTestStage()->get_focus(), element(t.get())->textField.get());
    EXPECT_EQ(skin->get_currentState(), "normal");
    EXPECT_FALSE(skin->contains(made));
    uiTestStage()->set_focus(nullptr);
    textInputFrame();
    EXPECT_EQ(skin->get_currentState(), "normalWithPrompt");
    EXPECT_EQ(skin->promptDisplay.get(), made);  // the same label again
    t->set_text("x");
    textInputFrame();
    EXPECT_EQ(skin->get_currentState(), "normal");
    t->set_text("");
    t->set_prompt(Dynamic(""));
    textInputFrame();
    EXPECT_EQ(skin->get_currentState(), "normal");
}

TEST_F(TextInputTest, TextAreaScrollsItsTextAndKeepsAPolicyForALaterScroller) {
    auto a = make<TextArea>();
    a->set_skinName(Dynamic(TextInputSkin::staticClass()));  // no scroller part
    a->set_verticalScrollPolicy("off");
    a->set_width(150);
    a->set_height(80);
    uiTestStage()->addChild(a.get());
    settleLayout();
    EXPECT_EQ(a->scroller, nullptr);
    a->set_skinName(Dynamic(TextAreaSkin::staticClass()));
    settleLayout();
    auto* s = dynamic_cast<Scroller*>(a->scroller.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_verticalScrollPolicy(), "off");
    EXPECT_TRUE(element(a.get())->get_multiline());
    EXPECT_TRUE(element(a.get())->get_clipAndEnableScrolling());

    // Typing past the last visible line scrolls the text; its position follows.
    textInputClick(10, 10);
    for (int i = 0; i < 12; ++i) textInputType(String("行") + std::to_string(i) + "\r");
    EditableText* e = element(a.get());
    EXPECT_EQ(e->textField->get_scrollV(), e->textField->get_maxScrollV());
    EXPECT_GT(e->textField->get_scrollV(), 1);
    EXPECT_EQ(e->get_verticalScrollPosition(), e->getVerticalPosByScrollV(e->textField->get_scrollV()));
    // Up moves by lines and the field follows the caret back.
    for (int i = 0; i < 12; ++i) textInputKey(38);
    EXPECT_EQ(e->textField->get_scrollV(), 1);
    EXPECT_EQ(e->get_verticalScrollPosition(), 0);
}

// A new text is laid out once at the width it ends up shown at: a long one beside the bar
// it brings in, a short one at the full width, whichever policy and text came before.
TEST_F(TextInputTest, TextAreaLaysANewTextOutOnceAtTheWidthItIsShownAt) {
    String longText;
    for (int i = 0; i < 300; ++i) longText += "第" + std::to_string(i) + "段：更新程序正在下载文件，请稍候。Latin words wrap too.\n";
    const String shortText = "两行以内的短文字。\nShort.";
    const struct {
        const char* name;
        const char* policy;
        const char* before;  // the text the area showed first
        bool longOne;
        bool bar;
    } cases[] = {
        {"long into an empty area", "auto", "", true, true},
        {"short into an empty area", "auto", "", false, false},
        {"long after short", "auto", "短", true, true},
        {"short after long", "auto", nullptr, false, false},
        {"long with the bar always on", "on", "", true, true},
        {"long with the bar off", "off", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearUiTestStage();
        auto a = textInputPlace<TextArea>(10, 10, 300, 200);
        a->set_verticalScrollPolicy(c.policy);
        a->set_text(c.before ? String(c.before) : longText);
        settleLayout();
        EditableText* e = element(a.get());
        auto* s = dynamic_cast<Scroller*>(a->scroller.get());
        ASSERT_TRUE(e && s && s->verticalScrollBar);
        TextLayout& layout = e->textField->layout();
        uint64_t before = layout.paragraphLayouts();

        const String& text = c.longOne ? longText : shortText;
        a->set_text(text);
        paintUiStage();
        EXPECT_EQ(s->verticalScrollBar->get_visible(), c.bar);
        // The field as wide as the viewport the scroller settled on, and laid out for it.
        EXPECT_EQ(e->textField->get_width(), e->get_width());
        double full = 300 - 2 * s->get_minViewportInset();
        if (c.bar) EXPECT_LT(e->get_width(), full);
        else EXPECT_EQ(e->get_width(), full);
        TextLayout fresh;
        fresh.setWidth(e->textField->get_width());
        fresh.setWordWrap(true);
        fresh.replace(0, 0, layout.chars(), Ref<TextFormat>(layout.formatAt(0)));
        EXPECT_EQ(layout.numLines(), fresh.numLines());
        EXPECT_EQ(layout.textHeight(), fresh.textHeight());
        // Each paragraph once; a short text may go once more, at the full width.
        uint64_t paragraphs = uint64_t(std::count(text.begin(), text.end(), '\n')) + 1;
        uint64_t layouts = layout.paragraphLayouts() - before;
        if (c.longOne) EXPECT_EQ(layouts, paragraphs);
        else EXPECT_LE(layouts, 2 * paragraphs);
        if (c.longOne && c.bar) {
            // The text stops short of the bar, and the bar's column holds no text.
            String path = savePicture(uiTestStage(), String("textarea-new-text-") + c.policy);
            double barX = s->verticalScrollBar->get_x();
            EXPECT_LE(e->get_x() + e->textField->get_width(), barX) << path;
            double right = 0;
            for (const auto& l : layout.lines()) right = std::max(right, l.x + l.width);
            EXPECT_LE(right, e->textField->get_width()) << path;
            // Painted: ink left of where the lines end, background from there to the bar.
            Ref<Point> origin = e->localToGlobal(make<Point>(0, 0).get());
            Ref<Point> bar = s->verticalScrollBar->localToGlobal(make<Point>(0, 0).get());
            int inkLeft = 0, inkRight = 0;
            for (int y = int(origin->y) + 2; y < int(origin->y + e->get_height()) - 2; ++y)
                for (int x = int(origin->x); x < int(bar->x); ++x)
                    if (!near(pixelAt(uiTestStage(), x, y), rgb(0xFFFFFF), 40)) ++(x < origin->x + right + 1 ? inkLeft : inkRight);
            EXPECT_GT(inkLeft, 500) << path;
            EXPECT_EQ(inkRight, 0) << path;
        }
    }
}
