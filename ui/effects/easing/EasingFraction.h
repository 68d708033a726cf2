#pragma once
// Named ease-in fractions of the in-out easers.
#include "runtime/Object.h"

class EasingFraction : public Object {
    RT_CLASS(EasingFraction)
public:
    static const double IN;
    static const double OUT;
    static const double IN_OUT;
};
