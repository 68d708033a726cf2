#pragma once
// One element's share when a stack distributes a free length among elements with percent
// sizes: the element, its percentage and limits along the stacking axis, and the result.
#include <cmath>
#include "runtime/Dynamic.h"

class ILayoutElement;

class ChildInfo : public Object {
    RT_CLASS(ChildInfo)
public:
    // Lives only through one layout pass, while the container holds the element.
    ILayoutElement* layoutElement = nullptr;
    double size = 0;
    double percent = NAN;
    // NaN: no bound.
    double min = NAN;
    double max = NAN;

    Object* get_layoutElement() const;
    void set_layoutElement(Object* value);
};
