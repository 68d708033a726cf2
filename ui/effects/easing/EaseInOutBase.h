#pragma once
// An easer whose play time is split at easeInFraction into an ease-in part and an
// ease-out part; subclasses shape the two parts through easeIn and easeOut. The base
// itself is linear.
#include "runtime/Object.h"
#include "ui/effects/easing/IEaser.h"

class EaseInOutBase : public Object, public IEaser {
    RT_CLASS(EaseInOutBase)
public:
    explicit EaseInOutBase(double easeInFraction = 0.5) : _easeInFraction(easeInFraction) {}

    double get_easeInFraction() const { return _easeInFraction; }
    double set_easeInFraction(double value) { return _easeInFraction = value; }

    double ease(double fraction) final;
    // Eased fraction within the ease-in part, and within the ease-out part.
    virtual double easeIn(double fraction) { return fraction; }
    virtual double easeOut(double fraction) { return fraction; }

private:
    double _easeInFraction;
};
