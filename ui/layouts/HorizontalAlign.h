#pragma once
// How a row is placed, or each element of a stack aligned, on the horizontal axis.
// Layouts compare the string values, not the objects.
#include "runtime/Dynamic.h"

class HorizontalAlign : public Object {
    RT_CLASS(HorizontalAlign)
public:
    static const String LEFT, CENTER, RIGHT, JUSTIFY, CONTENT_JUSTIFY;
};
