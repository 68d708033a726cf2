/*
 * Computes a sine wave that dies away around the end value.
 */
#include "ui/effects/easing/Elastic.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

double Elastic::ease(double fraction) { return easeOut(fraction, 0, 1, 1); }

double Elastic::easeOut(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    t = t / d;
    // Returned exactly, since the wave still has about a thousandth of its height here.
    if (t == 1) return b + c;
    if (p == 0 || std::isnan(p)) p = d * 0.3;
    double s;
    // An amplitude below the change would put c / a outside asin's range; a quarter-period shift
    // replaces it.
    if (a == 0 || std::isnan(a) || a < std::fabs(c)) {
        a = c;
        s = p * 0.25;
    } else {
        s = (p / kTwoPi) * std::asin(c / a);
    }
    return std::sin((t * d - s) * kTwoPi / p) * (std::pow(2, -10 * t) * a) + c + b;
}

RT_REGISTER_CLASS(Elastic, "org.zavevuzo.kivUI.effects.easing.Elastic", Object) {
    b.implements(IEaser::staticClass());
    RT_METHOD(ease);
    RT_METHOD(easeOut, {Dynamic(0.0), Dynamic(0.0)});
}
