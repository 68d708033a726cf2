#pragma once
// Where a pop-up or tool tip is placed relative to its owner.
#include "runtime/Dynamic.h"

class PopUpPosition : public Object {
    RT_CLASS(PopUpPosition)
public:
    // RIGHT_TOP holds "right_above": the placement code compares against that text.
    static const String ABOVE, BELOW, CENTER, TOP_LEFT, LEFT, RIGHT, RIGHT_TOP, RIGHT_ALIGN;
};
