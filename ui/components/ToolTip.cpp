/*
 * Turns tip data into a padded, rounded box in three passes. Setting the data only stores it and
 * invalidates; commitProperties then writes the text, measure wraps the field and derives the box
 * from it, and updateDisplayList places the field and repaints the background. The passes use the
 * text field without a null check, so createChildren must have run first.
 */
#include "ui/components/ToolTip.h"
#include <cmath>
#include "kit/filters/DropShadowFilter.h"
#include "kit/display/Graphics.h"
#include "kit/text/TextFieldAutoSize.h"
#include "kit/text/TextFormat.h"
#include "runtime/Containers.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/StaticReset.h"
#include "ui/text/UITextField.h"

namespace {
constexpr double kToolTipMargin = 5;
}

double ToolTip::_ajc_g_maxWidth = NAN;
UI_STATIC_RESET(ToolTip::_ajc_g_maxWidth);

double ToolTip::get_g_maxWidth() {
    // NaN means unset. The first read stores 300, and assigning NaN later brings the default back
    // at the next read.
    if (std::isnan(_ajc_g_maxWidth)) _ajc_g_maxWidth = 300;
    return _ajc_g_maxWidth;
}

double ToolTip::set_g_maxWidth(double value) { return _ajc_g_maxWidth = value; }

ToolTip::ToolTip() {
    // The tip never takes the pointer from the component under it.
    set_mouseEnabled(false);
    set_mouseChildren(false);
}

Dynamic ToolTip::set_toolTipData(const Dynamic& value) {
    _toolTipData = value;
    // Properties passes also run for other reasons; the flag lets commitProperties rewrite the
    // text only after an assignment.
    toolTipDataChanged = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    return value;
}

void ToolTip::createChildren() {
    UIComponent::createChildren();
    drawBackground();
    createTextField(-1);
    set_filters(Array::of({Dynamic(make<DropShadowFilter>(1, 45, 0x000000, 0.7, 2, 2, 1, 1))}).get());
}

void ToolTip::createTextField(int index) {
    // An existing field is kept where it is, and the index is then ignored.
    if (textField) return;
    Ref<UITextField> field = make<UITextField>();
    field->set_autoSize(TextFieldAutoSize::LEFT);
    field->set_mouseEnabled(false);
    field->set_multiline(true);
    field->selectable = false;
    field->set_wordWrap(false);
    Ref<TextFormat> format = field->getTextFormat();
    format->font = Dynamic("宋体");
    format->color = Dynamic(0xFFFFFF);
    format->leading = Dynamic(2);
    field->set_defaultTextFormat(format.get());
    if (index == -1) addChild(field.get());
    else addChildAt(field.get(), index);
    textField = field.get();
}

void ToolTip::removeTextField() {
    if (!textField) return;
    removeChild(textField);
    // The child list owned the field, so the pointer must not outlive the removal; null also lets
    // createTextField build a new one.
    textField = nullptr;
}

void ToolTip::commitProperties() {
    UIComponent::commitProperties();
    if (!toolTipDataChanged) return;
    Ref<TextFormat> format = textField->getTextFormat();
    format->leftMargin = Dynamic(0);
    format->rightMargin = Dynamic(0);
    textField->set_defaultTextFormat(format.get());
    // Data that is not a string, null included, shows as empty text.
    textField->set_text(_toolTipData.isString() ? _toolTipData.asString() : String());
    toolTipDataChanged = false;
}

void ToolTip::measure() {
    UIComponent::measure();
    // Unwrapped first, so that textWidth is the widest line.
    textField->set_wordWrap(false);
    double maxWidth = get_g_maxWidth();
    // With a limit of 300, text 290 wide gives exactly 300 and stays unwrapped; at 291 the sum is
    // 301, so the field wraps at 290 and the box measures 300.
    if (textField->get_textWidth() + 2 * kToolTipMargin > maxWidth) {
        // Wrap first: the kit re-fits an unwrapped auto-sized field to its text at once.
        textField->set_wordWrap(true);
        textField->set_width(maxWidth - 2 * kToolTipMargin);
    }
    set_measuredWidth(textField->get_width() + 2 * kToolTipMargin);
    set_measuredHeight(textField->get_height() + 2 * kToolTipMargin);
}

void ToolTip::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    textField->set_x(kToolTipMargin);
    textField->set_y(kToolTipMargin);
    // Takes off the margins that measure added: a box 300 wide leaves 290 for the field.
    textField->set_width(unscaledWidth - 2 * kToolTipMargin);
    textField->set_height(unscaledHeight - 2 * kToolTipMargin);
    drawBackground();
}

void ToolTip::drawBackground() {
    Graphics* g = get_graphics();
    // The fill is translucent, so each repaint has to start empty: a second layer at 0.7 would
    // raise the coverage to 0.91.
    g->clear();
    g->beginFill(0x000000, 0.7);
    g->drawRoundRect(0, 0, escapeNaN(get_width()), escapeNaN(get_height()), 5, 5);
    g->endFill();
}

RT_REGISTER_CLASS(ToolTip, "org.zavevuzo.kivUI.components.ToolTip", UIComponent) {
    b.implements(IToolTip::staticClass());
    RT_PROP(toolTipData);
    RT_FIELD(toolTipDataChanged);
    RT_GETTER(textField);
    RT_METHOD(createChildren);
    RT_METHOD(commitProperties);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
    RT_METHOD(createTextField, {Dynamic(0)});
    RT_METHOD(removeTextField);
    RT_METHOD(drawBackground);
    b.staticField("_ajc_g_maxWidth", &ToolTip::_ajc_g_maxWidth);
    b.staticMethod("get_g_maxWidth", &ToolTip::get_g_maxWidth);
    b.staticMethod("set_g_maxWidth", &ToolTip::set_g_maxWidth);
    b.staticProperty("g_maxWidth", &ToolTip::get_g_maxWidth, &ToolTip::set_g_maxWidth);
}
