#pragma once
// Quarter sine waves: accelerating in the ease-in part, decelerating in the ease-out part.
#include "ui/effects/easing/EaseInOutBase.h"

class Sine : public EaseInOutBase {
    RT_CLASS(Sine)
public:
    explicit Sine(double easeInFraction = 0.5) : EaseInOutBase(easeInFraction) {}
    double easeIn(double fraction) override;
    double easeOut(double fraction) override;
};
