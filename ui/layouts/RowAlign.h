#pragma once
// What a tile layout does with spare height.
// Layouts compare the string values, not the objects.
#include "runtime/Dynamic.h"

class RowAlign : public Object {
    RT_CLASS(RowAlign)
public:
    static const String TOP, JUSTIFY_USING_GAP, JUSTIFY_USING_HEIGHT;
};
