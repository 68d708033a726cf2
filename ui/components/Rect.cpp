/*
 * Repaints one rectangle from scratch on each display-list pass, picking its shape from the radii:
 * uniform corners, separate corners or square. The radius setters funnel through one clamping
 * helper that requests the pass. The registration at the end exposes the same properties to
 * reflection.
 */
#include "ui/components/Rect.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/GraphicsUtil.h"

Rect::Rect() { set_mouseChildren(false); }

// The field is passed by reference so the five setters share one clamp. The clamped value is
// returned: set_radius(-5) stores 0 and yields 0.
double Rect::assignRadius(double& field, double value) {
    if (value < 0) value = 0;
    assign(field, value, Invalidate::DisplayList);
    return value;
}

double Rect::set_radius(double value) { return assignRadius(_radius, value); }
double Rect::set_topLeftRadius(double value) { return assignRadius(_topLeftRadius, value); }
double Rect::set_topRightRadius(double value) { return assignRadius(_topRightRadius, value); }
double Rect::set_bottomLeftRadius(double value) { return assignRadius(_bottomLeftRadius, value); }
double Rect::set_bottomRightRadius(double value) { return assignRadius(_bottomRightRadius, value); }

void Rect::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    // Without this each repaint would pile onto the previous drawing, and an old outline would
    // survive a strokeAlpha of 0.
    g->clear();
    g->beginFill(_fillColor, _fillAlpha);
    if (_strokeAlpha > 0)
        g->lineStyle(_strokeWeight, _strokeColor, _strokeAlpha, true, "normal", "square", "miter", 3);
    // NaN radii fail every "> 0" test and so draw as 0.
    if (_radius > 0) {
        // Takes the corner ellipse's width and height, hence the doubling: radius 8 passes 16.
        g->drawRoundRect(0, 0, unscaledWidth, unscaledHeight, _radius * 2, _radius * 2);
    } else if (_topLeftRadius > 0 || _topRightRadius > 0 || _bottomLeftRadius > 0 || _bottomRightRadius > 0) {
        // One positive corner is enough to get here, so the others may still be NaN: 6, NaN, 0, 0
        // draws as 6, 0, 0, 0.
        auto r = [](double v) { return v > 0 ? v : 0; };
        GraphicsUtil::drawRoundRectComplex(g, 0, 0, unscaledWidth, unscaledHeight, r(_topLeftRadius),
                                           r(_topRightRadius), r(_bottomLeftRadius), r(_bottomRightRadius),
                                           _strokeWeight);
    } else {
        g->drawRect(0, 0, unscaledWidth, unscaledHeight);
    }
    g->endFill();
}

RT_REGISTER_CLASS(Rect, "org.zavevuzo.kivUI.components.Rect", UIComponent) {
    RT_PROP(fillColor);
    RT_PROP(fillAlpha);
    RT_PROP(strokeColor);
    RT_PROP(strokeAlpha);
    RT_PROP(strokeWeight);
    RT_PROP(radius);
    RT_PROP(topLeftRadius);
    RT_PROP(topRightRadius);
    RT_PROP(bottomLeftRadius);
    RT_PROP(bottomRightRadius);
    RT_METHOD(updateDisplayList);
}
