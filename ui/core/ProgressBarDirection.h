#pragma once
// The direction in which a progress bar fills.
#include "runtime/Dynamic.h"

class ProgressBarDirection : public Object {
    RT_CLASS(ProgressBarDirection)
public:
    static const String LEFT_TO_RIGHT, RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP;
};
