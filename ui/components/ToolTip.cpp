#include "ui/components/ToolTip.h"
#include "kit/display/Graphics.h"
#include "kit/display/TextFieldAutoSize.h"
#include "runtime/ClassBuilder.h"
#include "ui/text/UITextField.h"

namespace {
constexpr double kMargin = 5;
}

ToolTip::ToolTip() {
    // The tip never takes the pointer from the component under it.
    set_mouseEnabled(false);
    set_mouseChildren(false);
}

Dynamic ToolTip::set_toolTipData(const Dynamic& value) {
    _toolTipData = value;
    toolTipDataChanged = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    return value;
}

void ToolTip::createChildren() {
    UIComponent::createChildren();
    drawBackground();
    if (textField) return;
    Ref<UITextField> field = make<UITextField>();
    field->set_autoSize(TextFieldAutoSize::LEFT);
    field->set_mouseEnabled(false);
    field->selectable = false;
    field->set_textColor(0xFFFFFF);
    addChild(field.get());
    textField = field.get();
}

void ToolTip::commitProperties() {
    UIComponent::commitProperties();
    if (!toolTipDataChanged) return;
    if (textField) textField->set_text(_toolTipData.isString() ? _toolTipData.asString() : String());
    toolTipDataChanged = false;
}

void ToolTip::measure() {
    UIComponent::measure();
    if (!textField) return;
    set_measuredWidth(textField->get_width() + 2 * kMargin);
    set_measuredHeight(textField->get_height() + 2 * kMargin);
}

void ToolTip::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    if (textField) {
        textField->set_x(kMargin);
        textField->set_y(kMargin);
        textField->set_width(unscaledWidth - 2 * kMargin);
        textField->set_height(unscaledHeight - 2 * kMargin);
    }
    drawBackground();
}

void ToolTip::drawBackground() {
    Graphics* g = get_graphics();
    g->clear();
    g->beginFill(0x000000, 0.7);
    g->drawRoundRect(0, 0, get_width(), get_height(), 5, 5);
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
    RT_METHOD(drawBackground);
}
