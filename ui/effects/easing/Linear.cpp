/*
 * Integrates a speed that ramps up, holds and ramps down, scaled so that the eased progress ends
 * at 1.
 */
#include "ui/effects/easing/Linear.h"
#include "runtime/ClassBuilder.h"

double Linear::ease(double fraction) {
    double a = _easeInFraction;
    double b = _easeOutFraction;
    if (a == 0 && b == 0) return fraction;
    // The peak speed, the inverse of the area under the speed curve: with a = b = 0.2 it is 1 /
    // 0.8 = 1.25, and both ramp formulas meet the middle line, at 0.125 and 0.875.
    double r = 1 / (1 - a * 0.5 - b * 0.5);
    if (fraction < a) return (fraction / a) * (r * fraction) * 0.5;
    if (fraction > 1 - b) {
        double d = fraction - (1 - b);
        return ((2 - d / b) * d * 0.5 + (1 - a * 0.5 - b)) * r;
    }
    return (fraction - a * 0.5) * r;
}

RT_REGISTER_CLASS(Linear, "org.zavevuzo.kivUI.effects.easing.Linear", Object) {
    b.implements(IEaser::staticClass());
    b.ctor<double, double>({Dynamic(0.0), Dynamic(0.0)}, CtorNulls::TakeDefault);
    RT_PROP(easeInFraction);
    RT_PROP(easeOutFraction);
    RT_METHOD(ease);
}
