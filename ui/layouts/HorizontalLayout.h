#pragma once
// Places the container's elements in a row from left to right, separated by a gap and
// surrounded by padding; aligns each vertically, places the row horizontally, stretches it
// ("justify") or shares the free width by percent widths. With virtual layout only the
// elements in the visible window are created and placed. Its size table is kept only
// while virtual layout is on.
#include "ui/layouts/supportClasses/LinearLayoutBase.h"

class HorizontalLayout : public LinearLayoutBase {
    RT_CLASS(HorizontalLayout)
public:
    HorizontalLayout() : LinearLayoutBase(false) {}

    // Largest preferred height seen since the cache was last cleared.
    double get_maxElementHeight() const { return _maxElementCrossSize; }

    // The element just left or right of the window, or the padding strip at an end.
    Ref<Rectangle> getElementBoundsLeftOfScrollRect(Rectangle* scrollRect) override {
        return elementBoundsBefore(scrollRect);
    }
    Ref<Rectangle> getElementBoundsRightOfScrollRect(Rectangle* scrollRect) override {
        return elementBoundsAfter(scrollRect);
    }
};
