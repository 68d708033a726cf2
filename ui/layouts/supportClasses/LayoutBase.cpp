/*
 * Turns scroll state into a clipping rectangle on the target and a navigation unit into a scroll
 * distance. A new scroll position is stored, then runs through the virtual scrollPositionChanged,
 * which sets the target's scroll rectangle and asks for a redraw; the property event goes out
 * last. For navigation, the delta methods take the window from getScrollRect, ask one of four
 * virtual bounds methods what lies beyond that edge, and clamp the step to the content. The target
 * is held weakly, so methods that use it lock it first and do nothing, or return null or 0, when
 * it is gone.
 */
#include "ui/layouts/supportClasses/LayoutBase.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"
#include "ui/components/supportClasses/GroupBase.h"
#include "ui/core/NavigationUnit.h"
#include "ui/events/PropertyChangeEvent.h"

Ref<GroupBase> LayoutBase::get_target() const { return _target.lock(); }
Ref<GroupBase> LayoutBase::get__target() const { return _target.lock(); }
// Replaces the link and nothing else: unlike set_target, it leaves the virtual-layout cache as it
// was.
void LayoutBase::set__target(GroupBase* value) { _target.reset(value); }

GroupBase* LayoutBase::set_target(GroupBase* value) {
    if (get_target() == value) return value;
    _target.reset(value);
    // What a virtual layout keeps per index describes the old target's elements, so it must not
    // carry over to the new one.
    clearVirtualLayoutCache();
    return value;
}

double LayoutBase::set_horizontalScrollPosition(double value) {
    if (value == _horizontalScrollPosition) return value;
    double old = _horizontalScrollPosition;
    _horizontalScrollPosition = value;
    // Runs after the field is written, because updateScrollRect reads the field, and before the
    // event, so that listeners find the target's scroll rectangle already moved.
    scrollPositionChanged();
    dispatchEvent(PropertyChangeEvent::createUpdateEvent(Ref<Object>(this), Dynamic("horizontalScrollPosition"),
                                                         Dynamic(old), Dynamic(value)));
    return value;
}

double LayoutBase::set_verticalScrollPosition(double value) {
    if (value == _verticalScrollPosition) return value;
    double old = _verticalScrollPosition;
    _verticalScrollPosition = value;
    scrollPositionChanged();
    dispatchEvent(PropertyChangeEvent::createUpdateEvent(Ref<Object>(this), Dynamic("verticalScrollPosition"),
                                                         Dynamic(old), Dynamic(value)));
    return value;
}

bool LayoutBase::set_clipAndEnableScrolling(bool value) {
    if (!assign(_clipAndEnableScrolling, value)) return value;
    // Neither size nor display list is invalidated here; just the scroll rectangle is set or taken
    // away, using the target's current size.
    if (Ref<GroupBase> t = _target.lock()) updateScrollRect(t->get_width(), t->get_height());
    return value;
}

// Reads position, size and clipping flag from the target, whereas updateScrollRect works from this
// layout's own fields and the size it is given.
Ref<Rectangle> LayoutBase::getScrollRect() {
    Ref<GroupBase> t = _target.lock();
    if (!t || !t->get_clipAndEnableScrolling()) return nullptr;
    return make<Rectangle>(t->get_horizontalScrollPosition(), t->get_verticalScrollPosition(), t->get_width(),
                           t->get_height());
}

void LayoutBase::updateScrollRect(double w, double h) {
    Ref<GroupBase> t = _target.lock();
    if (!t) return;
    if (_clipAndEnableScrolling)
        t->set_scrollRect(make<Rectangle>(_horizontalScrollPosition, _verticalScrollPosition, w, h).get());
    else
        t->set_scrollRect(nullptr);
}

void LayoutBase::scrollPositionChanged() {
    Ref<GroupBase> t = _target.lock();
    if (!t) return;
    updateScrollRect(t->get_width(), t->get_height());
    t->invalidateDisplayListExceptLayout();
}

bool LayoutBase::set_useVirtualLayout(bool value) {
    if (value == _useVirtualLayout) return value;
    bool wasOn = _useVirtualLayout;
    // Stored before the event, so a listener that reads the property gets the new value. The cache
    // is cleared after the listeners have run, so they can still see the old one.
    _useVirtualLayout = value;
    dispatchEvent(make<Event>("useVirtualLayoutChanged"));
    if (wasOn && !value) clearVirtualLayoutCache();
    if (Ref<GroupBase> t = _target.lock()) t->invalidateDisplayList();
    return value;
}

Rectangle* LayoutBase::set_typicalLayoutRect(Rectangle* value) {
    if (value == _typicalLayoutRect.get()) return value;
    _typicalLayoutRect = Ref<Rectangle>(value);
    if (Ref<GroupBase> t = _target.lock()) t->invalidateSize();
    return value;
}

// ---- Numbers ----

double LayoutBase::mulMax(double a, double b) { return Utils::mulMax(a, b, nullptr); }
double LayoutBase::mulMin(double a, double b) { return Utils::mulMin(a, b, nullptr); }
double LayoutBase::floatRound(double x) { return Utils::floatRound(x); }

int LayoutBase::truncInt(double x) {
    // The three tests come before the cast because converting NaN or an out-of-range double to int
    // is undefined in C++. NaN is the one value unequal to itself.
    if (x != x) return 0;
    if (x >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int literal.
    if (x <= -2147483648.0) return -2147483647 - 1;
    return int(x);
}
void LayoutBase::invalidateTargetSizeAndDisplayList() { invalidate(Invalidate::Size | Invalidate::DisplayList); }

void LayoutBase::invalidate(unsigned what) {
    Ref<GroupBase> t = _target.lock();
    if (!t) return;
    if (what & Invalidate::Size) t->invalidateSize();
    if (what & Invalidate::DisplayList) t->invalidateDisplayList();
}

ILayoutElement* LayoutBase::inLayout(IVisualElement* element) {
    return element && element->get_includeInLayout() ? element : nullptr;
}

// Floors before converting, since truncation alone goes towards zero: -0.5 gives -1 here but 0
// from truncInt.
int LayoutBase::floorInt(double x) { return truncInt(std::floor(x)); }
int LayoutBase::ceilInt(double x) { return truncInt(std::ceil(x)); }

// ---- Navigation ----

double LayoutBase::getHorizontalScrollPositionDelta(int navigationUnit) {
    Ref<GroupBase> t = _target.lock();
    if (!t) return 0;
    Ref<Rectangle> sr = getScrollRect();
    if (!sr) return 0;
    double contentWidth = t->get_contentWidth();
    // Unscrolled with all content inside the window: there is nowhere to go, whatever the unit.
    if (sr->x == 0 && sr->width >= contentWidth) return 0;
    // The distances to the two ends of the content. With content 500 wide and a window from 100 to
    // 300, maxDelta is 200 and minDelta is -100; HOME and END return them directly.
    double maxDelta = contentWidth - sr->get_right();
    double minDelta = -sr->get_left();
    Ref<Rectangle> bounds;
    if (navigationUnit == NavigationUnit::get_LEFT() || navigationUnit == NavigationUnit::PAGE_LEFT)
        bounds = getElementBoundsLeftOfScrollRect(sr.get());
    else if (navigationUnit == NavigationUnit::get_RIGHT() || navigationUnit == NavigationUnit::PAGE_RIGHT)
        bounds = getElementBoundsRightOfScrollRect(sr.get());
    else if (navigationUnit == NavigationUnit::get_HOME())
        return minDelta;
    else if (navigationUnit == NavigationUnit::get_END())
        return maxDelta;
    else
        return 0;
    // An override may answer null, which means no step.
    if (!bounds) return 0;
    double delta = 0;
    if (navigationUnit == NavigationUnit::get_LEFT()) {
        // Brings the left edge of the bounds to the window's left edge, but moves at most one
        // window width, so a very wide element is passed through in several steps.
        delta = mulMax(bounds->get_left() - sr->get_left(), -sr->width);
    } else if (navigationUnit == NavigationUnit::get_RIGHT()) {
        delta = mulMin(bounds->get_right() - sr->get_right(), sr->width);
    } else if (navigationUnit == NavigationUnit::PAGE_LEFT) {
        // A page left puts the right edge of the bounds at the window's right edge, so an element
        // cut off on the left becomes the last one shown.
        delta = bounds->get_right() - sr->get_right();
        // Bounds reaching to or past the window's right edge would give no leftward movement, so
        // the step falls back to the one for a single unit left.
        if (delta >= 0) delta = mulMax(bounds->get_left() - sr->get_left(), -sr->width);
    } else {
        delta = bounds->get_left() - sr->get_left();
        if (delta <= 0) delta = mulMin(bounds->get_right() - sr->get_right(), sr->width);
    }
    // Keeps the step inside the content. With the window from 100 to 300 in 500, a page right over
    // the one-pixel strip 300 to 301 gives 300 - 100 = 200, which fits; a page left over 99 to 100
    // gives 100 - 300 = -200 and is cut to -100.
    return mulMin(maxDelta, mulMax(minDelta, delta));
}

// The same steps as the horizontal version with top, bottom and height in place of left, right and
// width; a change to one has to be made in the other.
double LayoutBase::getVerticalScrollPositionDelta(int navigationUnit) {
    Ref<GroupBase> t = _target.lock();
    if (!t) return 0;
    Ref<Rectangle> sr = getScrollRect();
    if (!sr) return 0;
    double contentHeight = t->get_contentHeight();
    if (sr->y == 0 && sr->height >= contentHeight) return 0;
    double maxDelta = contentHeight - sr->get_bottom();
    double minDelta = -sr->get_top();
    Ref<Rectangle> bounds;
    if (navigationUnit == NavigationUnit::get_UP() || navigationUnit == NavigationUnit::get_PAGE_UP())
        bounds = getElementBoundsAboveScrollRect(sr.get());
    else if (navigationUnit == NavigationUnit::get_DOWN() || navigationUnit == NavigationUnit::get_PAGE_DOWN())
        bounds = getElementBoundsBelowScrollRect(sr.get());
    else if (navigationUnit == NavigationUnit::get_HOME())
        return minDelta;
    else if (navigationUnit == NavigationUnit::get_END())
        return maxDelta;
    else
        return 0;
    if (!bounds) return 0;
    double delta = 0;
    if (navigationUnit == NavigationUnit::get_UP()) {
        delta = mulMax(bounds->get_top() - sr->get_top(), -sr->height);
    } else if (navigationUnit == NavigationUnit::get_DOWN()) {
        delta = mulMin(bounds->get_bottom() - sr->get_bottom(), sr->height);
    } else if (navigationUnit == NavigationUnit::get_PAGE_UP()) {
        delta = bounds->get_bottom() - sr->get_bottom();
        if (delta >= 0) delta = mulMax(bounds->get_top() - sr->get_top(), -sr->height);
    } else {
        delta = bounds->get_top() - sr->get_top();
        // The next bounds already start at or above the window's top, as with an element taller
        // than the window, so the step goes towards their bottom edge, at most one window height.
        if (delta <= 0) delta = mulMin(bounds->get_bottom() - sr->get_bottom(), sr->height);
    }
    return mulMin(maxDelta, mulMax(minDelta, delta));
}

// ---- One-pixel strips beside the window ----

Ref<Rectangle> LayoutBase::getElementBoundsLeftOfScrollRect(Rectangle* scrollRect) {
    // A window starting at 40 gives the strip 39 to 40, so a single step moves by one pixel. Just
    // the horizontal edges are set, as the horizontal delta reads no others.
    auto r = make<Rectangle>();
    r->set_left(scrollRect->get_left() - 1);
    r->set_right(scrollRect->get_left());
    return r;
}

Ref<Rectangle> LayoutBase::getElementBoundsRightOfScrollRect(Rectangle* scrollRect) {
    auto r = make<Rectangle>();
    r->set_left(scrollRect->get_right());
    r->set_right(scrollRect->get_right() + 1);
    return r;
}

Ref<Rectangle> LayoutBase::getElementBoundsAboveScrollRect(Rectangle* scrollRect) {
    auto r = make<Rectangle>();
    r->set_top(scrollRect->get_top() - 1);
    r->set_bottom(scrollRect->get_top());
    return r;
}

Ref<Rectangle> LayoutBase::getElementBoundsBelowScrollRect(Rectangle* scrollRect) {
    auto r = make<Rectangle>();
    r->set_top(scrollRect->get_bottom());
    r->set_bottom(scrollRect->get_bottom() + 1);
    return r;
}

RT_REGISTER_CLASS(LayoutBase, "org.zavevuzo.kivUI.layouts.supportClasses.LayoutBase", OnDemandEventDispatcher) {
    // Bound separately from target: a write under this name goes through set__target and so does
    // not clear the virtual-layout cache.
    RT_ACCESSORS(_target);
    RT_PROP(horizontalScrollPosition);
    RT_PROP(verticalScrollPosition);
    RT_PROP(clipAndEnableScrolling);
    RT_PROP(useVirtualLayout);
    RT_PROP(typicalLayoutRect);
    RT_ACCESSORS(target);
    // Virtual operations, in slot order.
    RT_METHOD(getElementBoundsLeftOfScrollRect);
    RT_METHOD(getElementBoundsRightOfScrollRect);
    RT_METHOD(getElementBoundsAboveScrollRect);
    RT_METHOD(getElementBoundsBelowScrollRect);
    RT_METHOD(scrollPositionChanged);
    RT_METHOD(clearVirtualLayoutCache);
    RT_METHOD(elementAdded);
    RT_METHOD(elementRemoved);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
    RT_METHOD(getHorizontalScrollPositionDelta);
    RT_METHOD(getVerticalScrollPositionDelta);
    RT_METHOD(getScrollRect);
    RT_METHOD(updateScrollRect);
}
