#pragma once
// What a tile layout does with spare width.
// Layouts compare the string values, not the objects.
#include "runtime/Dynamic.h"

class ColumnAlign : public Object {
    RT_CLASS(ColumnAlign)
public:
    static const String LEFT, JUSTIFY_USING_GAP, JUSTIFY_USING_WIDTH;
};
