#include "ui/components/Rect.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"

Rect::Rect() { set_mouseChildren(false); }

int Rect::set_fillColor(int value) {
    if (value != _fillColor) {
        _fillColor = value;
        invalidateDisplayList();
    }
    return value;
}

double Rect::set_fillAlpha(double value) {
    if (value != _fillAlpha) {
        _fillAlpha = value;
        invalidateDisplayList();
    }
    return value;
}

void Rect::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    g->beginFill(_fillColor, _fillAlpha);
    g->drawRect(0, 0, unscaledWidth, unscaledHeight);
    g->endFill();
}

RT_REGISTER_CLASS(Rect, "org.zavevuzo.kivUI.components.Rect", UIComponent) {
    b.field("_fillColor", &Rect::_fillColor);
    b.property("fillColor", &Rect::get_fillColor, &Rect::set_fillColor);
    b.method("get_fillColor", &Rect::get_fillColor);
    b.method("set_fillColor", &Rect::set_fillColor);
    b.field("_fillAlpha", &Rect::_fillAlpha);
    b.property("fillAlpha", &Rect::get_fillAlpha, &Rect::set_fillAlpha);
    b.method("get_fillAlpha", &Rect::get_fillAlpha);
    b.method("set_fillAlpha", &Rect::set_fillAlpha);
    b.method("updateDisplayList", &Rect::updateDisplayList);
}
