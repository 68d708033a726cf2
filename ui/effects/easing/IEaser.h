#pragma once
// Maps the linear progress of an animation (0 at its start, 1 at its end) to the eased
// progress that its values are interpolated with.
#include "runtime/ClassInfo.h"

#define UI_EASER_MEMBERS(X) X(double, ease, (double fraction))

class IEaser {
    RT_INTERFACE_MEMBERS(UI_EASER_MEMBERS)
    virtual ~IEaser() = default;
};
