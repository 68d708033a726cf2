/*
 * Paints boxes, bevelled boxes and lines for skins and holds the palette they share.
 * drawCurrentState builds one bevelled box from two drawRoundRect calls, a border ring and the
 * gradient inside it, and a drawLine along the bottom. Palette entries are statics that their
 * getters fill with a default when unset. The gradient helpers and drawCurrentState all write to
 * the one shared matrix, so a gradient must be drawn before the next one is set up.
 */
#include "ui/skins/VectorSkin.h"
#include <cmath>
#include "kit/filters/DropShadowFilter.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/GraphicsUtil.h"
#include "ui/core/StaticReset.h"

Ref<Matrix> VectorSkin::_ajc_tempMatrix;
Ref<Array> VectorSkin::_ajc_textOverFilter;
Ref<Array> VectorSkin::_ajc_borderColors;
Ref<Array> VectorSkin::_ajc_bottomLineColors;
// A double has no null, so NaN marks the radius as not set yet.
double VectorSkin::_ajc_cornerRadius = NAN;
Ref<Array> VectorSkin::_ajc_fillColors;
Ref<Array> VectorSkin::_ajc_themeColors;
UI_STATIC_RESET(VectorSkin::_ajc_tempMatrix, VectorSkin::_ajc_textOverFilter, VectorSkin::_ajc_borderColors,
                VectorSkin::_ajc_bottomLineColors, VectorSkin::_ajc_cornerRadius, VectorSkin::_ajc_fillColors,
                VectorSkin::_ajc_themeColors);

namespace {
// A quarter turn in radians: it makes a gradient box run from top to bottom instead of left to
// right.
constexpr double kHalfPi = 1.5707963267948966;

// A named number of a corner or hole object; missing, null or unreadable counts as 0.
double numberField(const Dynamic& o, const char* name) {
    Object* obj = o.asObject();
    if (!obj) return 0;
    Dynamic v;
    // A field that cannot be read is caught here, so a corner object may name just some of its
    // corners.
    try {
        v = obj->getField(name);
    } catch (const DynamicException&) {
        return 0;
    }
    return v.isNull() ? 0 : v.toNumber();
}

// Hands the value over unconverted, because a hole's r may be a number or a corner object.
Dynamic fieldOf(const Dynamic& o, const char* name) {
    Object* obj = o.asObject();
    if (!obj) return Dynamic();
    try {
        return obj->getField(name);
    } catch (const DynamicException&) {
        return Dynamic();
    }
}

Ref<Array> colors(std::initializer_list<int> list) {
    auto a = make<Array>();
    for (int c : list) a->push(Dynamic(c));
    return a;
}
}  // namespace

VectorSkin::VectorSkin() { set_states(Array::of({Dynamic("normal"), Dynamic("disabled")})); }

void VectorSkin::commitCurrentState() { invalidateDisplayList(); }

Ref<Matrix> VectorSkin::horizontalGradientMatrix(double x, double y, double width, double height) {
    Ref<Matrix> m = get_tempMatrix();
    m->createGradientBox(width, height, 0, x, y);
    return m;
}

Ref<Matrix> VectorSkin::verticalGradientMatrix(double x, double y, double width, double height) {
    Ref<Matrix> m = get_tempMatrix();
    m->createGradientBox(width, height, kHalfPi, x, y);
    return m;
}

// Moves the pen and ends with endFill, so it must not be called while the caller is still building
// a filled shape on g.
void VectorSkin::drawLine(double x1, double y1, double x2, double y2, int color, Graphics* g) {
    g = surface(g);
    g->lineStyle(1, color, 1, false, "normal", "", "", 3);
    g->moveTo(x1, y1);
    g->lineTo(x2, y2);
    g->endFill();
}

namespace {
// A box with a negative width or height spans the other way from its x or y, as the kit's
// rectangles do; NaN stays NaN (and draws nothing).
void spanForward(double& x, double& y, double& w, double& h) {
    // x = 10 with w = -4 becomes x = 6 with w = 4. Comparisons with NaN are false, so NaN skips
    // both branches.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
}

// A box with per-corner radii. Traced on the box itself: the framework's helper sits one pixel
// in at the left and top, for strokes, which would make a bevelled ring two pixels wide there.
void traceCorners(Graphics* g, double x, double y, double w, double h, const Dynamic& r) {
    // A null r reads as four zero radii, so a hole without r gets square corners.
    GraphicsUtil::drawRoundRectComplexOriginal(g, x, y, w, h, numberField(r, "tl"), numberField(r, "tr"),
                                               numberField(r, "bl"), numberField(r, "br"));
}
}  // namespace

// The type of c picks the fill: a number is solid, an array is a gradient. The box and then the
// hole are traced into that fill before it is closed. A negative size is turned round rather than
// refused; a size of zero or NaN returns before g is touched.
void VectorSkin::drawRoundRect(double x, double y, double w, double h, const Dynamic& r, const Dynamic& c,
                               const Dynamic& alpha, Matrix* rot, const String& gradient, Array* ratios,
                               const Dynamic& hole, Graphics* g) {
    g = surface(g);
    String type = gradient.empty() ? String("linear") : gradient;
    // Zero or NaN: nothing to draw.
    if (w == 0 || h == 0 || std::isnan(w) || std::isnan(h)) return;
    spanForward(x, y, w, h);

    if (c.isNumber()) {
        g->beginFill(int(c.toNumber()), alpha.toNumber());
    } else if (Array* list = c.as<Array>()) {
        Ref<Array> alphas(alpha.as<Array>());
        // The defaults for alphas and ratios suit two colours: the same alpha at both ends, and
        // stops at 0 and 255. A list of another length needs its own arrays, since colours, alphas
        // and ratios must match in length.
        if (!alphas) alphas = Array::of({Dynamic(alpha.toNumber()), Dynamic(alpha.toNumber())});
        Ref<Array> useRatios(ratios);
        if (!useRatios) useRatios = Array::of({Dynamic(0), Dynamic(255)});
        g->beginGradientFill(type, list, alphas.get(), useRatios.get(), rot);
    }

    if (r.isNull()) {
        g->drawRect(x, y, w, h);
    } else if (r.isNumber()) {
        // The kit's call takes the full width and height of the corner ellipse, hence twice the
        // radius: 3 is passed as 6.
        g->drawRoundRect(x, y, w, h, r.toNumber() * 2, r.toNumber() * 2);
    } else {
        traceCorners(g, x, y, w, h, r);
    }

    // The hole is a second outline inside the same open fill. Where the two overlap they cancel
    // out, which leaves the hole unpainted, so it has to be traced before endFill.
    if (!hole.isNull()) {
        Dynamic hr = fieldOf(hole, "r");
        double hx = numberField(hole, "x"), hy = numberField(hole, "y");
        double hw = numberField(hole, "w"), hh = numberField(hole, "h");
        spanForward(hx, hy, hw, hh);
        if (hr.isNumber())
            g->drawRoundRect(hx, hy, hw, hh, hr.toNumber() * 2, hr.toNumber() * 2);
        else
            traceCorners(g, hx, hy, hw, hh, hr);
    }

    // Without a colour no fill was begun here, so one opened by the caller is left open.
    if (!c.isNull()) g->endFill();
}

void VectorSkin::drawCurrentState(double x, double y, double w, double h, int borderColor, int bottomLineColor,
                                  Array* fillColors, const Dynamic& cornerRadius, Graphics* g) {
    g = surface(g);
    // The inner corners are one less than the outer ones because the ring is one pixel wide: 3
    // becomes 2, and 0 stays 0 instead of going negative.
    double tl = 0, tr = 0, bl = 0, br = 0;
    if (cornerRadius.isNumber()) {
        tl = tr = bl = br = std::max(cornerRadius.toNumber() - 1, 0.0);
    } else if (!cornerRadius.isNull()) {
        tl = std::max(numberField(cornerRadius, "tl") - 1, 0.0);
        tr = std::max(numberField(cornerRadius, "tr") - 1, 0.0);
        bl = std::max(numberField(cornerRadius, "bl") - 1, 0.0);
        br = std::max(numberField(cornerRadius, "br") - 1, 0.0);
    }
    auto r2 = DynamicObject::of({{"tl", Dynamic(tl)}, {"tr", Dynamic(tr)}, {"bl", Dynamic(bl)}, {"br", Dynamic(br)}});

    Ref<Matrix> m = get_tempMatrix();
    m->createGradientBox(w, h, kHalfPi, x, y);
    // The hole is the same rectangle that the gradient fills below, so ring and fill meet without
    // overlapping: a 100 by 20 box at 0, 0 has its inside at 1, 1, sized 98 by 18.
    auto hole = DynamicObject::of(
        {{"x", Dynamic(x + 1)}, {"y", Dynamic(y + 1)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 2)}, {"r", Dynamic(r2.get())}});
    drawRoundRect(x, y, w, h, cornerRadius, Dynamic(borderColor), Dynamic(1), m.get(), "linear", nullptr,
                  Dynamic(hole.get()), g);

    // The matrix can be set again because the ring is already drawn. Alphas and ratios are left to
    // the defaults, so fillColors should hold two colours.
    m->createGradientBox(w - 2, h - 2, kHalfPi, x + 1, y + 1);
    drawRoundRect(x + 1, y + 1, w - 2, h - 2, Dynamic(r2.get()), Dynamic(fillColors), Dynamic(1), m.get(), "linear",
                  nullptr, Dynamic(), g);

    // Drawn last to lie over the ring, and only between the bottom corners. With a radius of 3, bl
    // and br are 2: the line runs from x + 2 to x + w - 2 and needs w above 6.
    if (w > bl + br + 2 && h > 1) drawLine(x + bl, y + h - 1, x + w - br, y + h - 1, bottomLineColor, g);
}

// ---- The palette: built on first read ----

Ref<Matrix> VectorSkin::get_tempMatrix() {
    if (!_ajc_tempMatrix) _ajc_tempMatrix = make<Matrix>();
    return _ajc_tempMatrix;
}
// Setting null here, or in the array entries below, drops the value, and the next read builds the
// default again.
Ref<Matrix> VectorSkin::set_tempMatrix(const Ref<Matrix>& value) { return _ajc_tempMatrix = value; }

Ref<Array> VectorSkin::get_textOverFilter() {
    if (!_ajc_textOverFilter)
        _ajc_textOverFilter = Array::of({Dynamic(make<DropShadowFilter>(1, 270, 0x000000, 0.3, 1, 1).get())});
    return _ajc_textOverFilter;
}
Ref<Array> VectorSkin::set_textOverFilter(const Ref<Array>& value) { return _ajc_textOverFilter = value; }

Ref<Array> VectorSkin::get_borderColors() {
    if (!_ajc_borderColors) _ajc_borderColors = colors({0xD4D4D4, 0x518CC6, 0x686868});
    return _ajc_borderColors;
}
Ref<Array> VectorSkin::set_borderColors(const Ref<Array>& value) { return _ajc_borderColors = value; }

Ref<Array> VectorSkin::get_bottomLineColors() {
    if (!_ajc_bottomLineColors) _ajc_bottomLineColors = colors({0xBCBCBC, 0x2A65A0, 0x656565});
    return _ajc_bottomLineColors;
}
Ref<Array> VectorSkin::set_bottomLineColors(const Ref<Array>& value) { return _ajc_bottomLineColors = value; }

double VectorSkin::get_cornerRadius() {
    // Setting NaN therefore brings the default of 3 back on the next read.
    if (std::isnan(_ajc_cornerRadius)) _ajc_cornerRadius = 3.0;
    return _ajc_cornerRadius;
}
double VectorSkin::set_cornerRadius(double value) { return _ajc_cornerRadius = value; }

Ref<Array> VectorSkin::get_fillColors() {
    if (!_ajc_fillColors) _ajc_fillColors = colors({0xFAFAFA, 0xEAEAEA, 0x589ADB, 0x3173B4, 0x777777, 0x9B9B9B});
    return _ajc_fillColors;
}
Ref<Array> VectorSkin::set_fillColors(const Ref<Array>& value) { return _ajc_fillColors = value; }

Ref<Array> VectorSkin::get_themeColors() {
    if (!_ajc_themeColors) _ajc_themeColors = colors({0x333333, 0xFFFFFF});
    return _ajc_themeColors;
}
Ref<Array> VectorSkin::set_themeColors(const Ref<Array>& value) { return _ajc_themeColors = value; }

// Registers one palette entry as field, getter, setter and property. The names are pasted
// together, so an entry needs members called _ajc_name, get_name and set_name, and a builder b
// must be in scope.
#define VECTOR_SKIN_STATIC(name)                                              \
    b.staticField("_ajc_" #name, &VectorSkin::_ajc_##name);                   \
    b.staticMethod("get_" #name, &VectorSkin::get_##name);                    \
    b.staticMethod("set_" #name, &VectorSkin::set_##name);                    \
    b.staticProperty(#name, &VectorSkin::get_##name, &VectorSkin::set_##name)

RT_REGISTER_CLASS(VectorSkin, "org.zavevuzo.kivUI.skins.VectorSkin", Skin) {
    RT_METHOD(commitCurrentState);
    RT_METHOD(verticalGradientMatrix);
    RT_METHOD(horizontalGradientMatrix);
    RT_METHOD(drawCurrentState, {Dynamic()});
    RT_METHOD(drawLine, {Dynamic()});
    // Eight defaults for the last eight parameters, r to g, in the header's order; both lists have
    // to change together.
    RT_METHOD(drawRoundRect, {Dynamic(), Dynamic(), Dynamic(), Dynamic(), Dynamic("linear"), Dynamic(), Dynamic(),
                              Dynamic()});
    VECTOR_SKIN_STATIC(tempMatrix);
    VECTOR_SKIN_STATIC(textOverFilter);
    VECTOR_SKIN_STATIC(borderColors);
    VECTOR_SKIN_STATIC(bottomLineColors);
    VECTOR_SKIN_STATIC(cornerRadius);
    VECTOR_SKIN_STATIC(fillColors);
    VECTOR_SKIN_STATIC(themeColors);
}
