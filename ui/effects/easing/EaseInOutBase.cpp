/*
 * Joins two eased parts, each scaled to its share of time and value.
 */
#include "ui/effects/easing/EaseInOutBase.h"
#include "runtime/ClassBuilder.h"

double EaseInOutBase::ease(double fraction) {
    double k = _easeInFraction;
    // The k > 0 test avoids dividing by zero; at k = 1, fractions up to 1 stay in this branch.
    if (fraction <= k && k > 0) return k * easeIn(fraction / k);
    return k + easeOut((fraction - k) / (1 - k)) * (1 - k);
}

RT_REGISTER_CLASS(EaseInOutBase, "org.zavevuzo.kivUI.effects.easing.EaseInOutBase", Object) {
    b.implements(IEaser::staticClass());
    b.ctor<double>({Dynamic(0.5)}, CtorNulls::TakeDefault);
    RT_PROP(easeInFraction);
    RT_METHOD(ease);
    RT_METHOD(easeIn);
    RT_METHOD(easeOut);
}
