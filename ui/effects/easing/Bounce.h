#pragma once
// Reaches the end and bounces off it three times with falling height.
#include "runtime/Object.h"
#include "ui/effects/easing/IEaser.h"

class Bounce : public Object, public IEaser {
    RT_CLASS(Bounce)
public:
    Bounce() = default;
    double ease(double fraction) override;
    // t elapsed, b start, c change, d duration.
    double easeOut(double t, double b, double c, double d);
};
