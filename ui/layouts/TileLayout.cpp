/*
 * Arranges elements in a grid of equal cells. A display pass takes the row and column counts from
 * the size, shares out spare space, finds the index range in view and places each element of that
 * range in its cell. With virtual layout the range covers only the visible cells, and scrolling
 * can find it ahead of the pass. The current gaps, cell sizes and counts are working values that
 * passes overwrite, so the values set by the user are kept apart in the explicit and requested
 * fields. The edge methods turn cell indices back into pixels for step scrolling.
 */
#include "ui/layouts/TileLayout.h"
#include <algorithm>
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/components/supportClasses/GroupBase.h"

namespace {
// Products of counts stay inside the int range before clamping to the element indices.
int clampIndex(long long v, int last) { return int(std::min<long long>(last, std::max<long long>(0, v))); }
}  // namespace

// For methods that cannot go on without a target; measure and updateDisplayList return quietly
// instead.
Ref<GroupBase> TileLayout::requireTarget() {
    Ref<GroupBase> t = get__target();
    if (!t) throwFault(Fault::NullObjectReference);
    return t;
}

// ---- Properties ----

double TileLayout::set_horizontalGap(double value) {
    if (!assign(_horizontalGap, value, Invalidate::Size | Invalidate::DisplayList)) return value;
    // Kept apart because adjustForJustify may overwrite the current gap and needs this value to
    // start again.
    explicitHorizontalGap = value;
    // The event is built only if someone listens; both gaps share this one type.
    if (hasEventListener("gapChanged")) dispatchEvent(make<Event>("gapChanged"));
    return value;
}

double TileLayout::set_verticalGap(double value) {
    if (!assign(_verticalGap, value, Invalidate::Size | Invalidate::DisplayList)) return value;
    explicitVerticalGap = value;
    if (hasEventListener("gapChanged")) dispatchEvent(make<Event>("gapChanged"));
    return value;
}

int TileLayout::set_requestedColumnCount(int value) {
    if (!assign(_requestedColumnCount, value, Invalidate::Size | Invalidate::DisplayList)) return value;
    // Makes the request readable at once; the next calculateRowAndColumn replaces it with the real
    // count.
    _columnCount = value;
    return value;
}

int TileLayout::set_requestedRowCount(int value) {
    if (!assign(_requestedRowCount, value, Invalidate::Size | Invalidate::DisplayList)) return value;
    _rowCount = value;
    return value;
}

double TileLayout::set_columnWidth(double value) {
    if (!assign(_columnWidth, value, Invalidate::Size | Invalidate::DisplayList)) return value;
    // Kept apart since calculateRowAndColumn resets the current width and justification may
    // stretch it. While this is NaN the largest element decides.
    explicitColumnWidth = value;
    return value;
}

double TileLayout::set_rowHeight(double value) {
    if (!assign(_rowHeight, value, Invalidate::Size | Invalidate::DisplayList)) return value;
    explicitRowHeight = value;
    return value;
}


String TileLayout::set_orientation(const String& value) {
    if (!assign(_orientation, value, Invalidate::Size | Invalidate::DisplayList)) return value;
    if (hasEventListener("orientationChanged")) dispatchEvent(make<Event>("orientationChanged"));
    return value;
}

// ---- The grid ----

void TileLayout::calculateRowAndColumn(double width, double height) {
    // Works out counts and cell size for the given outer size, where NaN means that side is open.
    // It overwrites the current counts and cell sizes, so a caller that only wants to know them
    // must save and restore them, as measure does.
    Ref<GroupBase> t = requireTarget();
    const double hg = hGap(), vg = vGap();
    // -1 marks a count as still open; the steps below fill one in and derive the other from it.
    _columnCount = -1;
    _rowCount = -1;

    // Null elements and non-layout elements still count; only those out of layout do not.
    // The target knows which of its elements exist: a data group's renderers are a few
    // hundred among a million items.
    int count = t->get_numElements() -
                (countByWalking ? t->GroupBase::numElementsOutOfLayout() : t->numElementsOutOfLayout());
    // Zero counts tell updateDisplayList that there is nothing to place.
    if (count <= 0) {
        _columnCount = 0;
        _rowCount = 0;
        return;
    }
    if (std::isnan(explicitColumnWidth) || std::isnan(explicitRowHeight)) updateMaxElementSize();
    _columnWidth = std::isnan(explicitColumnWidth) ? maxElementWidth : explicitColumnWidth;
    _rowHeight = std::isnan(explicitRowHeight) ? maxElementHeight : explicitRowHeight;

    double stepX = _columnWidth + hg;
    // The step is a divisor below, and cells without size or a negative gap could bring it to 0 or
    // less.
    if (stepX <= 0) stepX = 1;
    double stepY = _rowHeight + vg;
    if (stepY <= 0) stepY = 1;
    const bool columns = byColumns();
    const bool hasWidth = !std::isnan(width), hasHeight = !std::isnan(height);

    if (_requestedColumnCount > 0 || _requestedRowCount > 0) {
        // A request is limited to what exists: 5 columns for 3 elements become 3.
        if (_requestedRowCount > 0) _rowCount = std::min(_requestedRowCount, count);
        if (_requestedColumnCount > 0) _columnCount = std::min(_requestedColumnCount, count);
    } else if (hasWidth && (!hasHeight || !columns)) {
        // One gap is added because n columns have only n - 1 gaps. For 320 pixels, columns of 100
        // and a gap of 10, 330 / 110 gives 3; without the extra gap it would give 2.
        double space = mulMax(0, width - padLeft() - padRight()) + hg;
        _columnCount = std::max(1, std::min(floorInt(space / stepX), count));
    } else if (hasHeight) {
        // Reached when the width is open or the grid fills by columns; the same sum as for the
        // width, along the other axis.
        double space = mulMax(0, height - padTop() - padBottom()) + vg;
        _rowCount = std::max(1, std::min(floorInt(space / stepY), count));
    } else {
        // The side of a square that would hold every cell; not limited by the count.
        double side = std::sqrt(count * stepX * stepY);
        // For 12 cells with steps of 100 by 50 the side is about 245, so filling by rows gives 2
        // columns and then 6 rows.
        if (columns) _rowCount = std::max(1, truncInt(floatRound(side / stepY)));
        else _columnCount = std::max(1, truncInt(floatRound(side / stepX)));
    }
    // Rounded up so that a part-filled last row counts: 10 elements in 3 columns need 4 rows.
    if (_rowCount == -1) _rowCount = std::max(1, ceilInt(double(count) / _columnCount));
    if (_columnCount == -1) _columnCount = std::max(1, ceilInt(double(count) / _rowCount));
    // Both requested: the count along the fill direction stays, the other grows.
    if (_requestedColumnCount > 0 && _requestedRowCount > 0) {
        // With 3 columns and 2 rows requested, 10 elements give 4 rows. The result can also be
        // smaller than the request: 4 elements with 5 rows requested give 2.
        if (_orientation == "rows") _rowCount = std::max(1, ceilInt(double(count) / _requestedColumnCount));
        else _columnCount = std::max(1, ceilInt(double(count) / _requestedRowCount));
    }
}

void TileLayout::updateMaxElementSize() {
    if (!get__target()) return;
    if (get_useVirtualLayout()) updateMaxElementSizeVirtual();
    else updateMaxElementSizeReal();
}

// Visits every element, but starts from the maximum already known, so an element that shrinks does
// not shrink the cells until clearVirtualLayoutCache resets it.
void TileLayout::updateMaxElementSizeReal() {
    Ref<GroupBase> t = requireTarget();
    int n = t->get_numElements();
    for (int i = 0; i < n; ++i) {
        ILayoutElement* e = inLayout(t->getElementAt(i));
        if (!e) continue;
        maxElementWidth = mulMax(maxElementWidth, e->get_preferredWidth());
        maxElementHeight = mulMax(maxElementHeight, e->get_preferredHeight());
    }
}

void TileLayout::updateMaxElementSizeVirtual() {
    Ref<GroupBase> t = requireTarget();
    Rectangle* typical = get_typicalLayoutRect();
    // The typical element stands in for those not looked at, and 22 by 22 is used when there is
    // none.
    maxElementWidth = mulMax(maxElementWidth, typical ? typical->width : 22);
    maxElementHeight = mulMax(maxElementHeight, typical ? typical->height : 22);
    // Uses the range found last, which is why updateDisplayList calculates again once it has the
    // new range.
    if (startIndex == -1 || endIndex == -1) return;
    for (int i = startIndex; i <= endIndex; ++i) {
        ILayoutElement* e = inLayout(t->getVirtualElementAt(i));
        if (!e) continue;
        maxElementWidth = mulMax(maxElementWidth, e->get_preferredWidth());
        maxElementHeight = mulMax(maxElementHeight, e->get_preferredHeight());
    }
}

// Shares out the space left beside the cells, either between them or inside them. It relies on the
// counts and cell sizes that calculateRowAndColumn has just set, and running it twice without that
// step would stretch cells already stretched.
void TileLayout::adjustForJustify(double width, double height) {
    double targetWidth = mulMax(0, width - padLeft() - padRight());
    double targetHeight = mulMax(0, height - padTop() - padBottom());
    // An explicit gap comes back only here, after the counts were taken with the last one.
    if (!std::isnan(explicitVerticalGap)) _verticalGap = explicitVerticalGap;
    if (!std::isnan(explicitHorizontalGap)) _horizontalGap = explicitHorizontalGap;
    _verticalGap = orZero(_verticalGap);
    _horizontalGap = orZero(_horizontalGap);

    // Free space is measured against the cells alone; the gaps are not yet taken off.
    double freeY = targetHeight - _rowHeight * _rowCount;
    double freeX = targetWidth - _columnWidth * _columnCount;
    if (freeY > 0) {
        // The gap takes over all the free space. The divisor is at least 1, so a single row does
        // not divide by 0.
        if (_rowAlign == "justifyUsingGap") _verticalGap = freeY / mulMax(1, _rowCount - 1);
        else if (_rowAlign == "justifyUsingHeight" && _rowCount > 0)
            _rowHeight += (freeY - (_rowCount - 1) * _verticalGap) / _rowCount;
    }
    if (freeX > 0) {
        // Three columns of 100 in 340 pixels leave 40: as gaps that is 20 each. With a fixed gap
        // of 5, widening gives (40 - 10) / 3 = 10 more per column. If the gaps need more than the
        // free space, the sum turns negative and the columns shrink to fit.
        if (_columnAlign == "justifyUsingGap") _horizontalGap = freeX / mulMax(1, _columnCount - 1);
        else if (_columnAlign == "justifyUsingWidth" && _columnCount > 0)
            _columnWidth += (freeX - (_columnCount - 1) * _horizontalGap) / _columnCount;
    }
}

// Without this reset the cells could only grow, because both update methods start from the old
// maximum.
void TileLayout::clearVirtualLayoutCache() {
    LayoutBase::clearVirtualLayoutCache();
    maxElementWidth = 0;
    maxElementHeight = 0;
}

// ---- Passes ----

void TileLayout::measure() {
    Ref<GroupBase> t = get__target();
    if (!t) return;
    // Calculating here must not disturb the grid on display: a scroll before the next display pass
    // still computes its range from these values.
    const int keptColumns = _columnCount, keptRows = _rowCount;
    const double keptWidth = _columnWidth, keptHeight = _rowHeight;
    calculateRowAndColumn(t->get_explicitWidth(), t->get_explicitHeight());
    // A requested count reserves its full room even when fewer elements exist, undoing the limit
    // set during calculation.
    int columns = _requestedColumnCount > 0 ? _requestedColumnCount : _columnCount;
    int rows = _requestedRowCount > 0 ? _requestedRowCount : _rowCount;
    const double hg = hGap(), vg = vGap();
    // Three columns of 100 with a gap of 10 take 3 * 110 - 10 = 320; the last column has no gap
    // after it. No columns take 0 rather than minus one gap.
    double gridWidth = columns > 0 ? (_columnWidth + hg) * columns - hg : 0;
    double gridHeight = rows > 0 ? (_rowHeight + vg) * rows - vg : 0;
    t->set_measuredWidth(ceilInt(padLeft() + padRight() + gridWidth));
    t->set_measuredHeight(ceilInt(padTop() + padBottom() + gridHeight));
    _columnCount = keptColumns;
    _rowCount = keptRows;
    _columnWidth = keptWidth;
    _rowHeight = keptHeight;
}

void TileLayout::updateDisplayList(double width, double height) {
    LayoutBase::updateDisplayList(width, height);
    Ref<GroupBase> t = get__target();
    if (!t) return;
    const double pl = padLeft(), pr = padRight(), pt = padTop(), pb = padBottom();

    // The scroll found the range with the last grid, unless elements went away since.
    if (indexInViewCalculated && endIndex < t->get_numElements()) {
        // The range found by scrolling serves one pass; the next one works everything out again
        // unless another scroll sets the flag.
        indexInViewCalculated = false;
    } else {
        indexInViewCalculated = false;
        calculateRowAndColumn(width, height);
        if (_rowCount == 0 || _columnCount == 0) {
            // An empty grid still takes up its padding.
            t->setContentSize(pl + pr, pt + pb);
            return;
        }
        // Justify first, then look for the range: getIndexInView divides by the final cell size
        // and gap.
        adjustForJustify(width, height);
        getIndexInView();
    }
    if (get_useVirtualLayout()) {
        // Once more, so that the elements of the range take part in the largest size.
        calculateRowAndColumn(width, height);
        // The calculation has put back the unstretched cell size, so the spare space must be
        // shared out again.
        adjustForJustify(width, height);
    }
    if (startIndex == -1 || endIndex == -1) {
        t->setContentSize(0, 0);
        return;
    }
    t->setVirtualElementIndicesInView(startIndex, endIndex);

    const bool columns = byColumns();
    const double hg = hGap(), vg = vGap();
    // Keeps the divisions below from dividing by 0.
    const int rowsForIndex = std::max(1, _rowCount), columnsForIndex = std::max(1, _columnCount);
    // Number of the next cell. It starts at the range's first index so that a virtual range lands
    // where it belongs, and goes up only for placed elements. With 3 columns filled by rows, cell
    // 7 is row 2, column 1.
    int k = startIndex;
    for (int i = startIndex; i <= endIndex; ++i) {
        ILayoutElement* e = inLayout(get_useVirtualLayout() ? t->getVirtualElementAt(i) : t->getElementAt(i));
        if (!e) continue;  // takes no cell: the next element moves up
        int row, column;
        if (columns) {
            column = k / rowsForIndex;
            row = k % rowsForIndex;
        } else {
            row = k / columnsForIndex;
            column = k % columnsForIndex;
        }
        // Truncated after multiplying, so fractions from justifying do not add up: at a step of
        // 33.5, column 3 starts at 100, not at 3 * 33 = 99.
        int x = truncInt((_columnWidth + hg) * column + pl);
        int y = truncInt((_rowHeight + vg) * row + pt);
        sizeAndPositionElement(e, x, y, truncInt(_columnWidth), truncInt(_rowHeight));
        ++k;
    }
    // Covers the whole grid, not just the range placed, so that the content size does not depend
    // on the scroll position.
    t->setContentSize(ceilInt(pl + pr + (_columnWidth + hg) * _columnCount - hg),
                      ceilInt(pt + pb + (_rowHeight + vg) * _rowCount - vg));
}

// Fits one element into its cell. "justify" wins over a percentage, which is taken of the cell and
// not of the container; with neither, NaN is passed on for that axis.
void TileLayout::sizeAndPositionElement(ILayoutElement* element, int x, int y, int cellWidth, int cellHeight) {
    double width = NAN, height = NAN;
    if (_horizontalAlign == "justify") width = cellWidth;
    else if (!std::isnan(element->get_percentWidth())) width = cellWidth * element->get_percentWidth() * 0.01;
    if (_verticalAlign == "justify") height = cellHeight;
    else if (!std::isnan(element->get_percentHeight())) height = cellHeight * element->get_percentHeight() * 0.01;
    element->setLayoutBoundsSize(floatRound(width), floatRound(height));

    // Uses the size the element really took. An element of 60 in a cell of 100 moves by 40 for
    // "right" and 20 for "center"; other values leave it at the cell's corner.
    double ex = x, ey = y;
    if (_horizontalAlign == "right") ex = cellWidth - element->get_layoutBoundsWidth() + x;
    else if (_horizontalAlign == "center") ex = (cellWidth - element->get_layoutBoundsWidth()) * 0.5 + x;
    if (_verticalAlign == "bottom") ey = cellHeight - element->get_layoutBoundsHeight() + y;
    else if (_verticalAlign == "middle") ey = (cellHeight - element->get_layoutBoundsHeight()) * 0.5 + y;
    element->setLayoutBoundsPosition(floatRound(ex), floatRound(ey));
}

// ---- Virtual range ----

bool TileLayout::getIndexInView() {
    // Sets startIndex and endIndex, both inclusive, or -1 for both if there is nothing to show.
    // Returns true only if a virtual range has changed; the early exits return false even when
    // they set new indices.
    Ref<GroupBase> t = get__target();
    auto none = [this] {
        startIndex = endIndex = -1;
        return false;
    };
    if (!t) return none();
    int n = t->get_numElements();
    if (n <= 0) return none();
    if (!get_useVirtualLayout()) {
        startIndex = 0;
        endIndex = n - 1;
        return false;
    }
    double w = t->get_width(), h = t->get_height();
    if (std::isnan(w) || w == 0 || std::isnan(h) || h == 0) return none();
    const int oldStart = startIndex, oldEnd = endIndex;
    if (byColumns()) {
        double step = _columnWidth + hGap();
        // Without a positive step no cell can be found by division, so the whole list counts as
        // visible.
        if (step <= 0) {
            startIndex = 0;
            endIndex = n - 1;
            return false;
        }
        double scroll = t->get_horizontalScrollPosition();
        // Last is one past the final visible column. With a step of 110, scroll 250, width 300 and
        // no padding, first is 2 and last is 5; at 4 rows per column that makes elements 8 to 19,
        // cut off at the end of the list.
        int first = std::max(0, floorInt((scroll - padLeft()) / step));
        int last = std::max(0, ceilInt((scroll + w - padLeft()) / step));
        startIndex = clampIndex((long long)_rowCount * first, n - 1);
        endIndex = clampIndex((long long)_rowCount * last - 1, n - 1);
    } else {
        double step = _rowHeight + vGap();
        if (step <= 0) {
            startIndex = 0;
            endIndex = n - 1;
            return false;
        }
        double scroll = t->get_verticalScrollPosition();
        // The same search down the rows, where each row holds _columnCount elements.
        int first = std::max(0, floorInt((scroll - padTop()) / step));
        int last = std::max(0, ceilInt((scroll + h - padTop()) / step));
        startIndex = clampIndex((long long)_columnCount * first, n - 1);
        endIndex = clampIndex((long long)_columnCount * last - 1, n - 1);
    }
    return startIndex != oldStart || endIndex != oldEnd;
}

void TileLayout::scrollPositionChanged() {
    LayoutBase::scrollPositionChanged();
    // Without virtual layout all elements are already placed, and while the same cells stay in
    // view there is nothing new to place.
    if (!get_useVirtualLayout() || !getIndexInView()) return;
    // Lets the coming display pass use this range instead of calculating the grid first.
    indexInViewCalculated = true;
    if (Ref<GroupBase> t = get__target()) t->invalidateDisplayList();
}

// ---- Edges and scrolling ----

double TileLayout::leftEdge(int columnIndex) {
    if (columnIndex < 0) return 0;
    // Column 2 at a step of 110 with a left padding of 5 starts at 225. A negative index gives 0,
    // the container's edge, not the padding's.
    return mulMax(0, columnIndex * (_columnWidth + hGap())) + padLeft();
}

double TileLayout::rightEdge(int columnIndex) {
    if (columnIndex < 0) return 0;
    Ref<GroupBase> t = requireTarget();
    return mulMin(t->get_contentWidth(), columnIndex * (_columnWidth + hGap()) + _columnWidth) + padLeft();
}

double TileLayout::topEdge(int rowIndex) {
    if (rowIndex < 0) return 0;
    return mulMax(0, rowIndex * (_rowHeight + vGap())) + padTop();
}

double TileLayout::bottomEdge(int rowIndex) {
    if (rowIndex < 0) return 0;
    Ref<GroupBase> t = requireTarget();
    return mulMin(t->get_contentHeight(), rowIndex * (_rowHeight + vGap()) + _rowHeight) + padTop();
}

namespace {
// Sets the vertical extent alone; the horizontal values keep the new rectangle's defaults.
Ref<Rectangle> verticalSpan(double top, double bottom) {
    auto r = make<Rectangle>();
    r->set_top(top);
    r->set_bottom(bottom);
    return r;
}
Ref<Rectangle> horizontalSpan(double left, double right) {
    auto r = make<Rectangle>();
    r->set_left(left);
    r->set_right(right);
    return r;
}
// Hands the rectangle through so that callers can check and use it in one expression.
Rectangle* requireRect(Rectangle* r) {
    if (!r) throwFault(Fault::NullObjectReference);
    return r;
}
}  // namespace

Ref<Rectangle> TileLayout::getElementBoundsAboveScrollRect(Rectangle* scrollRect) {
    double top = requireRect(scrollRect)->get_top(), content = requireTarget()->get_contentHeight();
    double pt = padTop(), pb = padBottom();
    if (!(top <= content - pb)) return verticalSpan(content - pb, content);  // in the bottom padding, or NaN
    if (top <= pt) return verticalSpan(0, pt);
    // Stepping back one pixel picks the row before when a row starts exactly at the window's top.
    // With rows of 50, a gap of 10, no padding and top 120, 119 / 60 gives row 1, from 60 to 110.
    int row = floorInt((top - 1 - pt) / (_rowHeight + vGap()));
    return verticalSpan(topEdge(row), bottomEdge(row));
}

Ref<Rectangle> TileLayout::getElementBoundsBelowScrollRect(Rectangle* scrollRect) {
    double bottom = requireRect(scrollRect)->get_bottom(), content = requireTarget()->get_contentHeight();
    double pt = padTop(), pb = padBottom();
    // The negated test also catches NaN, which then gives the top padding strip.
    if (!(pt <= bottom)) return verticalSpan(0, pt);
    if (content - pb <= bottom) return verticalSpan(content - pb, content);
    // Adding the gap skips a row that ends exactly at the window's bottom: at 110, 121 / 60 gives
    // row 2, from 120 to 170. Without it the result would be row 1, already in view.
    int row = floorInt((bottom + 1 + vGap() - pt) / (_rowHeight + vGap()));
    return verticalSpan(topEdge(row), bottomEdge(row));
}

Ref<Rectangle> TileLayout::getElementBoundsLeftOfScrollRect(Rectangle* scrollRect) {
    double left = requireRect(scrollRect)->get_left(), content = requireTarget()->get_contentWidth();
    double pl = padLeft(), pr = padRight();
    // As in the vertical case, NaN ends up here and gives the padding at the far end.
    if (!(left <= content - pr)) return horizontalSpan(content - pr, content);
    if (left <= pl) return horizontalSpan(0, pl);
    int column = floorInt((left - 1 - pl) / (_columnWidth + hGap()));
    return horizontalSpan(leftEdge(column), rightEdge(column));
}

Ref<Rectangle> TileLayout::getElementBoundsRightOfScrollRect(Rectangle* scrollRect) {
    double right = requireRect(scrollRect)->get_right(), content = requireTarget()->get_contentWidth();
    double pl = padLeft(), pr = padRight();
    if (!(pl <= right)) return horizontalSpan(0, pl);
    if (content - pr <= right) return horizontalSpan(content - pr, content);
    // With columns of 100, a gap of 10 and the window ending at 210, 221 / 110 gives column 2,
    // from 220 to 320.
    int column = floorInt((right + 1 + hGap() - pl) / (_columnWidth + hGap()));
    return horizontalSpan(leftEdge(column), rightEdge(column));
}

RT_REGISTER_CLASS(TileLayout, "org.zavevuzo.kivUI.layouts.TileLayout", LayoutBase) {
    using C = TileLayout;
    RT_FIELD(explicitHorizontalGap);
    RT_PROP(horizontalGap);
    RT_FIELD(explicitVerticalGap);
    RT_PROP(verticalGap);
    // Read-only because each pass works it out; callers steer it through requestedColumnCount.
    RT_PROP_READONLY(columnCount);
    RT_PROP(requestedColumnCount);
    RT_PROP_READONLY(rowCount);
    RT_PROP(requestedRowCount);
    RT_FIELD(explicitColumnWidth);
    RT_PROP(columnWidth);
    RT_FIELD(explicitRowHeight);
    RT_PROP(rowHeight);
    RT_PROP(padding);
    RT_PROP(paddingLeft);
    RT_PROP(paddingRight);
    RT_PROP(paddingTop);
    RT_PROP(paddingBottom);
    RT_PROP(horizontalAlign);
    RT_PROP(verticalAlign);
    RT_PROP(columnAlign);
    RT_PROP(rowAlign);
    RT_PROP(orientation);
    RT_METHOD(invalidateTargetSizeAndDisplayList);
    RT_METHOD(measure);
    RT_METHOD(calculateRowAndColumn);
    RT_FIELD(maxElementWidth);
    RT_FIELD(maxElementHeight);
    RT_METHOD(updateMaxElementSize);
    RT_METHOD(updateMaxElementSizeVirtual);
    RT_METHOD(updateMaxElementSizeReal);
    RT_METHOD(clearVirtualLayoutCache);
    RT_FIELD(startIndex);
    RT_FIELD(endIndex);
    RT_FIELD(indexInViewCalculated);
    RT_METHOD(scrollPositionChanged);
    RT_METHOD(getIndexInView);
    RT_METHOD(updateDisplayList);
    b.methodRaw("sizeAndPositionElement", [](C* self, const DynArgs& a) {
        // Arguments left out read as an empty Dynamic instead of running past the end of the list.
        auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
        auto* element = arg(0).as<ILayoutElement>();
        // The method uses the element without a check, so anything that is not a layout element
        // must be stopped here.
        if (!element) throwFault(Fault::NullObjectReference);
        self->sizeAndPositionElement(element, arg(1).toInt(), arg(2).toInt(), arg(3).toInt(), arg(4).toInt());
        return Dynamic();
    });
    RT_METHOD(adjustForJustify);
    RT_METHOD(getElementBoundsLeftOfScrollRect);
    RT_METHOD(getElementBoundsRightOfScrollRect);
    RT_METHOD(getElementBoundsAboveScrollRect);
    RT_METHOD(getElementBoundsBelowScrollRect);
    RT_METHOD(leftEdge);
    RT_METHOD(rightEdge);
    RT_METHOD(topEdge);
    RT_METHOD(bottomEdge);
}
