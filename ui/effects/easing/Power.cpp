/*
 * Supplies the two curve halves that EaseInOutBase asks for, both driven by one exponent.
 */
#include "ui/effects/easing/Power.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

double Power::easeIn(double fraction) { return std::pow(fraction, _exponent); }

// The ease-in curve turned by half a turn: with exponent 2, 0.25 gives 1 - 0.75^2 = 0.4375.
double Power::easeOut(double fraction) { return 1 - std::pow(1 - fraction, _exponent); }

RT_REGISTER_CLASS(Power, "org.zavevuzo.kivUI.effects.easing.Power", EaseInOutBase) {
    b.ctor<double, double>({Dynamic(0.5), Dynamic(2.0)}, CtorNulls::TakeDefault);
    RT_PROP(exponent);
    RT_METHOD(easeIn);
    RT_METHOD(easeOut);
}
