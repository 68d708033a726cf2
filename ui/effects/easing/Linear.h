#pragma once
// Constant acceleration over the first easeInFraction of the time, constant speed in the
// middle, constant deceleration over the last easeOutFraction.
#include "runtime/Object.h"
#include "ui/effects/easing/IEaser.h"

class Linear : public Object, public IEaser {
    RT_CLASS(Linear)
public:
    explicit Linear(double easeInFraction = 0, double easeOutFraction = 0)
        : _easeInFraction(easeInFraction), _easeOutFraction(easeOutFraction) {}

    double get_easeInFraction() const { return _easeInFraction; }
    double set_easeInFraction(double value) { return _easeInFraction = value; }
    double get_easeOutFraction() const { return _easeOutFraction; }
    double set_easeOutFraction(double value) { return _easeOutFraction = value; }

    double ease(double fraction) override;

private:
    double _easeInFraction;
    double _easeOutFraction;
};
