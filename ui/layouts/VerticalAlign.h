#pragma once
// How a vertical stack is placed, or each element of a row aligned, on the vertical axis.
// Layouts compare the string values, not the objects.
#include "runtime/Dynamic.h"

class VerticalAlign : public Object {
    RT_CLASS(VerticalAlign)
public:
    static const String TOP, MIDDLE, BOTTOM, JUSTIFY, CONTENT_JUSTIFY;
};
