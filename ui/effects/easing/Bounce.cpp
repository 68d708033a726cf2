/*
 * Computes the bounce as four arcs of one parabola, each lifted by h so that they meet at the end
 * value.
 */
#include "ui/effects/easing/Bounce.h"
#include "runtime/ClassBuilder.h"

double Bounce::ease(double fraction) { return easeOut(fraction, 0, 1, 1); }

double Bounce::easeOut(double t, double b, double c, double d) {
    t = t / d;
    double u, h;
    if (t < 0.36363636363636365) {
        u = t;
        h = 0;
    } else if (t < 0.7272727272727273) {
        // At t = 0.5454 u is 0 and the arc dips to 0.75; at its edges 7.5625 * 0.0331 + 0.75 is 1.
        u = t - 0.5454545454545454;
        h = 0.75;
    } else if (t < 0.9090909090909091) {
        u = t - 0.8181818181818182;
        h = 0.9375;
    } else {
        u = t - 0.9545454545454546;
        h = 0.984375;
    }
    return c * (7.5625 * u * u + h) + b;
}

RT_REGISTER_CLASS(Bounce, "org.zavevuzo.kivUI.effects.easing.Bounce", Object) {
    b.implements(IEaser::staticClass());
    RT_METHOD(ease);
    RT_METHOD(easeOut);
}
