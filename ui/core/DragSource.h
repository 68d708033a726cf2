#pragma once
// The data carried by one drag. The drag manager and the drag events only pass it on;
// the formats and their data are filled in by the drag-and-drop classes.
#include "runtime/Object.h"

class DragSource : public Object {
    RT_CLASS(DragSource)
public:
    DragSource() = default;
};
