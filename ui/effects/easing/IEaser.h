#pragma once
// Maps the linear progress of an animation (0 at its start, 1 at its end) to the eased
// progress that its values are interpolated with.
#include "runtime/ClassInfo.h"

class IEaser {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IEaser() = default;
    virtual double ease(double fraction) = 0;
};
