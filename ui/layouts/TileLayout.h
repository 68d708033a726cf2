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
    double _horizontalGap = 6;           // in use; a justifying pass may replace it
    double explicitVerticalGap = NAN;
    double _verticalGap = 6;
    int _columnCount = -1;  // of the last computation
    int _requestedColumnCount = 0;
    int _rowCount = -1;
    int _requestedRowCount = 0;
    double explicitColumnWidth = NAN;  // NaN: from the elements
    double _columnWidth = NAN;         // in use
    double explicitRowHeight = NAN;
    double _rowHeight = NAN;
    double _padding = 0;
    double _paddingLeft = NAN;
    double _paddingRight = NAN;
    double _paddingTop = NAN;
    double _paddingBottom = NAN;
    String _horizontalAlign = "justify";
    String _verticalAlign = "justify";
    String _columnAlign = "left";
    String _rowAlign = "top";
    String _orientation = "rows";
    // Largest preferred sizes seen since the cache was last cleared; they never shrink before.
    double maxElementWidth = 0;
    double maxElementHeight = 0;
    int startIndex = -1;
    int endIndex = -1;
    bool indexInViewCalculated = false;

    // ---- Properties ----
    // A changed value invalidates the target's size and display list.
    double get_horizontalGap() const { return _horizontalGap; }
    double set_horizontalGap(double value);
    double get_verticalGap() const { return _verticalGap; }
    double set_verticalGap(double value);
    int get_columnCount() const { return _columnCount; }
    int get_requestedColumnCount() const { return _requestedColumnCount; }
    int set_requestedColumnCount(int value);
    int get_rowCount() const { return _rowCount; }
    int get_requestedRowCount() const { return _requestedRowCount; }
    int set_requestedRowCount(int value);
    double get_columnWidth() const { return _columnWidth; }
    double set_columnWidth(double value);
    double get_rowHeight() const { return _rowHeight; }
    double set_rowHeight(double value);
    double get_padding() const { return _padding; }
    double set_padding(double value);
    double get_paddingLeft() const { return _paddingLeft; }
    double set_paddingLeft(double value);
    double get_paddingRight() const { return _paddingRight; }
    double set_paddingRight(double value);
    double get_paddingTop() const { return _paddingTop; }
    double set_paddingTop(double value);
    double get_paddingBottom() const { return _paddingBottom; }
    double set_paddingBottom(double value);
    const String& get_horizontalAlign() const { return _horizontalAlign; }
    String set_horizontalAlign(const String& value);
    const String& get_verticalAlign() const { return _verticalAlign; }
    String set_verticalAlign(const String& value);
    const String& get_columnAlign() const { return _columnAlign; }
    String set_columnAlign(const String& value);
    const String& get_rowAlign() const { return _rowAlign; }
    String set_rowAlign(const String& value);
    const String& get_orientation() const { return _orientation; }
    // "orientationChanged" follows only when somebody listens.
    String set_orientation(const String& value);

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
    double hGap() const { return orZero(_horizontalGap); }
    double vGap() const { return orZero(_verticalGap); }
    double padLeft() const { return sidePadding(_paddingLeft, _padding); }
    double padRight() const { return sidePadding(_paddingRight, _padding); }
    double padTop() const { return sidePadding(_paddingTop, _padding); }
    double padBottom() const { return sidePadding(_paddingBottom, _padding); }
    bool byColumns() const { return _orientation == "columns"; }
    void setIfChanged(double& field, double value);
    void setIfChanged(String& field, const String& value);
    // The target, or the null-object fault for callers that come without one.
    Ref<GroupBase> requireTarget();
};
