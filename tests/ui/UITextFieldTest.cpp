/*
 * Checks the UI text field that sits on top of the kit's own: which operations announce changes,
 * how leading and gutters alter reported sizes, translation, select-all on a double press, and
 * access by name. The public operations send change events, while those with DOLLAR in their names
 * do the same work silently, so tests use them to prepare a field. The translator and the
 * first-field flag are static and shared by all fields, so the order of creation matters in those
 * tests.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "UiTestStage.h"
#include "kit/utils/KitClock.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/ITranslator.h"
#include "ui/core/Injector.h"
#include "ui/text/UITextField.h"

namespace {
// The order fixes the meaning of each position in the counts, so the expected rows in the tests
// depend on it.
const char* const kEvents[] = {"textChanged", "widthChanged", "heightChanged", "textFormatChanged"};

// Counts each of the four change events while action runs.
std::vector<int> countChanges(UITextField* f, const std::function<void()>& action) {
    std::vector<int> counts(4, 0);
    std::vector<Ref<Function>> listeners;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop variable changes; the counts are
        // captured by reference and outlive the listeners' registration.
        listeners.push_back(closure([&counts, i](const DynArgs&) {
            ++counts[size_t(i)];
            return Dynamic();
        }));
        f->addEventListener(kEvents[i], listeners.back());
    }
    action();
    for (int i = 0; i < 4; ++i) f->removeEventListener(kEvents[i], listeners[size_t(i)]);
    return counts;
}

class Upper : public Object, public ITranslator {
public:
    // The brackets make each translation visible: a text translated twice would read "<<hi>>".
    String translate(const String& text) override { return "<" + text + ">"; }
};
}  // namespace

class UITextFieldTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(UITextFieldTest, PublicOperationsAnnounceAndRawOnesDoNot) {
    struct Case {
        const char* name;
        std::function<void(UITextField*)> action;
        std::vector<int> expected;  // textChanged, widthChanged, heightChanged, textFormatChanged
    };
    Ref<TextFormat> red = make<TextFormat>();
    red->color = Dynamic(0xFF0000);
    // An empty append announces a change, whereas set_text() compares first and stays silent for
    // "abc". A NaN width counts as new because NaN equals nothing, not even itself.
    const std::vector<Case> cases = {
        {"set_text new", [](UITextField* f) { f->set_text("xyz"); }, {1, 0, 0, 0}},
        {"set_text same", [](UITextField* f) { f->set_text("abc"); }, {0, 0, 0, 0}},
        {"set_text empty", [](UITextField* f) { f->set_text(""); }, {1, 0, 0, 0}},
        {"set_htmlText", [](UITextField* f) { f->set_htmlText("<b>x</b>"); }, {1, 0, 0, 0}},
        {"appendText empty", [](UITextField* f) { f->appendText(""); }, {1, 0, 0, 0}},
        {"replaceText", [](UITextField* f) { f->replaceText(0, 1, "z"); }, {1, 0, 0, 0}},
        {"replaceSelectedText", [](UITextField* f) { f->replaceSelectedText("q"); }, {1, 0, 0, 0}},
        {"insertXMLText", [](UITextField* f) { f->insertXMLText(0, 0, "<i>w</i>"); }, {1, 0, 0, 0}},
        {"setTextFormat", [red](UITextField* f) { f->setTextFormat(red.get()); }, {0, 0, 0, 1}},
        {"set_width same", [](UITextField* f) { f->set_width(f->TextField::get_width()); }, {0, 0, 0, 0}},
        {"set_width new", [](UITextField* f) { f->set_width(150); }, {0, 1, 0, 0}},
        {"set_width NaN", [](UITextField* f) { f->set_width(NAN); }, {0, 1, 0, 0}},
        {"set_height new", [](UITextField* f) { f->set_height(40); }, {0, 0, 1, 0}},
        {"raw text", [](UITextField* f) { f->set_DOLLAR_text("other"); }, {0, 0, 0, 0}},
        {"raw html", [](UITextField* f) { f->set_DOLLAR_htmlText("<b>o</b>"); }, {0, 0, 0, 0}},
        {"raw width", [](UITextField* f) { f->set_DOLLAR_width(33); }, {0, 0, 0, 0}},
        {"raw height", [](UITextField* f) { f->set_DOLLAR_height(33); }, {0, 0, 0, 0}},
        {"raw format", [red](UITextField* f) { f->DOLLAR_setTextFormat(red.get()); }, {0, 0, 0, 0}},
        {"raw edits", [](UITextField* f) {
             f->DOLLAR_appendText("1");
             f->DOLLAR_replaceText(0, 1, "2");
             f->DOLLAR_replaceSelectedText("3");
             f->DOLLAR_insertXMLText(0, 0, "4");
         }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto f = make<UITextField>();
        // Each case gets a fresh field holding "abc", filled by the raw append before the
        // listeners are attached.
        f->DOLLAR_appendText("abc");
        EXPECT_EQ(countChanges(f.get(), [&] { c.action(f.get()); }), c.expected) << c.name;
    }
}

TEST_F(UITextFieldTest, UserEditingGoesThroughTheKitSilently) {
    auto f = make<UITextField>();
    // The field has to be of the input type to take typed text.
    f->set_type("input");
    f->DOLLAR_appendText("ab");
    auto counts = countChanges(f.get(), [&] { f->nativeTextInput("c"); });
    EXPECT_EQ(f->get_text(), "abc");
    EXPECT_EQ(counts[0], 0);
}

TEST_F(UITextFieldTest, LeadingStaysOutOfReportedHeightsAndGuttersWidenMeasures) {
    auto f = make<UITextField>();
    f->leading = 2;
    f->set_DOLLAR_text("Measure me");
    // The kit is given 20 + 2 = 22, and the getter takes the leading off again to report 20.
    auto first = countChanges(f.get(), [&] { f->set_height(20); });
    EXPECT_EQ(first[2], 1);
    EXPECT_EQ(f->TextField::get_height(), 22);
    EXPECT_EQ(f->get_height(), 20);
    // The comparison uses the reported 20 and not the kit's 22, otherwise writing the same height
    // would count as a change each time.
    EXPECT_EQ(countChanges(f.get(), [&] { f->set_height(20); })[2], 0);
    // Text height gains the leading of 2, and text width gains a fixed 5.
    EXPECT_DOUBLE_EQ(f->get_textHeight(), f->TextField::get_textHeight() + 2);
    EXPECT_DOUBLE_EQ(f->get_textWidth(), f->TextField::get_textWidth() + 5);
    // A height written reads back whatever the leading is when it is read.
    f->set_DOLLAR_height(30);
    EXPECT_EQ(f->TextField::get_height(), 32);
    EXPECT_EQ(f->get_height(), 30);
}

TEST_F(UITextFieldTest, RawAppendCountsCharactersNotBytes) {
    auto f = make<UITextField>();
    // These three characters take nine bytes in UTF-8, so an end position counted in bytes would
    // lie past the end of the text.
    f->set_DOLLAR_text("中文字");
    f->DOLLAR_appendText("x");
    EXPECT_EQ(f->get_text(), "中文字x");
}

TEST_F(UITextFieldTest, TranslatorShowsTranslationAndReturnsTheValue) {
    auto f = make<UITextField>();
    // The translator is set after the field was made, so the field must look it up when text is
    // assigned and not at construction.
    UITextField::translator = make<Upper>();
    auto counts = countChanges(f.get(), [&] {
        f->set_text("hi");
        f->set_text("hi");  // the shown text is the translation, so this is a change again
    });
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(f->get_text(), "<hi>");
    f->set_htmlText("<b>raw</b>");
    EXPECT_EQ(f->get_text(), "raw");  // HTML text is never translated
    Ref<Object> viaName = f;
    // The raw setter returns its argument, and "plain" stays without brackets although the
    // translator is still set.
    EXPECT_EQ(viaName->callMethod("set_DOLLAR_text", {Dynamic("plain")}).asString(), "plain");
    EXPECT_EQ(f->get_text(), "plain");
}

TEST_F(UITextFieldTest, OnlyTheFirstFieldAsksTheInjector) {
    auto mapped = make<Upper>();
    // The mapping has to exist before the first field is made, because the constructor is what
    // asks for it.
    Injector::mapValue(Dynamic(ITranslator::staticClass()), Dynamic(mapped));
    auto first = make<UITextField>();
    EXPECT_EQ(UITextField::translator.get(), mapped.get());
    EXPECT_FALSE(UITextField::isFirstTextFiled);
    // A different translator is mapped now, so a second lookup would show up as a changed pointer.
    Injector::mapValue(Dynamic(ITranslator::staticClass()), Dynamic(make<Upper>()));
    auto second = make<UITextField>();
    EXPECT_EQ(UITextField::translator.get(), mapped.get());
    // The mapping is emptied because the injector is shared beyond this test.
    Injector::mapValue(Dynamic(ITranslator::staticClass()), Dynamic());
}

TEST_F(UITextFieldTest, TwoPressesWithin500msSelectAll) {
    struct Case {
        double gapMs;
        bool selectsAll;
    };
    KitClock::useManual(1000);
    // The two gaps lie on either side of 500 ms: 300 falls inside the window and 600 outside.
    for (Case c : {Case{300, true}, Case{600, false}}) {
        Stage* stage = uiTestStage();
        auto f = make<UITextField>();
        f->set_x(10);
        f->set_y(10);
        f->set_DOLLAR_width(200);
        f->set_DOLLAR_height(30);
        f->set_DOLLAR_text("hello world");
        stage->addChild(f.get());
        // The point (20, 20) lies inside the field, which spans 10 to 210 by 10 to 40.
        auto press = [&] {
            stage->queueMouseDown(20, 20);
            stage->queueMouseUp(20, 20);
            stage->frame();
        };
        press();
        EXPECT_EQ(f->getField("_doubleFlag").toInt(), 1);
        KitClock::advance(c.gapMs);
        // This frame lets a timer that has run out reset the flag before the second press arrives.
        stage->frame();
        press();
        // "hello world" has 11 characters and the end index is exclusive, so 0 to 11 covers the
        // whole text.
        bool all = f->get_selectionBeginIndex() == 0 && f->get_selectionEndIndex() == 11;
        EXPECT_EQ(all, c.selectsAll) << c.gapMs;
        // Either way the next press starts a new detection.
        EXPECT_EQ(f->getField("_doubleFlag").toInt(), c.selectsAll ? 0 : 1) << c.gapMs;
        // A full second outlasts the detection window, so no count is pending when the field
        // leaves the stage.
        KitClock::advance(1000);
        stage->frame();
        stage->removeChild(f.get());
    }
    KitClock::useSystem();
}

TEST_F(UITextFieldTest, SelectAllOnAnEmptyFieldOnlyResetsTheFlag) {
    auto f = make<UITextField>();
    f->setField("_doubleFlag", Dynamic(1));
    f->setSelectionAll();
    EXPECT_EQ(f->getField("_doubleFlag").toInt(), 0);
    EXPECT_EQ(f->get_selectionEndIndex(), 0);
    // The timed reset clears only a single pending press; a value of 2 is left alone.
    f->setField("_doubleFlag", Dynamic(2));
    f->resetCountingDoubleFlag();
    EXPECT_EQ(f->getField("_doubleFlag").toInt(), 2);
}

TEST_F(UITextFieldTest, ReflectionByName) {
    Ref<Object> f = ClassRegistry::find("org.zavevuzo.kivUI.core.UITextField")->create({});
    // Leading is set before the height because the raw height setter adds it on writing: 10 + 3 =
    // 13 in the kit, while the reflected getter reports 10.
    f->setField("leading", Dynamic(3));
    f->setField("DOLLAR_height", Dynamic(10));
    EXPECT_EQ(f->getField("height").toNumber(), 10);
    EXPECT_EQ(static_cast<UITextField*>(f.get())->TextField::get_height(), 13);
    f->setField("DOLLAR_text", Dynamic("by name"));
    EXPECT_EQ(f->getField("text").asString(), "by name");
    EXPECT_FALSE(f->getField("tabEnabled").toBool());
    // The raw setter can be fetched by name as a function as well as used through the property.
    EXPECT_TRUE(f->getField("set_DOLLAR_width").isFunction());
}
