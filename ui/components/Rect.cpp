#include "ui/components/Rect.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"

Rect::Rect() { set_mouseChildren(false); }

void Rect::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    g->beginFill(_fillColor, _fillAlpha);
    g->drawRect(0, 0, unscaledWidth, unscaledHeight);
    g->endFill();
}

RT_REGISTER_CLASS(Rect, "org.zavevuzo.kivUI.components.Rect", UIComponent) {
    RT_PROP(fillColor);
    RT_PROP(fillAlpha);
    RT_METHOD(updateDisplayList);
}
