#pragma once
// The order in which a tile layout fills its grid.
// Layouts compare the string values, not the objects.
#include "runtime/Dynamic.h"

class TileOrientation : public Object {
    RT_CLASS(TileOrientation)
public:
    static const String ROWS, COLUMNS;
};
