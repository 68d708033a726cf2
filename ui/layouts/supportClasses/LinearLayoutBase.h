#pragma once
// The stack shared by the vertical and the horizontal layout, written once for either
// stacking axis: elements follow one another along the main axis, separated by a gap and
// surrounded by padding, are aligned on the cross axis, share the free length by percent
// sizes, and with virtual layout only the elements in the window are created and placed.
// VerticalLayout stacks along y, HorizontalLayout along x; each registers its own names
// (maxElementWidth or maxElementHeight, the above/below or left/right bounds).
#include <cmath>
#include <vector>
#include "runtime/Containers.h"
#include "ui/layouts/supportClasses/ElementSizeTable.h"
#include "ui/layouts/supportClasses/LayoutBase.h"

class ChildInfo;
class ClassInfo;

class LinearLayoutBase : public LayoutBase {
public:
    // ---- Fields (reflection order) ----
    // Virtual layout: main-axis length of each element as last laid out.
    ElementSizeTable elementSizeTable;
    int startIndex = -1;
    int endIndex = -1;
    // The scroll handler has already brought the range up to date for the coming pass.
    bool indexInViewCalculated = false;

    // ---- Properties ----
    // Alignment changes redraw; they never change the measured size.
    UI_PROPERTY(String, horizontalAlign, "left", Invalidate::DisplayList);
    UI_PROPERTY(String, verticalAlign, "top", Invalidate::DisplayList);
    // "gapChanged" follows only when somebody listens.
    RT_PROPERTY(double, gap, 6);
    UI_PROPERTY(double, padding, 0, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingLeft, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingRight, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingTop, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingBottom, NAN, Invalidate::Size | Invalidate::DisplayList);

    // ---- Passes ----
    using LayoutBase::invalidateTargetSizeAndDisplayList;
    void measure() override;
    void measureVirtual();
    void measureReal();
    void updateDisplayList(double width, double height) override;
    void updateDisplayListVirtual(double width, double height);
    void updateDisplayListReal(double width, double height);

    // ---- Positions along the stack ----
    // Virtual: from the size table; otherwise the element's own position and size.
    double getStartPosition(int index);
    double getElementSize(int index);
    // Estimated length of the whole stack without padding; gaps only between elements.
    double getElementTotalSize();
    // The index in [i0, i1] whose band [start, start + size + gap) holds pos, or -1.
    int findIndexAt(double pos, int i0, int i1);
    // Brings startIndex and endIndex up to the target's window; whether either changed.
    bool getIndexInView();

    // ---- Hooks ----
    void elementAdded(int index) override;
    void elementRemoved(int index) override;
    void clearVirtualLayoutCache() override;
    void scrollPositionChanged() override;

    // Sizes the records in proportion to their percentages within their limits; clamped
    // records leave for the end of the list, which ends permuted.
    static void flexChildrenProportionally(double spaceForChildren, double spaceToDistribute, double totalPercent,
                                           std::vector<Ref<ChildInfo>>& childInfoArray);

    // By name the table reads as a copy and is replaced whole.
    Ref<VectorFloat> elementSizeTableCopy() const;
    void replaceElementSizeTable(const Dynamic& list);
    // The members both stacks share, registered in their order under the class's names.
    static void describeMembers(ClassInfo* info, const char* maxCrossName, const char* boundsBefore,
                                const char* boundsAfter);

protected:
    explicit LinearLayoutBase(bool vertical) : _vertical(vertical) {}
    // Largest cross-axis preferred size seen since the cache was last cleared.
    double _maxElementCrossSize = 0;
    // What one step before (above, left of) or after the window should reveal.
    Ref<Rectangle> elementBoundsBefore(Rectangle* scrollRect);
    Ref<Rectangle> elementBoundsAfter(Rectangle* scrollRect);

private:
    const bool _vertical;
    struct Padding;
    Padding resolvedPadding() const;
    double gapInUse() const { return orZero(_gap); }
    double typicalMain() const;
    double typicalCross() const;
    double knownSize(int index) const;
    Ref<Rectangle> mainSpan(double from, double to) const;
    Ref<Rectangle> elementSpan(int index);
    // The horizontal stack keeps its table only while virtual.
    bool keepsTable() { return _vertical || get_useVirtualLayout(); }
};
