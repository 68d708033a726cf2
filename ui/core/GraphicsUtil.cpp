/*
 * Builds rounded outlines out of lines and quadratic curves, and turns numbers into hexadecimal
 * text. Both outline methods limit the radii first and then trace one closed path clockwise from
 * the lower end of the right edge. They only add path segments, so fill and line style remain the
 * caller's concern.
 */
#include "ui/core/GraphicsUtil.h"
#include <cmath>
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

// Base-16 text of a number as the runtime writes it: sign, integer digits, lowercase.
static String hexText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // The fraction is dropped and the sign set aside until the end.
    double whole = std::trunc(std::fabs(value));
    String digits;
    // Digits come out lowest first and go in at the front: 26 gives "a", then "1" before it, so
    // "1a". Testing after the body lets zero yield "0".
    do {
        int d = int(std::fmod(whole, 16.0));
        digits.insert(digits.begin(), "0123456789abcdef"[d]);
        whole = std::floor(whole / 16.0);
    } while (whole >= 1);
    // A value such as -0.5 truncates to "0" and gets no sign.
    return (value < 0 && digits != "0") ? "-" + digits : digits;
}

String GraphicsUtil::getHex(double value, int digits) {
    String text = hexText(value);
    String prefix;
    while (int(prefix.size()) < digits - int(text.size())) prefix += "0";
    // A value of 10 with 2 digits becomes "0a"; longer text is never cut.
    return prefix + text;
}

// Components belong in 0 to 255: 255, 128, 0 give "#ff8000", while 256 would give "100" and
// lengthen the text.
String GraphicsUtil::getColorHex24(double red, double green, double blue) {
    return "#" + getHex(red, 2) + getHex(green, 2) + getHex(blue, 2);
}

namespace {
// Fractions of the radius, measured from the edges. K1 places the point where a corner's two
// curves meet, K2 their control points: a radius of 10 puts them about 2.93 and 5.86 from the
// edges.
constexpr double K1 = 0.292893218813453;
constexpr double K2 = 0.585786437626905;
// A NaN radius also becomes the limit.
double limited(double r, double m) { return r < m ? r : m; }
}  // namespace

void GraphicsUtil::drawRoundRectComplex(Graphics* g, double x, double y, double width, double height, double tl,
                                        double tr, double bl, double br, double strokeWeight) {
    if (!g) throwFault(Fault::NullObjectReference);
    double s = strokeWeight;
    // The right and bottom edges stay at x + width and y + height: x 0 and width 100 give left 1,
    // w 99 and right 100.
    double left = x + 1, top = y + 1, w = width - 1, h = height - 1;
    double right = left + w, bottom = top + h;
    // Weights 1 and 3 give 0.5, weights 2 and 5 give 0.
    double o = (s < 1.5 || (s >= 2.5 && s <= 3.5)) ? 0.5 : 0;
    // Twice the shorter side: w 99 and h 19 limit each radius to 38.
    double m = h > w ? 2 * w : 2 * h;
    tl = limited(tl, m);
    tr = limited(tr, m);
    bl = limited(bl, m);
    br = limited(br, m);
    g->moveTo(right, bottom - br);
    g->curveTo(right, bottom - br * K2, right - br * K1, bottom - br * K1);
    g->curveTo(right - br * K2, bottom, right - br, bottom);
    g->lineTo(left + bl, bottom);
    g->curveTo(left + bl * K2, bottom, left + bl * K1, bottom - bl * K1);
    g->curveTo(left, bottom - bl * K2, left, bottom - bl);
    // Steps out by o for the straight left edge and back in before the next corner, as the top
    // edge does below. With o at 0 these steps have no length.
    g->lineTo(left - o, bottom - bl);
    g->lineTo(left - o, top + tl);
    g->lineTo(left, top + tl);
    g->curveTo(left, top + tl * K2, left + tl * K1, top + tl * K1);
    g->curveTo(left + tl * K2, top, left + tl, top);
    g->lineTo(left + tl, top - o);
    g->lineTo(right - tr, top - o);
    g->lineTo(right - tr, top);
    g->curveTo(right - tr * K2, top, right - tr * K1, top + tr * K1);
    g->curveTo(right, top + tr * K2, right, top + tr);
    g->lineTo(right, bottom - br);
}

// Traces the same path without the inset and the half-pixel shift, so the edges lie exactly on the
// given rectangle.
void GraphicsUtil::drawRoundRectComplexOriginal(Graphics* g, double x, double y, double width, double height,
                                                double tl, double tr, double bl, double br) {
    if (!g) throwFault(Fault::NullObjectReference);
    double left = x, top = y, right = x + width, bottom = y + height;
    double m = width < height ? 2 * width : 2 * height;
    tl = limited(tl, m);
    tr = limited(tr, m);
    bl = limited(bl, m);
    br = limited(br, m);
    g->moveTo(right, bottom - br);
    g->curveTo(right, bottom - br * K2, right - br * K1, bottom - br * K1);
    g->curveTo(right - br * K2, bottom, right - br, bottom);
    g->lineTo(left + bl, bottom);
    g->curveTo(left + bl * K2, bottom, left + bl * K1, bottom - bl * K1);
    g->curveTo(left, bottom - bl * K2, left, bottom - bl);
    g->lineTo(left, top + tl);
    g->curveTo(left, top + tl * K2, left + tl * K1, top + tl * K1);
    g->curveTo(left + tl * K2, top, left + tl, top);
    g->lineTo(right - tr, top);
    g->curveTo(right - tr * K2, top, right - tr * K1, top + tr * K1);
    g->curveTo(right, top + tr * K2, right, top + tr);
    g->lineTo(right, bottom - br);
}

RT_REGISTER_CLASS(GraphicsUtil, "org.zavevuzo.kivUI.utils.GraphicsUtil", Object) {
    b.staticMethod("drawRoundRectComplex", &GraphicsUtil::drawRoundRectComplex, {Dynamic(2)});
    b.staticMethod("drawRoundRectComplexOriginal", &GraphicsUtil::drawRoundRectComplexOriginal);
    b.staticMethod("getHex", &GraphicsUtil::getHex, {Dynamic(0)});
    b.staticMethod("getColorHex24", &GraphicsUtil::getColorHex24);
}
