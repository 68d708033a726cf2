#pragma once
// Arranges the container's elements in a grid of equal cells, filled row after row (or
// column after column). The cell size comes from the largest element or is set; the counts
// follow from the space, from requested counts, or, without a size, from a square-ish
// arrangement. Spare space can widen the gaps or the cells. With virtual layout only the
// elements of the rows (columns) in the window are created and placed.
#include <cmath>
#include "ui/layouts/supportClasses/LayoutBase.h"

class TileLayout : public LayoutBase {
    RT_CLASS(TileLayout)
public:
    // ---- Fields (reflection order) ----
    double explicitHorizontalGap = NAN;  // as last set; NaN: never set
    double explicitVerticalGap = NAN;
    double explicitColumnWidth = NAN;  // NaN: from the elements
    double explicitRowHeight = NAN;
    // Largest preferred sizes seen since the cache was last cleared; they never shrink before.
    double maxElementWidth = 0;
    double maxElementHeight = 0;
    int startIndex = -1;
    int endIndex = -1;
    bool indexInViewCalculated = false;
    // Counts the elements in layout by asking every index (the reference the target's own
    // count is checked against); not reflected.
    bool countByWalking = false;

    // ---- Properties ----
    // A changed value invalidates the target's size and display list.
    // in use; a justifying pass may replace it
    RT_PROPERTY(double, horizontalGap, 6);
    RT_PROPERTY(double, verticalGap, 6);
    int get_columnCount() const { return _columnCount; }
    RT_PROPERTY(int, requestedColumnCount, 0);
    int get_rowCount() const { return _rowCount; }
    RT_PROPERTY(int, requestedRowCount, 0);
    // in use
    RT_PROPERTY(double, columnWidth, NAN);
    RT_PROPERTY(double, rowHeight, NAN);
    UI_PROPERTY(double, padding, 0, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingLeft, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingRight, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingTop, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingBottom, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(String, horizontalAlign, "justify", Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(String, verticalAlign, "justify", Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(String, columnAlign, "left", Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(String, rowAlign, "top", Invalidate::Size | Invalidate::DisplayList);
    // "orientationChanged" follows only when somebody listens.
    RT_PROPERTY(String, orientation, "rows");

    // ---- Passes ----
    using LayoutBase::invalidateTargetSizeAndDisplayList;
    // Leaves the counts, column width and row height as they were.
    void measure() override;
    // Counts and cell size for the space (NaN: no size on that axis).
    void calculateRowAndColumn(double width, double height);
    void updateMaxElementSize();
    void updateMaxElementSizeVirtual();
    void updateMaxElementSizeReal();
    void clearVirtualLayoutCache() override;
    void scrollPositionChanged() override;
    // Whole rows (columns) from the first the window touches to the last; whether it changed.
    bool getIndexInView();
    void updateDisplayList(double width, double height) override;
    void sizeAndPositionElement(ILayoutElement* element, int x, int y, int cellWidth, int cellHeight);
    // Spreads the space the grid leaves over the gaps or the cells; the results stay.
    void adjustForJustify(double width, double height);

    // ---- Scrolling by rows and columns ----
    Ref<Rectangle> getElementBoundsLeftOfScrollRect(Rectangle* scrollRect) override;
    Ref<Rectangle> getElementBoundsRightOfScrollRect(Rectangle* scrollRect) override;
    Ref<Rectangle> getElementBoundsAboveScrollRect(Rectangle* scrollRect) override;
    Ref<Rectangle> getElementBoundsBelowScrollRect(Rectangle* scrollRect) override;
    double leftEdge(int columnIndex);
    double rightEdge(int columnIndex);
    double topEdge(int rowIndex);
    double bottomEdge(int rowIndex);

private:
    int _columnCount = -1;  // of the last computation
    int _rowCount = -1;

    double hGap() const { return orZero(_horizontalGap); }
    double vGap() const { return orZero(_verticalGap); }
    double padLeft() const { return sidePadding(_paddingLeft, _padding); }
    double padRight() const { return sidePadding(_paddingRight, _padding); }
    double padTop() const { return sidePadding(_paddingTop, _padding); }
    double padBottom() const { return sidePadding(_paddingBottom, _padding); }
    bool byColumns() const { return _orientation == "columns"; }
    // The target, or the null-object fault for callers that come without one.
    Ref<GroupBase> requireTarget();
};
