/*
 * Stacks elements along one axis, with the same code for columns and rows; Axis translates between
 * main and cross lengths and widths and heights. Measuring and laying out each have a real path,
 * which visits all elements, and a virtual path, which handles those in view and estimates the
 * others. In the virtual path getIndexInView finds the range startIndex to endIndex,
 * updateDisplayListVirtual sizes and places that range, and the lengths found go into
 * elementSizeTable, from which later positions, totals and searches are summed. A scroll leaves
 * its range behind with indexInViewCalculated set, so that the next layout pass need not search
 * again.
 */
#include "ui/layouts/supportClasses/LinearLayoutBase.h"
#include <cmath>
#include <unordered_map>
#include "runtime/ClassBuilder.h"
#include "ui/components/supportClasses/GroupBase.h"
#include "ui/layouts/ChildInfo.h"

// The main axis is the stacking axis: y for the vertical stack, x for the horizontal one.
namespace {
// Lets the layout code speak of main and cross lengths alone. The setters take main first and swap
// for a column: main 30 and cross 100 become a size of 100 by 30 when v is true, and 30 by 100
// otherwise.
struct Axis {
    bool v;
    double mainPreferred(ILayoutElement* e) const { return v ? e->get_preferredHeight() : e->get_preferredWidth(); }
    double crossPreferred(ILayoutElement* e) const { return v ? e->get_preferredWidth() : e->get_preferredHeight(); }
    double mainPercent(ILayoutElement* e) const { return v ? e->get_percentHeight() : e->get_percentWidth(); }
    double crossPercent(ILayoutElement* e) const { return v ? e->get_percentWidth() : e->get_percentHeight(); }
    double mainMin(ILayoutElement* e) const { return v ? e->get_minHeight() : e->get_minWidth(); }
    double mainMax(ILayoutElement* e) const { return v ? e->get_maxHeight() : e->get_maxWidth(); }
    double mainBounds(ILayoutElement* e) const { return v ? e->get_layoutBoundsHeight() : e->get_layoutBoundsWidth(); }
    double crossBounds(ILayoutElement* e) const { return v ? e->get_layoutBoundsWidth() : e->get_layoutBoundsHeight(); }
    void setSize(ILayoutElement* e, double main, double cross) const {
        if (v) e->setLayoutBoundsSize(cross, main);
        else e->setLayoutBoundsSize(main, cross);
    }
    void setPosition(ILayoutElement* e, double main, double cross) const {
        if (v) e->setLayoutBoundsPosition(cross, main);
        else e->setLayoutBoundsPosition(main, cross);
    }
    double mainLength(GroupBase* t) const { return v ? t->get_height() : t->get_width(); }
    double crossLength(GroupBase* t) const { return v ? t->get_width() : t->get_height(); }
    double scrollPosition(GroupBase* t) const {
        return v ? t->get_verticalScrollPosition() : t->get_horizontalScrollPosition();
    }
    double contentMain(GroupBase* t) const { return v ? t->get_contentHeight() : t->get_contentWidth(); }
    double contentCross(GroupBase* t) const { return v ? t->get_contentWidth() : t->get_contentHeight(); }
    void setContentSize(GroupBase* t, double main, double cross) const {
        if (v) t->setContentSize(cross, main);
        else t->setContentSize(main, cross);
    }
    void setMeasured(GroupBase* t, double main, double cross) const {
        t->set_measuredWidth(v ? cross : main);
        t->set_measuredHeight(v ? main : cross);
    }
    double windowStart(Rectangle* r) const { return v ? r->get_top() : r->get_left(); }
    double windowEnd(Rectangle* r) const { return v ? r->get_bottom() : r->get_right(); }
    // The literals differ by axis: a column is placed "middle"/"bottom", a row "center"/"right".
    const char* mainCenter() const { return v ? "middle" : "center"; }
    const char* mainEnd() const { return v ? "bottom" : "right"; }
    const char* crossCenter() const { return v ? "center" : "middle"; }
    const char* crossEnd() const { return v ? "right" : "bottom"; }
};

}  // namespace

// resolvedPadding fills this by position, so the order of the fields matters.
struct LinearLayoutBase::Padding {
    double mainStart, mainEnd, crossStart, crossEnd;
};

// With a general padding of 5, a top padding of 10 and the other sides NaN, a column gets 10, 5,
// 5, 5 and a row gets 5, 5, 10, 5.
LinearLayoutBase::Padding LinearLayoutBase::resolvedPadding() const {
    double left = sidePadding(_paddingLeft, _padding), right = sidePadding(_paddingRight, _padding);
    double top = sidePadding(_paddingTop, _padding), bottom = sidePadding(_paddingBottom, _padding);
    if (_vertical) return {top, bottom, left, right};
    return {left, right, top, bottom};
}

// Without a typical rectangle an element counts as 71 wide and 22 high in both orientations;
// typicalCross gives the other half of the pair.
double LinearLayoutBase::typicalMain() const {
    Rectangle* typical = get_typicalLayoutRect();
    if (!typical) return _vertical ? 22 : 71;
    return _vertical ? typical->height : typical->width;
}

double LinearLayoutBase::typicalCross() const {
    Rectangle* typical = get_typicalLayoutRect();
    if (!typical) return _vertical ? 71 : 22;
    return _vertical ? typical->width : typical->height;
}

double LinearLayoutBase::knownSize(int index) const {
    // NaN covers both an entry not measured yet and an index past the end of the table.
    double v = elementSizeTable.at(index);
    return std::isnan(v) ? typicalMain() : v;
}

// ---- Properties ----



double LinearLayoutBase::set_gap(double value) {
    if (!assign(_gap, value, Invalidate::Size | Invalidate::DisplayList)) return value;
    // The event object is created just when somebody listens.
    if (hasEventListener("gapChanged")) dispatchEvent(make<Event>("gapChanged"));
    return value;
}


// ---- Measuring ----

void LinearLayoutBase::measure() {
    if (!get__target()) return;
    if (get_useVirtualLayout()) measureVirtual();
    else measureReal();
}

// Sums the preferred lengths and takes the largest cross length. Three elements of 20, 30 and 20
// with gap 6 and padding 5 give 70 + 12 + 10 = 92. Elements out of layout count neither for length
// nor for gaps.
void LinearLayoutBase::measureReal() {
    Ref<GroupBase> t = get__target();
    const Axis ax{_vertical};
    int n = t->get_numElements();
    int inLayoutCount = n;
    double main = 0, cross = 0;
    for (int i = 0; i < n; ++i) {
        ILayoutElement* e = inLayout(t->getElementAt(i));
        if (!e) {
            --inLayoutCount;
            continue;
        }
        main += ax.mainPreferred(e);
        cross = mulMax(cross, ax.crossPreferred(e));
    }
    // Gaps lie only between elements: an empty stack is its padding, not padding - gap.
    if (inLayoutCount > 1) main += (inLayoutCount - 1) * gapInUse();
    Padding p = resolvedPadding();
    ax.setMeasured(t.get(), std::ceil(main + p.mainStart + p.mainEnd), std::ceil(cross + p.crossStart + p.crossEnd));
}

// Starts from the table's total, where unseen elements count with their known or typical length,
// then corrects it for the elements in view.
void LinearLayoutBase::measureVirtual() {
    Ref<GroupBase> t = get__target();
    const Axis ax{_vertical};
    double cross = mulMax(_maxElementCrossSize, typicalCross());
    double main = getElementTotalSize();
    int n = t->get_numElements();
    if (Ref<VectorInt> inView = t->getElementIndicesInView()) {
        for (int i : inView->items) {
            // The indices come from the target's record of its view and may lie outside the
            // present elements, for which getElementAt would throw.
            if (i < 0 || i >= n) continue;
            ILayoutElement* e = inLayout(t->getElementAt(i));
            if (!e) continue;
            // Swaps the table's length for the current preferred one: an entry of 22 for an
            // element that now prefers 30 adds 8.
            main += ax.mainPreferred(e) - knownSize(i);
            cross = mulMax(cross, ax.crossPreferred(e));
        }
    }
    Padding p = resolvedPadding();
    ax.setMeasured(t.get(), std::ceil(main + p.mainStart + p.mainEnd), std::ceil(cross + p.crossStart + p.crossEnd));
}

// ---- Laying out ----

void LinearLayoutBase::updateDisplayList(double width, double height) {
    if (!get__target()) return;
    if (get_useVirtualLayout()) updateDisplayListVirtual(width, height);
    else updateDisplayListReal(width, height);
}

// Works in three stages: a first loop sorts elements into fixed and percentage ones, the space
// left is then shared out, and a last loop sizes and places. Sizes must be settled before placing
// because centre and end alignment start from the space left over.
void LinearLayoutBase::updateDisplayListReal(double width, double height) {
    Ref<GroupBase> t = get__target();
    const Axis ax{_vertical};
    const Padding p = resolvedPadding();
    const double gap = gapInUse();
    const String& mainAlign = _vertical ? _verticalAlign : _horizontalAlign;
    const String& crossAlign = _vertical ? _horizontalAlign : _verticalAlign;
    // Paddings larger than the target leave 0 rather than a negative length.
    const double targetMain = mulMax(0, (_vertical ? height : width) - p.mainStart - p.mainEnd);
    const double targetCross = mulMax(0, (_vertical ? width : height) - p.crossStart - p.crossEnd);

    const bool mainJustify = mainAlign == "justify";
    const bool crossJustify = crossAlign == "justify" || crossAlign == "contentJustify";
    // Share of the spare cross space put before an element: 0 at the start, 0.5 centred, 1 at the
    // end. An alignment that matches no case stays at the start.
    double crossFactor = 0;
    if (!crossJustify) {
        if (crossAlign == ax.crossCenter()) crossFactor = 0.5;
        else if (crossAlign == ax.crossEnd()) crossFactor = 1;
    }

    int n = t->get_numElements();
    int inLayoutCount = n;
    double pos = p.mainStart;
    double totalPreferred = 0, totalPercent = 0;
    std::vector<Ref<ChildInfo>> flexible;
    // Begins as the whole inner length; fixed elements and gaps are taken off, and what remains
    // goes to percentage elements or to alignment. Under justify, preferred lengths go to
    // totalPreferred instead and percentages are not looked at.
    double toDistribute = targetMain;

    for (int i = 0; i < n; ++i) {
        ILayoutElement* e = inLayout(t->getElementAt(i));
        if (!e) {
            --inLayoutCount;
            continue;
        }
        // This maximum just grows from pass to pass; clearVirtualLayoutCache is where it goes back
        // to 0.
        _maxElementCrossSize = mulMax(_maxElementCrossSize, ax.crossPreferred(e));
        if (mainJustify) {
            totalPreferred += ax.mainPreferred(e);
        } else if (!std::isnan(ax.mainPercent(e))) {
            totalPercent += ax.mainPercent(e);
            auto info = make<ChildInfo>();
            info->layoutElement = e;
            info->percent = ax.mainPercent(e);
            info->min = ax.mainMin(e);
            info->max = ax.mainMax(e);
            flexible.push_back(info);
        } else {
            toDistribute -= ax.mainPreferred(e);
        }
    }

    const double gaps = inLayoutCount > 1 ? gap * (inLayoutCount - 1) : 0;
    toDistribute -= gaps;
    // Written as a negation so that NaN becomes 0 as well as a negative remainder.
    if (!(toDistribute > 0)) toDistribute = 0;
    // Unlike toDistribute this may be negative, which tells the justify branch that the preferred
    // lengths do not fit.
    const double excess = targetMain - totalPreferred - gaps;

    // Keyed by element, because flexChildrenProportionally reorders the list and its positions no
    // longer follow the stacking order.
    std::unordered_map<ILayoutElement*, double> flexSizes;
    double average = 0;
    int largeCount = inLayoutCount;
    if (mainJustify && excess < 0) {
        // Elements at or below the average keep their preferred length and the larger ones share
        // the rest equally. Lengths 10, 50 and 60 in a space of 90 without gaps: the average is
        // 30, the first keeps 10, and the other two get 80 / 2 = 40.
        average = toDistribute / inLayoutCount;
        for (int i = 0; i < n; ++i) {
            ILayoutElement* e = inLayout(t->getElementAt(i));
            if (!e || !(ax.mainPreferred(e) <= average)) continue;
            toDistribute -= ax.mainPreferred(e);
            --largeCount;
        }
        if (!(toDistribute > 0)) toDistribute = 0;
    } else if (!mainJustify && totalPercent > 0) {
        flexChildrenProportionally(targetMain, toDistribute, totalPercent, flexible);
        // The rounding error moves on to the next element so that the total holds. Three shares of
        // 33.33 become 33, 34 and 33 instead of three times 33.
        double carry = 0;
        for (const Ref<ChildInfo>& c : flexible) {
            double size = floatRound(c->size + carry);
            carry += c->size - size;
            flexSizes[c->layoutElement] = size;
            toDistribute -= size;
        }
        if (!(toDistribute > 0)) toDistribute = 0;
    }

    // Whatever the percentage elements did not use moves the whole stack. One 50 percent element
    // in a space of 200 takes 100, so centring starts it 50 after the padding.
    if (mainAlign == ax.mainCenter()) pos = p.mainStart + toDistribute * 0.5;
    else if (mainAlign == ax.mainEnd()) pos = p.mainStart + toDistribute;

    // Starting from the paddings makes the content size of an empty stack the sum of its paddings.
    double maxCrossExtent = p.crossStart, maxMainExtent = p.mainStart;
    double justifyCross = std::ceil(targetCross);
    if (crossAlign == "contentJustify") justifyCross = std::ceil(mulMax(targetCross, _maxElementCrossSize));
    double carry = 0;

    for (int i = 0; i < n; ++i) {
        ILayoutElement* e = inLayout(t->getElementAt(i));
        if (!e) continue;
        // Stays NaN when no length was worked out: for fixed elements, for small ones under a
        // tight justify, and when the preferred lengths fit exactly.
        double mainSize = NAN;
        if (mainJustify) {
            double child = NAN;
            // Spare room is shared in proportion to the preferred lengths: 20 and 40 in a space of
            // 90 without gaps become 30 and 60.
            if (excess > 0) child = ax.mainPreferred(e) * toDistribute / totalPreferred;
            else if (excess < 0 && ax.mainPreferred(e) > average) child = toDistribute / largeCount;
            if (!std::isnan(child)) {
                mainSize = floatRound(child + carry);
                carry += child - mainSize;
            }
        } else {
            auto it = flexSizes.find(e);
            if (it != flexSizes.end()) mainSize = it->second;
        }
        double crossPos;
        if (crossJustify) {
            crossPos = p.crossStart;
            ax.setSize(e, mainSize, justifyCross);
        } else {
            double crossSize = NAN;
            double percent = ax.crossPercent(e);
            // Percentages above 100 count as 100. 25 percent of 90 is 22.5, which rounds up to 23.
            if (!std::isnan(percent)) crossSize = floatRound(mulMin(100, percent) * targetCross * 0.01);
            ax.setSize(e, mainSize, crossSize);
            // Uses the bounds the element really has, so the size must be set first. An element
            // larger than the space stays at the start padding.
            double spare = (targetCross - ax.crossBounds(e)) * crossFactor;
            if (!(spare > 0)) spare = 0;
            crossPos = p.crossStart + spare;
        }
        ax.setPosition(e, floatRound(pos), floatRound(crossPos));
        // The advance uses the length rounded up, so a 20.4 long element makes the next one start
        // 21 plus the gap further on. The rounding of the position itself does not feed back into
        // pos.
        double dCross = std::ceil(ax.crossBounds(e)), dMain = std::ceil(ax.mainBounds(e));
        maxCrossExtent = mulMax(maxCrossExtent, crossPos + dCross);
        maxMainExtent = mulMax(maxMainExtent, pos + dMain);
        pos += dMain + gap;
    }
    ax.setContentSize(t.get(), std::ceil(maxMainExtent + p.mainEnd), std::ceil(maxCrossExtent + p.crossEnd));
}

// Shares space by percentage within minimum and maximum. Two 50 percent children in a space of
// 100, the first with minimum 70: both would get 50, so the first is fixed at 70 and the pass
// restarts with 30 for the second. The results go into the size field of the records, and the list
// itself is reordered with clamped records at the back.
void LinearLayoutBase::flexChildrenProportionally(double spaceForChildren, double spaceToDistribute,
                                                  double totalPercent, std::vector<Ref<ChildInfo>>& childInfoArray) {
    size_t n = childInfoArray.size();
    bool restart = true;
    // Ends because a restart happens just after n has dropped by one.
    while (restart && n > 0) {
        restart = false;
        // Percentages adding up to less than 100 should not fill everything: the part they do not
        // claim is held back as spare.
        double spare = spaceToDistribute - spaceForChildren * totalPercent / 100;
        if (spare > 0) spaceToDistribute -= spare;
        else spare = 0;
        double perPercent = spaceToDistribute / totalPercent;
        for (size_t i = 0; i < n; ++i) {
            Ref<ChildInfo> c = childInfoArray[i];
            double size = c->percent * perPercent;
            double bound = NAN;
            // Minimum is tested first and so wins over a smaller maximum.
            if (c->min > size) bound = c->min;
            else if (size > c->max) bound = c->max;
            if (std::isnan(bound)) {
                c->size = size;
                continue;
            }
            // Clamped: the record leaves the active part of the list and the pass starts over.
            c->size = bound;
            --n;
            childInfoArray[i] = childInfoArray[n];
            childInfoArray[n] = c;
            totalPercent -= c->percent;
            // Held-back space pays for a clamped length first: with spare 20 and a bound of 50 the
            // others lose 30, and with a bound of 10 they lose nothing.
            if (spare < bound) spaceToDistribute -= bound - spare;
            restart = true;
            break;
        }
    }
}

// Lays out just the range in view and learns from it: real lengths replace estimates in the table,
// and when they differ the target is asked to measure again.
void LinearLayoutBase::updateDisplayListVirtual(double width, double height) {
    Ref<GroupBase> t = get__target();
    const Axis ax{_vertical};
    int n = t->get_numElements();
    // The range the scroll found, unless elements went away since (a group would throw).
    if (!indexInViewCalculated || endIndex >= n) getIndexInView();
    // The range serves one pass; without a new scroll the next pass searches again, since sizes or
    // the window may have changed by then.
    indexInViewCalculated = false;
    const Padding p = resolvedPadding();
    const double gap = gapInUse();

    if (startIndex == -1 || endIndex == -1) {
        // A sized window that misses every element: rows made for an earlier one are parked.
        double w = t->get_width(), h = t->get_height();
        if (n > 0 && !std::isnan(w) && w != 0 && !std::isnan(h) && h != 0) t->setVirtualElementIndicesInView(0, -1);
        // The start position of index n lies one gap past the last element, so that gap comes off.
        // Three rows of 22 with gap 6 and padding 5: 5 + 3 * 28 = 89, less 6, plus 5 is 88.
        double main = n > 0 ? std::ceil(getStartPosition(n) - gap + p.mainEnd) : std::ceil(p.mainStart + p.mainEnd);
        ax.setContentSize(t.get(), main, ax.contentCross(t.get()));
        return;
    }
    // The target learns the range before the loops below fetch elements from it.
    t->setVirtualElementIndicesInView(startIndex, endIndex);

    const String& crossAlign = _vertical ? _horizontalAlign : _verticalAlign;
    const bool crossJustify = crossAlign == "justify" || crossAlign == "contentJustify";
    const bool contentJustify = crossAlign == "contentJustify";
    double crossFactor = 0;
    if (!crossJustify) {
        if (crossAlign == ax.crossCenter()) crossFactor = 0.5;
        else if (crossAlign == ax.crossEnd()) crossFactor = 1;
    }
    const double targetCross = mulMax(0, (_vertical ? width : height) - p.crossStart - p.crossEnd);
    double justifyCross = std::ceil(targetCross);
    // Taken before the loops raise the maximum, so that the last line can tell whether the
    // measured cross size rested on too small an estimate.
    const double oldCrossEstimate = mulMax(typicalCross(), _maxElementCrossSize);

    // Every element gets the width or height of the largest one, so the largest must be known
    // before the first is sized; hence a loop of its own.
    if (contentJustify) {
        for (int i = startIndex; i <= endIndex; ++i)
            if (ILayoutElement* e = inLayout(t->getVirtualElementAt(i)))
                _maxElementCrossSize = mulMax(_maxElementCrossSize, ax.crossPreferred(e));
        justifyCross = std::ceil(mulMax(targetCross, _maxElementCrossSize));
    }

    double contentCross = 0;
    bool sizeChanged = false;
    for (int i = startIndex; i <= endIndex; ++i) {
        ElementRef element = t->getVirtualElementAt(i);
        if (!element) continue;
        if (!element->get_includeInLayout()) {
            // The element takes no length, but its gap still counts, as the table adds a gap for
            // each index.
            elementSizeTable.set(i, 0);
            continue;
        }
        ILayoutElement* e = element.get();
        double crossPos;
        if (crossJustify) {
            crossPos = p.crossStart;
            ax.setSize(e, NAN, justifyCross);
        } else {
            crossPos = p.crossStart + mulMax(0, (targetCross - ax.crossBounds(e)) * crossFactor);
        }
        if (!contentJustify) _maxElementCrossSize = mulMax(_maxElementCrossSize, ax.crossPreferred(e));
        contentCross = mulMax(contentCross, ax.crossBounds(e));
        double mainSize = ax.mainBounds(e);
        // Compared with the length positions were using, typical length included, so an unmeasured
        // element that turns out typical is no change. It must come before the table is written.
        if (!sizeChanged && knownSize(i) != mainSize) sizeChanged = true;
        // A first element unlike the estimate: whoever supplies the typical size does so anew.
        if (i == 0 && elementSizeTable.length() > 0 && elementSizeTable.at(0) != mainSize)
            set_typicalLayoutRect(nullptr);
        // Written in ascending order, so each following element in the range is placed after the
        // real lengths of those before it and not after their estimates.
        elementSizeTable.set(i, mainSize);
        ax.setPosition(e, floatRound(getStartPosition(i)), floatRound(crossPos));
    }
    ax.setContentSize(t.get(), std::ceil(getStartPosition(n) - gap + p.mainEnd),
                      std::ceil(contentCross + p.crossStart + p.crossEnd));
    // The measured size was built from the former lengths and cross estimate, so it is out of date
    // once either was wrong.
    if (sizeChanged || _maxElementCrossSize > oldCrossEstimate) t->invalidateSize();
}

// ---- Positions along the stack ----

double LinearLayoutBase::getStartPosition(int index) {
    const Padding p = resolvedPadding();
    // Here index may equal the number of elements, which gives the position after the last gap.
    // With padding 5, gap 6, typical length 22 and a table of 30 and NaN, index 2 starts at 5 + 36
    // + 28 = 69.
    if (get_useVirtualLayout()) return elementSizeTable.sumBefore(index, p.mainStart, gapInUse(), typicalMain());
    Ref<GroupBase> t = get__target();
    // An index outside the elements is no element (a group would throw on it).
    if (!t || index < 0 || index >= t->get_numElements()) return p.mainStart;
    ElementRef e = t->getElementAt(index);
    if (!e) return p.mainStart;
    return _vertical ? e->get_y() : e->get_x();
}

// The virtual path gives a length for an index past the end too, namely the typical one, while the
// real path gives 0.
double LinearLayoutBase::getElementSize(int index) {
    if (get_useVirtualLayout()) return knownSize(index);
    Ref<GroupBase> t = get__target();
    if (!t || index < 0 || index >= t->get_numElements()) return 0;
    ElementRef e = t->getElementAt(index);
    if (!e) return 0;
    return _vertical ? e->get_height() : e->get_width();
}

double LinearLayoutBase::getElementTotalSize() {
    Ref<GroupBase> t = get__target();
    int n = t ? t->get_numElements() : 0;
    if (n <= 0) return 0;
    const double gap = gapInUse();
    // Excludes the paddings, hence the origin 0, and drops the gap after the last element: three
    // rows of 22 with gap 6 give 84 - 6 = 78.
    return elementSizeTable.sumBefore(n, 0, gap, typicalMain()) - gap;
}

// Binary search that relies on start positions rising with the index. An element owns the gap
// after it, so a position inside a gap finds the element before. Rows of 22 with gap 6 and padding
// 5 start at 5, 33, 61 and 89: 70 tries index 1, moves up and finds 2, whereas 2 lies before the
// first row and gives -1.
int LinearLayoutBase::findIndexAt(double pos, int i0, int i1) {
    if (i1 < i0) return -1;  // no elements: nothing to find
    const double gap = gapInUse();
    while (true) {
        // The sum is taken in double so that two large indices cannot overflow an int.
        int index = truncInt((double(i0) + double(i1)) * 0.5);
        double start = getStartPosition(index);
        double size = getElementSize(index);
        if (pos >= start && pos < start + size + gap) return index;
        if (i0 == i1) return -1;
        // The clamps keep i0 from passing i1, so the search narrows to a single index and ends
        // there.
        if (start > pos) i1 = std::max(i0, index - 1);
        else i0 = std::min(index + 1, i1);
    }
}

// Finds the first and last element the window touches and tells whether the range changed. With
// rows of 22, gap 6 and padding 5, a window from 0 to 60 starts in the padding and gives index 0,
// and 60 falls in the slot 33 to 61 of index 1, so the range is 0 to 1.
bool LinearLayoutBase::getIndexInView() {
    Ref<GroupBase> t = get__target();
    auto none = [this] {
        startIndex = endIndex = -1;
        return false;
    };
    // A window scrolled off the elements leaving a range is a change: its rows must go.
    auto missed = [this] {
        bool changed = startIndex != -1 || endIndex != -1;
        startIndex = endIndex = -1;
        return changed;
    };
    if (!t) return none();
    const Axis ax{_vertical};
    int n = t->get_numElements();
    double w = t->get_width(), h = t->get_height();
    // Without a sized window nothing can be in view; the range is reset, but no change is
    // reported.
    if (n <= 0 || std::isnan(w) || w == 0 || std::isnan(h) || h == 0) return none();
    const Padding p = resolvedPadding();
    int last = n - 1;
    // An unmeasured last element counts with the typical size, as its position does.
    double lastEnd = getStartPosition(last) + knownSize(last);
    double windowStart = ax.scrollPosition(t.get());
    // A window starting at or past the last element's end (or at NaN) shows none of them;
    // falling through would find no start and take every element from the first.
    if (!(windowStart < lastEnd)) return missed();
    double windowEnd = windowStart + ax.mainLength(t.get());
    if (!(p.mainStart <= windowEnd)) return missed();
    int oldStart = startIndex, oldEnd = endIndex;
    // endIndex still holds its old value if this finds nothing, which lets missed see that a range
    // was there before.
    startIndex = findIndexAt(windowStart, 0, last);
    if (startIndex == -1) {
        // Only a window starting in the first padding has no element at its start.
        if (windowStart >= p.mainStart) return missed();
        startIndex = 0;
    }
    // No element at the window's end means the window reaches past the last one, since the earlier
    // tests ruled out an end before the first.
    endIndex = findIndexAt(windowEnd, 0, last);
    if (endIndex == -1) endIndex = last;
    return startIndex != oldStart || endIndex != oldEnd;
}

// ---- Hooks ----

void LinearLayoutBase::elementAdded(int index) {
    LayoutBase::elementAdded(index);
    // The entry holds the typical length as a number and not NaN, so it does not follow a later
    // change of the typical size until the element is laid out.
    if (keepsTable()) elementSizeTable.insert(index, typicalMain());
}

void LinearLayoutBase::elementRemoved(int index) {
    LayoutBase::elementRemoved(index);
    // Entries after the index move down by one and stay with their elements.
    if (keepsTable()) elementSizeTable.remove(index);
}

void LinearLayoutBase::clearVirtualLayoutCache() {
    LayoutBase::clearVirtualLayoutCache();
    if (!keepsTable()) return;
    elementSizeTable.clear();
    // The largest cross size came from the same elements as the lengths, so it is gathered afresh
    // too.
    _maxElementCrossSize = 0;
}

// Moving the scroll rectangle is enough while the same elements stay in view; a layout pass is
// asked for when the range changes, and the flag hands that pass the range already found.
void LinearLayoutBase::scrollPositionChanged() {
    LayoutBase::scrollPositionChanged();
    if (!get_useVirtualLayout() || !getIndexInView()) return;
    indexInViewCalculated = true;
    if (Ref<GroupBase> t = get__target()) t->invalidateDisplayList();
}

// ---- Bounds for scrolling ----

Ref<Rectangle> LinearLayoutBase::mainSpan(double from, double to) const {
    // The edges on the cross axis are left as a new rectangle has them.
    auto r = make<Rectangle>();
    if (_vertical) {
        r->set_top(from);
        r->set_bottom(to);
    } else {
        r->set_left(from);
        r->set_right(to);
    }
    return r;
}

Ref<Rectangle> LinearLayoutBase::elementSpan(int index) {
    double start = getStartPosition(index);
    return mainSpan(start, start + getElementSize(index));
}

// Gives the span to reveal when scrolling back. With rows at 5, 33 and 61, each 22 long, a window
// starting at 40 cuts row 1 and gets 33 to 55, while one starting at 33 gets row 0, 5 to 27.
Ref<Rectangle> LinearLayoutBase::elementBoundsBefore(Rectangle* scrollRect) {
    Ref<GroupBase> t = get__target();
    if (!t) return make<Rectangle>();
    const Axis ax{_vertical};
    const Padding p = resolvedPadding();
    double windowStart = ax.windowStart(scrollRect);
    double content = ax.contentMain(t.get());
    // An empty target passes -1 as the upper index, which the search answers with -1.
    int first = findIndexAt(windowStart, 0, t->get_numElements() - 1);
    if (first == -1) {
        // Past the elements the end padding is the next thing to reveal; before them it is the
        // start padding.
        if (windowStart > content - p.mainEnd) return mainSpan(content - p.mainEnd, content);
        return mainSpan(0, p.mainStart);
    }
    if (getStartPosition(first) != windowStart) return elementSpan(first);
    // Already aligned to the window: the element before it.
    if (first == 0) return mainSpan(0, p.mainStart);
    return elementSpan(first - 1);
}

// The counterpart for scrolling forward. With the same rows, a window ending at 45 cuts row 1 and
// gets 33 to 55, while one ending at 55 shows that row whole and gets row 2, 61 to 83.
Ref<Rectangle> LinearLayoutBase::elementBoundsAfter(Rectangle* scrollRect) {
    Ref<GroupBase> t = get__target();
    if (!t) return make<Rectangle>();
    const Axis ax{_vertical};
    const Padding p = resolvedPadding();
    double windowEnd = ax.windowEnd(scrollRect);
    double content = ax.contentMain(t.get());
    int n = t->get_numElements();
    int last = findIndexAt(windowEnd, 0, n - 1);
    if (last == -1) {
        if (windowEnd < p.mainStart) return mainSpan(0, p.mainStart);
        return mainSpan(content - p.mainEnd, content);
    }
    double start = getStartPosition(last);
    if (!(start + getElementSize(last) <= windowEnd)) return mainSpan(start, start + getElementSize(last));
    // Already ends inside the window: the element after it.
    if (last + 1 == n) return mainSpan(content - p.mainEnd, content);
    return elementSpan(last + 1);
}

// ---- Reflection ----

Ref<VectorFloat> LinearLayoutBase::elementSizeTableCopy() const {
    // Hands out a copy, so changing the returned list does not touch the table or bypass its
    // cached sums.
    auto v = make<VectorFloat>();
    v->items = elementSizeTable.sizes();
    return v;
}

void LinearLayoutBase::replaceElementSizeTable(const Dynamic& list) {
    // Stays empty when the value is neither kind of list, which then empties the table.
    std::vector<double> sizes;
    if (auto* v = list.as<VectorFloat>()) sizes = v->items;
    else if (auto* a = list.as<Array>())
        for (const Dynamic& d : a->items) sizes.push_back(d.toNumber());
    elementSizeTable.assign(std::move(sizes));
}

// Registers the shared members on the given class; three names are parameters because they differ
// between the classes that use this base.
void LinearLayoutBase::describeMembers(ClassInfo* info, const char* maxCrossName, const char* boundsBefore,
                                       const char* boundsAfter) {
    using C = LinearLayoutBase;
    ClassBuilder<C> b(info);
    RT_PROP(horizontalAlign);
    RT_PROP(verticalAlign);
    RT_PROP(gap);
    RT_PROP(padding);
    RT_PROP(paddingLeft);
    RT_PROP(paddingRight);
    RT_PROP(paddingTop);
    RT_PROP(paddingBottom);
    RT_METHOD(invalidateTargetSizeAndDisplayList);
    RT_METHOD(measure);
    RT_METHOD(measureVirtual);
    RT_METHOD(measureReal);
    RT_METHOD(updateDisplayList);
    b.property("elementSizeTable", &C::elementSizeTableCopy, &C::replaceElementSizeTable);
    RT_METHOD(getStartPosition);
    RT_METHOD(getElementSize);
    RT_METHOD(getElementTotalSize);
    RT_METHOD(elementAdded);
    RT_METHOD(elementRemoved);
    RT_METHOD(clearVirtualLayoutCache);
    RT_METHOD(findIndexAt);
    RT_FIELD(startIndex);
    RT_FIELD(endIndex);
    RT_FIELD(indexInViewCalculated);
    RT_METHOD(scrollPositionChanged);
    RT_METHOD(getIndexInView);
    b.field(maxCrossName, &C::_maxElementCrossSize);
    RT_METHOD(updateDisplayListVirtual);
    RT_METHOD(updateDisplayListReal);
    b.method(boundsBefore, &C::elementBoundsBefore);
    b.method(boundsAfter, &C::elementBoundsAfter);
    b.staticMethodRaw("flexChildrenProportionally", [](const DynArgs& a) {
        // A missing argument reads as an empty Dynamic instead of running past the end of the
        // list.
        auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
        auto* list = arg(3).as<Array>();
        if (!list) throwFault("Null Object Reference");
        std::vector<Ref<ChildInfo>> infos;
        for (const Dynamic& d : list->items) infos.push_back(d.asRef<ChildInfo>());
        flexChildrenProportionally(arg(0).toNumber(), arg(1).toNumber(), arg(2).toNumber(), infos);
        // The records are shared, so their sizes are already visible to the caller; this copies
        // back the new order, in which clamped records have moved to the end.
        for (size_t i = 0; i < infos.size(); ++i) list->items[i] = Dynamic(infos[i].get());
        return Dynamic();
    });
}
