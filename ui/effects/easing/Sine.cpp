/*
 * Supplies the two curve halves for EaseInOutBase from a quarter period of cosine and sine.
 */
#include "ui/effects/easing/Sine.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

// Half of pi maps 0..1 to a quarter period: 0.5 gives 1 - cos(pi/4), about 0.293.
double Sine::easeIn(double fraction) { return 1 - std::cos(fraction * kPi * 0.5); }

double Sine::easeOut(double fraction) { return std::sin(fraction * kPi * 0.5); }

RT_REGISTER_CLASS(Sine, "org.zavevuzo.kivUI.effects.easing.Sine", EaseInOutBase) {
    b.ctor<double>({Dynamic(0.5)}, CtorNulls::TakeDefault);
    RT_METHOD(easeIn);
    RT_METHOD(easeOut);
}
