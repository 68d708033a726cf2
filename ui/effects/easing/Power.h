#pragma once
// Polynomial curves: f^exponent in the ease-in part, its mirror in the ease-out part.
#include "ui/effects/easing/EaseInOutBase.h"

class Power : public EaseInOutBase {
    RT_CLASS(Power)
public:
    explicit Power(double easeInFraction = 0.5, double exponent = 2)
        : EaseInOutBase(easeInFraction), _exponent(exponent) {}

    double get_exponent() const { return _exponent; }
    double set_exponent(double value) { return _exponent = value; }

    double easeIn(double fraction) override;
    double easeOut(double fraction) override;

private:
    double _exponent;
};
