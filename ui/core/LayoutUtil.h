#pragma once
// Rewrites an element's set constraints from its current position, so that an element
// moved by hand keeps its place when the constraints are applied again.
#include "runtime/Dynamic.h"

class DisplayObjectContainer;

class LayoutUtil : public Object {
    RT_CLASS(LayoutUtil)
public:
    // parent: the element's display parent when null.
    static void adjustRelativeByXY(Object* element, DisplayObjectContainer* parent = nullptr);
};
