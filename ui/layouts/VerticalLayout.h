#pragma once
// Stacks the container's elements from top to bottom, separated by a gap and surrounded
// by padding; aligns each horizontally, places the stack vertically, stretches it
// ("justify") or shares the free height by percent heights. With virtual layout only the
// elements in the visible window are created and placed.
#include "ui/layouts/supportClasses/LinearLayoutBase.h"

class VerticalLayout : public LinearLayoutBase {
    RT_CLASS(VerticalLayout)
public:
    VerticalLayout() : LinearLayoutBase(true) {}

    // Largest preferred width seen since the cache was last cleared.
    double get_maxElementWidth() const { return _maxElementCrossSize; }

    // The element just above or below the window, or the padding strip at an end.
    Ref<Rectangle> getElementBoundsAboveScrollRect(Rectangle* scrollRect) override {
        return elementBoundsBefore(scrollRect);
    }
    Ref<Rectangle> getElementBoundsBelowScrollRect(Rectangle* scrollRect) override {
        return elementBoundsAfter(scrollRect);
    }
};
