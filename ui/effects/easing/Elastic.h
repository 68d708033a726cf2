#pragma once
// Overshoots the end and settles towards it in shrinking oscillations.
#include "runtime/Object.h"
#include "ui/effects/easing/IEaser.h"

class Elastic : public Object, public IEaser {
    RT_CLASS(Elastic)
public:
    Elastic() = default;
    double ease(double fraction) override;
    // t elapsed, b start, c change, d duration, a amplitude, p period (0 or NaN: derived).
    double easeOut(double t, double b, double c, double d, double a = 0, double p = 0);
};
