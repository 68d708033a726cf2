/*
 * Checks a text component that keeps its own text and format values and passes them to an inner
 * UITextField. The field appears only once the component has a parent, so getters have to answer
 * without it. Setters mark properties, size or display list as invalid, and the layout pass then
 * brings the field up to date. That is why most tests show the component, change it, and run
 * settleLayout before looking at the field.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "UiTestStage.h"
#include "runtime/ClassBuilder.h"
#include "ui/text/TextBase.h"

namespace {
// Reads the colour the field really uses, which can differ from get_textColor. The fallback
// 0x123456 stands out if no colour is set. The component must have been shown, since textField is
// null before that.
uint32_t fieldColor(TextBase* t) { return t->textField->get_defaultTextFormat()->colorOr(0x123456); }

// Adds t to the stage and runs the layout until idle.
void textBaseShow(TextBase* t) {
    uiTestStage()->addChild(t);
    settleLayout();
}

// The flags are read by name through reflection, so renaming one of them affects this helper.
bool anyInvalid(TextBase* t) {
    return t->getField("invalidatePropertiesFlag").toBool() || t->getField("invalidateSizeFlag").toBool() ||
           t->getField("invalidateDisplayListFlag").toBool();
}
}  // namespace

class TextBaseTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

// With no field to write to, the values must be kept in the component itself.
TEST_F(TextBaseTest, WithoutAParentNoFieldYetValuesReadBack) {
    auto t = make<TextBase>();
    t->set_text("before");
    t->set_bold(true);
    t->set_size(16);
    EXPECT_EQ(t->textField, nullptr);
    EXPECT_EQ(t->get_text(), "before");
    EXPECT_TRUE(t->get_bold());
    EXPECT_EQ(t->get_size(), 16u);
}

TEST_F(TextBaseTest, FieldIsCreatedOnceWithTheDefaults) {
    auto t = make<TextBase>();
    t->set_text("shown");
    textBaseShow(t.get());
    ASSERT_NE(t->textField, nullptr);
    EXPECT_EQ(t->get_numChildren(), 1);
    UITextField* f = t->textField.get();
    EXPECT_EQ(f->get_text(), "shown");
    // The range 0 to 5 covers the five characters of "shown", so this is the format applied to the
    // text itself.
    Ref<TextFormat> fmt = f->getTextFormat(0, 5);
    EXPECT_EQ(fmt->font.toString(), "宋体");
    EXPECT_EQ(fmt->size.toInt(), 12);
    EXPECT_EQ(fmt->colorOr(0), 0x717171u);
    EXPECT_EQ(fmt->leading.toInt(), 2);
    EXPECT_EQ(fmt->align.toString(), "left");
    EXPECT_EQ(f->leading, 2);
    EXPECT_FALSE(f->selectable);
    EXPECT_EQ(f->antiAliasType, "advanced");
    EXPECT_FALSE(f->mouseWheelEnabled);
    // Always 160 x 22, whatever the text.
    EXPECT_EQ(t->get_measuredWidth(), 160);
    EXPECT_EQ(t->get_measuredHeight(), 22);
    t->set_text("a much longer text that would not fit into one hundred and sixty pixels");
    t->validateNow();
    EXPECT_EQ(t->get_measuredWidth(), 160);
    EXPECT_EQ(t->get_measuredHeight(), 22);
    // The display-list pass sizes the field to the component.
    EXPECT_EQ(f->TextField::get_width(), 160);
    EXPECT_EQ(f->get_height(), 22);
}

TEST_F(TextBaseTest, DisablingSwapsColourAndSelectabilityAndEnablingRestoresThem) {
    auto t = make<TextBase>();
    t->set_text("x");
    t->set_textColor(0x000000);
    t->set_selectable(true);
    textBaseShow(t.get());
    EXPECT_EQ(fieldColor(t.get()), 0x000000u);
    EXPECT_TRUE(t->textField->selectable);
    t->set_enabled(false);
    settleLayout();
    // Disabling changes only what the field shows; the getters below still return the component's
    // own colour and selectability.
    EXPECT_EQ(fieldColor(t.get()), 0xAAB3B3u);
    EXPECT_FALSE(t->textField->selectable);
    EXPECT_EQ(t->get_textColor(), 0x000000u);
    EXPECT_TRUE(t->get_selectable());
    // While disabled a colour is only pending; one equal to the disabled colour is ignored.
    t->set_textColor(0xAAB3B3);
    EXPECT_EQ(t->get_textColor(), 0x000000u);  // the pending colour while disabled
    t->set_textColor(0x0000FF);
    settleLayout();
    // The new colour must not show yet; the field takes it once the component is enabled again.
    EXPECT_EQ(fieldColor(t.get()), 0xAAB3B3u);
    t->set_enabled(true);
    settleLayout();
    EXPECT_EQ(fieldColor(t.get()), 0x0000FFu);
    EXPECT_TRUE(t->textField->selectable);
}

TEST_F(TextBaseTest, WhichSettersInvalidateWhat) {
    struct Case {
        const char* name;
        std::function<void(TextBase*)> action;
        bool size;  // invalidates size and display list
        bool props;
    };
    // Rewriting an equal value must invalidate nothing. NaN is the exception: it never compares
    // equal to itself, so setting it again counts as a change. Underline and colour leave the size
    // alone, while bold can alter the width of the text.
    const std::vector<Case> cases = {
        {"underline", [](TextBase* t) { t->set_underline(true); }, false, true},
        {"bold", [](TextBase* t) { t->set_bold(true); }, true, true},
        {"same text", [](TextBase* t) { t->set_text("same"); }, false, false},
        {"same size", [](TextBase* t) { t->set_size(12); }, false, false},
        {"NaN letter spacing again", [](TextBase* t) { t->set_letterSpacing(NAN); }, true, true},
        {"text colour", [](TextBase* t) { t->set_textColor(0x222222); }, false, true},
    };
    for (const Case& c : cases) {
        auto t = make<TextBase>();
        t->set_text("same");
        textBaseShow(t.get());
        // The flags must be clear before the action, or they could not be put down to the setter
        // under test.
        ASSERT_FALSE(anyInvalid(t.get())) << c.name;
        c.action(t.get());
        EXPECT_EQ(t->getField("invalidateSizeFlag").toBool(), c.size) << c.name;
        EXPECT_EQ(t->getField("invalidateDisplayListFlag").toBool(), c.size) << c.name;
        EXPECT_EQ(t->getField("invalidatePropertiesFlag").toBool(), c.props) << c.name;
        uiTestStage()->removeChild(t.get());
    }
}

TEST_F(TextBaseTest, HtmlModeStartsWithHtmlTextAndEndsWithText) {
    auto t = make<TextBase>();
    textBaseShow(t.get());
    t->set_htmlText("<b>bold</b>");
    EXPECT_TRUE(t->get_isHTML());
    EXPECT_EQ(t->get_text(), "");  // no plain text until the field reports one
    settleLayout();
    EXPECT_EQ(t->textField->get_text(), "bold");
    t->set_text("bold");  // not ignored: HTML mode ends and the text is pushed
    EXPECT_FALSE(t->get_isHTML());
    EXPECT_TRUE(t->getField("invalidatePropertiesFlag").toBool());
    // Neither an empty string nor the word "false" starts HTML mode.
    for (const char* empty : {"", "false"}) {
        t->set_htmlText(empty);
        EXPECT_FALSE(t->get_isHTML()) << empty;
    }
    settleLayout();
    // A change made in the field itself comes back as the plain text.
    t->textField->set_text("typed");
    EXPECT_EQ(t->get_text(), "typed");
    // An edit in the field can change the text size, so it has to invalidate the component too.
    EXPECT_TRUE(t->getField("invalidateSizeFlag").toBool());
}

TEST_F(TextBaseTest, CopyFromADisabledSourceTakesItsOwnColour) {
    auto src = make<TextBase>();
    src->set_textColor(0x123456);
    src->set_fontFamily("微软雅黑");
    src->set_leading(5);
    // Disabled on purpose: the copy must take 0x123456 and not the grey shown while disabled.
    src->set_enabled(false);
    auto dst = make<TextBase>();
    dst->copyDefaultFormatFrom(src.get());
    EXPECT_EQ(dst->get_textColor(), 0x123456u);
    EXPECT_EQ(dst->get_fontFamily(), "微软雅黑");
    EXPECT_EQ(dst->get_leading(), 5);
}

TEST_F(TextBaseTest, TextSizeReadsValidateFirst) {
    auto t = make<TextBase>();
    textBaseShow(t.get());
    t->set_text("Some text");
    ASSERT_TRUE(anyInvalid(t.get()));
    double w = t->get_textWidth();
    // Reading the width ran the pending validation, so the result belongs to the new text and no
    // flag is left set.
    EXPECT_FALSE(anyInvalid(t.get()));
    EXPECT_DOUBLE_EQ(w, t->textField->get_textWidth());
    EXPECT_GT(w, 5);
    EXPECT_EQ(t->getLineMetrics(0)->height, t->textField->getLineMetrics(0)->height);
    // A component that was never shown has no field to measure, and the answer is null.
    EXPECT_EQ(make<TextBase>()->getLineMetrics(0), nullptr);
}

TEST_F(TextBaseTest, ReflectionAndTheCaptionInterface) {
    Ref<Object> t = ClassRegistry::find("org.zavevuzo.kivUI.components.supportClasses.TextBase")->create({});
    t->setField("text", Dynamic("by name"));
    // The underscored name reads the stored field, showing that the write by name went through to
    // it.
    EXPECT_EQ(t->getField("_text").asString(), "by name");
    EXPECT_EQ(t->getField("textColor").toInt(), 0x717171);
    EXPECT_TRUE(Dynamic(t).isOf(ClassRegistry::find("org.zavevuzo.kivUI.core.IDisplayText")));
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.core.IDisplayText")->ownMembers().back().name, "get_text");
    // The same object must also answer through the C++ interface, not only through reflection.
    auto* caption = dynamic_cast<IDisplayText*>(t.get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->get_text(), "by name");
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.components.supportClasses.TextBase")
                  ->getStatic("DEFAULT_MEASURED_WIDTH")
                  .toInt(),
              160);
}
