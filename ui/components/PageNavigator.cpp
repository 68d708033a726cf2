/*
 * Turns page requests and viewport changes into scroll positions by two deferred routes. gotoPage
 * stores a request and queues doChangePage, which clamps it, refreshes buttons and label, looks up
 * the page's start in scrollPostionMap and jumps there or calls startAnimation. Changes of the
 * viewport's size, content or scroll position set totalPagesChanged, and commitProperties then has
 * updateaTotalPages walk the viewport and refill that table. Both routes move the viewport they
 * listen to, so adjustingScrollPostion and the playing animation tell own moves from outside ones.
 * Viewport and skin may come in either order: installViewport works once contentGroup and viewport
 * both exist, and uninstallViewport must run while they still do.
 */
#include "ui/components/PageNavigator.h"
#include <cmath>
#include <string>
#include "kit/display/Error.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "compat/avatar/Utils.h"
#include "ui/components/Button.h"
#include "ui/components/Group.h"
#include "ui/components/supportClasses/GroupBase.h"
#include "ui/core/CallLater.h"
#include "ui/core/IViewport.h"
#include "ui/core/NavigationUnit.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/core/StaticReset.h"
#include "ui/effects/animation/Animation.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/effects/easing/Sine.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/layouts/TileLayout.h"

// One easer shared by all navigators. Setting it to null makes get_sineEaser build a fresh one on
// the next read.
Ref<Object> PageNavigator::_ajc_sineEaser;
UI_STATIC_RESET(PageNavigator::_ajc_sineEaser);

namespace {
const String kLayoutChanged = "layoutChanged";
const String kOrientationChanged = "orientationChanged";
// The key under which startAnimation files its motion path and animationUpdateHandler looks up the
// current value. If the two differed, the handler would find nothing and scroll to 0.
const String kScrollPosition = "scrollPosition";

double mulMin(double a, double b) { return Utils::mulMin(a, b, nullptr); }
double mulMax(double a, double b) { return Utils::mulMax(a, b, nullptr); }
}  // namespace

Ref<Object> PageNavigator::get_sineEaser() {
    if (!_ajc_sineEaser) _ajc_sineEaser = make<Sine>(0);
    return _ajc_sineEaser;
}

// The table starts with one entry, page 0 at position 0, the same seed updateaTotalPages uses, so
// pageStart(0) has an entry before the first rebuild.
PageNavigator::PageNavigator() : scrollPostionMap(Array::of({Dynamic(0.0)})) { set_focusEnabled(true); }

Dynamic PageNavigator::get_hostComponentKey() { return Dynamic(PageNavigator::staticClass()); }

// ---- Properties ----

double PageNavigator::set_pageDuration(double value) { return _pageDuration = value; }

Animation* PageNavigator::get_animator() {
    if (!_animator) {
        // Weakly bound: the navigator owns its animation, which holds it only while playing.
        _animator = make<Animation>(bindMethod(this, &PageNavigator::animationUpdateHandler));
        _animator->endFunction = bindMethod(this, &PageNavigator::animationEndHandler);
        // The easer is taken once, when the animation is made. A later set_sineEaser reaches only
        // navigators whose animation does not exist yet.
        _animator->set_easer(get_sineEaser());
    }
    return _animator.get();
}

// Reports a pending request before it is clamped: with 5 pages, after gotoPage(9) this reads 9
// until doChangePage has run, then 4.
int PageNavigator::get_currentPage() { return shownPage(); }

int PageNavigator::set_currentPage(int value) {
    gotoPage(value);
    return value;
}

bool PageNavigator::set_autoButtonVisibility(bool value) {
    if (assign(_autoButtonVisibility, value)) checkButtonEnabled();
    return value;
}

IViewport* PageNavigator::get_viewport() const { return dynamic_cast<IViewport*>(_viewport.get()); }

IViewport* PageNavigator::set_viewport(IViewport* value) {
    auto* object = dynamic_cast<Object*>(value);
    // Compared as Object, because an IViewport pointer and the object that implements it may have
    // different addresses. Setting the same viewport again, or null over null, does nothing and
    // sends no event.
    if (object == _viewport.get()) return value;
    KeepAlive self(this);
    // Has to run before _viewport changes: uninstallViewport finds the viewport to release through
    // get_viewport().
    uninstallViewport();
    _viewport = Ref<Object>(object);
    installViewport();
    dispatchEvent(make<Event>("viewportChanged"));
    return value;
}

// ---- The paging axis ----

double PageNavigator::scrollPosition(IViewport* viewport) const {
    // The axis is read afresh on each call, so these helpers follow pageDirectionIsVertical as
    // soon as it changes. Position, extent and content size have to come from the same axis to be
    // comparable.
    return pageDirectionIsVertical ? viewport->get_verticalScrollPosition() : viewport->get_horizontalScrollPosition();
}

void PageNavigator::setScrollPosition(IViewport* viewport, double value) {
    if (pageDirectionIsVertical)
        viewport->set_verticalScrollPosition(value);
    else
        viewport->set_horizontalScrollPosition(value);
}

void PageNavigator::moveOwnScroll(IViewport* viewport, double value) {
    // The navigator's own page moves leave the page table as it is.
    bool wasAdjusting = adjustingScrollPostion;
    adjustingScrollPostion = true;
    setScrollPosition(viewport, value);
    // Restores the earlier value rather than false. updateaTotalPages can reach this through
    // doChangePage with the flag already set, and its remaining moves must still count as the
    // navigator's own.
    adjustingScrollPostion = wasAdjusting;
}

double PageNavigator::extent(IViewport* viewport) const {
    return pageDirectionIsVertical ? viewport->get_height() : viewport->get_width();
}

double PageNavigator::contentSize(IViewport* viewport) const {
    return pageDirectionIsVertical ? viewport->get_contentHeight() : viewport->get_contentWidth();
}

double PageNavigator::pageStart(int page) const {
    // Page numbers can lie outside the table, for instance when changePages stored a larger count
    // than the walk found. Such pages start at 0 instead of reading past the array.
    if (!scrollPostionMap || page < 0 || page >= scrollPostionMap->length()) return 0;
    const Dynamic& entry = scrollPostionMap->items[size_t(page)];
    return entry.isNull() ? 0 : entry.toNumber();
}

// ---- Pages ----

void PageNavigator::changePages(int currentPage, int totalPages) {
    // The given count lasts only until the next page-table rebuild, which counts the pages itself
    // and overwrites _totalPages.
    _currentPage = currentPage;
    _totalPages = totalPages;
    showLabel();
    checkButtonEnabled();
}

void PageNavigator::showLabel() {
    // Shows _currentPage, not a pending request, so doChangePage has to store the clamped page
    // before it calls this.
    if (labelDisplay) labelDisplay->set_text(pageToLabel(_currentPage, _totalPages));
}

void PageNavigator::gotoPage(int page) {
    // Raising negatives to 0 also keeps NO_PROPOSED_PAGE (-2) from ever being stored as a request.
    // The upper bound is left to doChangePage, since the page count may still change before it
    // runs.
    proposedCurrentPage = page < 0 ? 0 : page;
    // One call is queued at most; later requests only replace the number. gotoPage(2) and then
    // gotoPage(5) before the queue runs give a single change, to page 5.
    if (pageIndexChanged) return;
    pageIndexChanged = true;
    // Bound strongly, so the navigator stays alive until the queued call has run.
    CallLater::callLater(bindMethodStrong(this, &PageNavigator::doChangePage));
}

void PageNavigator::doChangePage() {
    // Cleared before the viewport check, so that a run without a viewport does not block later
    // requests from being queued.
    pageIndexChanged = false;
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    KeepAlive self(this);
    // Scrolling and label changes can run outside code that replaces the viewport. This reference
    // keeps the raw pointer above valid until the method ends.
    Ref<Object> keepViewport = _viewport;
    // Before any page is counted the last page is -1: page 0 is the only sensible one.
    // With no request pending (a page-table rebuild applied it already) the page stays.
    _currentPage = std::max(0, std::min(shownPage(), _totalPages - 1));
    // The request is still pending here, so checkButtonEnabled sees the unclamped number. That
    // gives the same buttons: page 9 of 5 allows back and not forward, just as page 4 does.
    checkButtonEnabled();
    showLabel();
    // Set before any movement starts, because animationEndHandler lands on this value and not on
    // the last animated one.
    destScrollPostion = pageStart(_currentPage);
    if (_pageDuration > 0 && get_stage())
        startAnimation(scrollPosition(viewport), destScrollPostion);
    else
        moveOwnScroll(viewport, destScrollPostion);
    // From here on shownPage() answers with _currentPage, which holds the clamped page.
    proposedCurrentPage = NO_PROPOSED_PAGE;
}

void PageNavigator::updateaTotalPages() {
    // Cleared before the walk, not after it: a content size change caused by the walk's own
    // scrolling then marks the table again instead of being lost.
    totalPagesChanged = false;
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    KeepAlive self(this);
    Ref<Object> keepViewport = _viewport;
    // Held for the whole rebuild. Otherwise each scroll step below would come back through
    // viewport_propertyChangeHandler and ask for another rebuild.
    adjustingScrollPostion = true;
    scrollPostionMap = Array::of({Dynamic(0.0)});
    // Page 0 always counts, so a viewport with no content, or with content shorter than itself,
    // ends up with one page.
    _totalPages = 1;

    double old = scrollPosition(viewport);
    // The walk has to begin at the top, and the viewport is really moved at each step, because it
    // is asked for a page delta without being told a position.
    setScrollPosition(viewport, 0);
    double size = extent(viewport);
    double content = contentSize(viewport);
    // The furthest useful scroll position. Content 1000 in an extent of 300 gives 700; a negative
    // extent counts as 0. Content that fits gives 0 or less, and the loop is never entered.
    double limit = mulMin(content, content - mulMax(0, size));
    double position = scrollPosition(viewport);
    while (limit > position) {
        double delta = pageDirectionIsVertical
                           ? viewport->getVerticalScrollPositionDelta(NavigationUnit::get_PAGE_DOWN())
                           : viewport->getHorizontalScrollPositionDelta(NavigationUnit::PAGE_RIGHT);
        setScrollPosition(viewport, position + delta);
        // Read back instead of using position + delta, since the viewport may settle elsewhere.
        // With the limit at 700 and steps that land on 300, 600 and 700, the table becomes 0, 300,
        // 600, 700, which is 4 pages.
        double next = scrollPosition(viewport);
        // A viewport without height, or a layout that answers 0, never gets further: the
        // walk ends there instead of running for ever.
        if (!(next > position)) break;
        scrollPostionMap->push(Dynamic(next));
        ++_totalPages;
        position = next;
    }
    double shown = std::isnan(size) ? 0 : size;
    // Puts the view back where it was before the walk, within the new content. This matters when
    // an animation is running: doChangePage below reads this position as the start of the
    // redirected slide.
    setScrollPosition(viewport, mulMax(0, mulMin(old, content - shown)));

    if (_animator && _animator->get_isPlaying()) {
        // The running animation is sent to the page's new start.
        proposedCurrentPage = _currentPage;
        doChangePage();
        adjustingScrollPostion = false;
        return;
    }
    // Content may have shrunk: page 6 with 4 pages left becomes page 3.
    if (_currentPage > _totalPages - 1) _currentPage = _totalPages - 1;
    checkButtonEnabled();
    showLabel();
    // A scroll made from outside ends here as well: the rebuild it triggers returns the view to
    // the start of the current page.
    setScrollPosition(viewport, pageStart(_currentPage));
    adjustingScrollPostion = false;
}

String PageNavigator::pageToLabel(int pageIndex, int totalPages) {
    if (labelFunction) {
        // The function gets the page index counted from 0, while the default text below counts
        // from 1: index 0 of 5 reads "1/5". A null result gives an empty label.
        Dynamic text = Utils::toString(labelFunction->call({Dynamic(pageIndex), Dynamic(totalPages)}));
        return text.isNull() ? String() : text.toString();
    }
    return std::to_string(pageIndex + 1) + "/" + std::to_string(totalPages);
}

// Uses shownPage(), so a pending request already counts. With one page or none, both directions
// stay off.
void PageNavigator::checkButtonEnabled() {
    bool canGoBack = false, canGoForward = false;
    if (_totalPages > 1) {
        int page = shownPage();
        canGoForward = page < _totalPages - 1;
        canGoBack = page > 0;
    }
    auto show = [this](Button* button, bool can) {
        if (!button) return;
        button->set_enabled(can);
        // With autoButtonVisibility off, a button that cannot be used is disabled but stays
        // visible. With it on, the button is hidden and also leaves the layout, so it takes up no
        // room.
        bool shown = _autoButtonVisibility ? can : true;
        button->set_visible(shown);
        button->set_includeInLayout(shown);
    };
    show(prevPageButton.get(), canGoBack);
    show(firstPageButton.get(), canGoBack);
    show(nextPageButton.get(), canGoForward);
    show(lastPageButton.get(), canGoForward);
}

void PageNavigator::dispatchPageChange(const String& type) { dispatchEvent(make<Event>(type)); }

// ---- Animation ----

void PageNavigator::startAnimation(double from, double to) {
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    Animation* a = get_animator();
    if (a->get_isPlaying()) {
        // Settles the running slide first. This moves the view to destScrollPostion, but the
        // caller read "from" beforehand, so the new path still begins where the view was.
        animationEndHandler(a);
        a->stop();
    }
    // The width on both axes: the page speed is the same whichever way the pages go.
    double duration = std::fabs(to - from) / mulMax(1, viewport->get_width()) * _pageDuration;
    // Cut to whole milliseconds, so a very short way comes out as 0 and jumps: distance 1 at width
    // 1000 gives 0.5, then 0.
    duration = std::trunc(mulMin(_pageDuration, duration));
    // Nothing to travel, or no finite time to travel it in: the change ends at once.
    if (!(duration > 0) || !std::isfinite(duration)) {
        animationEndHandler(a);
        return;
    }
    a->set_duration(duration);
    Ref<VectorObject> paths = make<VectorObject>();
    paths->items.emplace_back(make<MotionPath>(kScrollPosition, from, to));
    a->set_motionPaths(paths);
    a->play();
}

void PageNavigator::animationUpdateHandler(Animation* animation) {
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    // Stays 0 when the animation has no current value under the key, which scrolls to the start of
    // the content.
    double value = 0;
    if (const Ref<DynamicObject>& current = animation->get_currentValue()) {
        OpenFields* fields = current->openFields();
        const Dynamic* v = fields ? fields->find(kScrollPosition) : nullptr;
        if (v && !v->isNull()) value = v->toNumber();
    }
    // Needs no moveOwnScroll: viewport_propertyChangeHandler ignores scroll changes while the
    // animation plays.
    setScrollPosition(viewport, value);
}

void PageNavigator::animationEndHandler(Animation*) {
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    // The last position that still fills the viewport. Content 1000 in an extent of 300 turns a
    // destination of 800 into 700.
    double last = contentSize(viewport) - extent(viewport);
    if (destScrollPostion > last) destScrollPostion = last;
    // Content shorter than the viewport makes that bound negative; the content stays at
    // its top rather than moving down.
    if (destScrollPostion < 0) destScrollPostion = 0;
    // Called both as the animation's end function and directly by startAnimation, so it cannot
    // count on a playing animation to mask the move and sets the flag through moveOwnScroll.
    moveOwnScroll(viewport, destScrollPostion);
}

// ---- Viewport ----

bool PageNavigator::updateDirection() {
    // A viewport that is no GroupBase has no layout to ask and pages vertically. So does a group
    // without a layout, since both casts below then give null.
    auto* group = dynamic_cast<GroupBase*>(_viewport.get());
    if (!group) return true;
    LayoutBase* layout = group->get_layout();
    if (dynamic_cast<HorizontalLayout*>(layout)) return false;
    auto* tiles = dynamic_cast<TileLayout*>(layout);
    if (!tiles) return true;
    return tiles->get_orientation() != "columns";
}

void PageNavigator::followLayout(LayoutBase* layout) {
    // Held weakly, so following a layout does not keep it alive; one that is already gone simply
    // has no listener left to remove.
    Ref<LayoutBase> old = _followedLayout.lock();
    // Following the same layout again must not register the listener a second time.
    if (old.get() == layout) return;
    if (old) old->removeEventListener(kOrientationChanged, bindMethod(this, &PageNavigator::onLayoutChanged));
    _followedLayout.reset(layout);
    if (layout) layout->addEventListener(kOrientationChanged, bindMethod(this, &PageNavigator::onLayoutChanged));
}

void PageNavigator::installViewport() {
    IViewport* viewport = get_viewport();
    // Both set_viewport and attachSkin call this. Whichever comes first finds the other half
    // absent and returns; the second does the work.
    if (!contentGroup || !viewport) return;
    KeepAlive self(this);
    Ref<Object> keepViewport = _viewport;
    viewport->set_clipAndEnableScrolling(true);
    viewport->set_bottom(0);
    viewport->set_top(0);
    viewport->set_right(0);
    viewport->set_left(0);
    contentGroup->addElementAt(ElementRef(viewport), 0);
    // What is registered from here on must be taken off again in uninstallViewport, or a viewport
    // that has left would go on marking this navigator's pages stale.
    viewport->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                               bindMethod(this, &PageNavigator::viewport_propertyChangeHandler));
    viewport->addEventListener(Event::RESIZE, bindMethod(this, &PageNavigator::onViewPortResized));
    // Settled before any page is counted, because the rebuild measures and scrolls along this
    // axis.
    pageDirectionIsVertical = updateDirection();
    if (auto* group = dynamic_cast<GroupBase*>(viewport)) {
        group->addEventListener(kLayoutChanged, bindMethod(this, &PageNavigator::onLayoutChanged));
        followLayout(group->get_layout());
    }
}

void PageNavigator::uninstallViewport() {
    IViewport* viewport = get_viewport();
    // Without a skin or contentGroup the viewport was never put in place, so there is nothing to
    // undo.
    if (_skinObject.isNull() || !contentGroup || !viewport) return;
    KeepAlive self(this);
    Ref<Object> keepViewport = _viewport;
    viewport->set_clipAndEnableScrolling(false);
    // NAN takes off the four pins that installViewport set to 0, so the viewport is no longer
    // stretched wherever it goes next.
    viewport->set_bottom(NAN);
    viewport->set_top(NAN);
    viewport->set_right(NAN);
    viewport->set_left(NAN);
    contentGroup->removeElement(viewport);
    viewport->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                  bindMethod(this, &PageNavigator::viewport_propertyChangeHandler));
    viewport->removeEventListener(Event::RESIZE, bindMethod(this, &PageNavigator::onViewPortResized));
    // This class adds no wheel listener itself; the line drops one that someone else bound to this
    // navigator's handler on the viewport.
    viewport->removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &PageNavigator::skin_mouseWheelHandler));
    if (auto* group = dynamic_cast<GroupBase*>(viewport))
        group->removeEventListener(kLayoutChanged, bindMethod(this, &PageNavigator::onLayoutChanged));
    followLayout(nullptr);
}

void PageNavigator::viewport_propertyChangeHandler(Event* event) {
    auto* change = dynamic_cast<PropertyChangeEvent*>(event);
    if (!change || !change->property.isString()) return;
    const String& property = change->property.asString();
    if (property == "horizontalScrollPosition" || property == "verticalScrollPosition") {
        // Only scroll changes are filtered. A change of content size gets through even during a
        // slide or a rebuild, because it alters the pages themselves.
        if (adjustingScrollPostion || (_animator && _animator->get_isPlaying())) return;
    } else if (property != "contentWidth" && property != "contentHeight") {
        return;
    }
    totalPagesChanged = true;
    // Only marks the work. A resize and a content change before the next commitProperties lead to
    // one rebuild, not two.
    invalidateProperties();
}

void PageNavigator::onViewPortResized(Event*) {
    totalPagesChanged = true;
    invalidateProperties();
}

void PageNavigator::onLayoutChanged(Event* event) {
    // A new layout takes the orientation listener over from the old one, whichever way
    // it pages: the old layout may go elsewhere, the new one may turn later.
    if (event && event->type == kLayoutChanged) {
        auto* group = dynamic_cast<GroupBase*>(_viewport.get());
        followLayout(group ? group->get_layout() : nullptr);
    }
    pageDirectionIsVertical = updateDirection();
}

void PageNavigator::skin_mouseWheelHandler(MouseEvent* event) {
    if (!event || event->isDefaultPrevented()) return;
    IViewport* viewport = get_viewport();
    if (!viewport || !viewport->get_visible()) return;
    // Starts from the pending request if there is one, so quick wheel steps add up: two steps down
    // from page 2 ask for 3 and then 4, although doChangePage has not run yet.
    int page = shownPage();
    if (event->delta > 0)
        gotoPage(page - 1);
    else
        gotoPage(std::min(_totalPages - 1, page + 1));
    // Marks the event as used. The check at the top skips events already marked, so one wheel step
    // does not turn pages in nested navigators as well.
    event->preventDefault();
}

// ---- Element access ----

int PageNavigator::get_numElements() { return _viewport ? 1 : 0; }

ElementRef PageNavigator::getElementAt(int index) {
    // throwRangeError does not return, so past this line the viewport exists and the index is 0.
    if (!_viewport || index != 0) throwRangeError(index);
    return ElementRef(get_viewport());
}

int PageNavigator::getElementIndex(IVisualElement* element) {
    // Compared as objects, as in set_viewport. A null element gives -1 even when there is no
    // viewport.
    return element && _viewport && dynamic_cast<Object*>(element) == _viewport.get() ? 0 : -1;
}

bool PageNavigator::containsElement(IVisualElement* element) { return getElementIndex(element) == 0; }

// throwNotSupportedError is declared noreturn, which is why these bodies return no value. The one
// element is changed through set_viewport instead.
ElementRef PageNavigator::addElement(const ElementRef&) { throwNotSupportedError(); }
ElementRef PageNavigator::addElementAt(const ElementRef&, int) { throwNotSupportedError(); }
ElementRef PageNavigator::removeElement(IVisualElement*) { throwNotSupportedError(); }
ElementRef PageNavigator::removeElementAt(int) { throwNotSupportedError(); }
void PageNavigator::setElementIndex(IVisualElement*, int) { throwNotSupportedError(); }
void PageNavigator::removeAllElements() { throwNotSupportedError(); }
void PageNavigator::swapElements(IVisualElement*, IVisualElement*) { throwNotSupportedError(); }
void PageNavigator::swapElementsAt(int, int) { throwNotSupportedError(); }

void PageNavigator::throwNotSupportedError() { Error::raise("此方法在PageNavigator组件内不可用!"); }

void PageNavigator::throwRangeError(int index) {
    RangeError::raise("索引:\"" + std::to_string(index) + "\"超出可视元素索引范围");
}

// ---- Skin ----

void PageNavigator::attachSkin(const Dynamic& skin) {
    // The base call comes first, because installViewport does nothing until contentGroup is set.
    SkinnableComponent::attachSkin(skin);
    installViewport();
}

void PageNavigator::detachSkin(const Dynamic& skin) {
    // Runs before the base class lets go of the skin: uninstallViewport needs both the skin and
    // contentGroup to take the viewport out.
    uninstallViewport();
    SkinnableComponent::detachSkin(skin);
}

void PageNavigator::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partAdded(partName, instance);
    Object* o = instance.asObject();
    if (!o) return;
    // The part is recognised by identity with the fields, so these must already be filled when
    // this is called.
    if (o == prevPageButton.get())
        prevPageButton->addEventListener(MouseEvent::CLICK, bindMethod(this, &PageNavigator::onPrevPageClick));
    else if (o == nextPageButton.get())
        nextPageButton->addEventListener(MouseEvent::CLICK, bindMethod(this, &PageNavigator::onNextPageClick));
    else if (o == firstPageButton.get())
        firstPageButton->addEventListener(MouseEvent::CLICK, bindMethod(this, &PageNavigator::onFirstPageClick));
    else if (o == lastPageButton.get())
        lastPageButton->addEventListener(MouseEvent::CLICK, bindMethod(this, &PageNavigator::onLastPageClick));
    else if (labelDisplay && o == labelDisplay.object())
        labelDisplay->set_text(pageToLabel(shownPage(), _totalPages));
}

void PageNavigator::partRemoved(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partRemoved(partName, instance);
    auto* part = instance.as<EventDispatcher>();
    if (!part) return;
    // Goes by name and by the instance passed in, so it works whatever the part fields hold by
    // now. Removal relies on a new binding of the same method matching the one partAdded
    // registered.
    if (partName == "prevPageButton")
        part->removeEventListener(MouseEvent::CLICK, bindMethod(this, &PageNavigator::onPrevPageClick));
    else if (partName == "nextPageButton")
        part->removeEventListener(MouseEvent::CLICK, bindMethod(this, &PageNavigator::onNextPageClick));
    else if (partName == "firstPageButton")
        part->removeEventListener(MouseEvent::CLICK, bindMethod(this, &PageNavigator::onFirstPageClick));
    else if (partName == "lastPageButton")
        part->removeEventListener(MouseEvent::CLICK, bindMethod(this, &PageNavigator::onLastPageClick));
}

void PageNavigator::commitProperties() {
    SkinnableComponent::commitProperties();
    // The viewport's size, content or an outside scroll marked the table stale; without this
    // rebuild a viewport sized by its layout after it was given would never count its pages.
    if (totalPagesChanged) updateaTotalPages();
}

// ---- Buttons ----

void PageNavigator::onFirstPageClick(Event*) {
    // Without a viewport there is nothing to page, so the click is dropped and no event goes out.
    if (_viewport) dispatchPageChange("first");
}
void PageNavigator::onPrevPageClick(Event*) {
    if (_viewport) dispatchPageChange("prev");
}
void PageNavigator::onNextPageClick(Event*) {
    if (_viewport) dispatchPageChange("next");
}
void PageNavigator::onLastPageClick(Event*) {
    if (_viewport) dispatchPageChange("last");
}

RT_REGISTER_CLASS(PageNavigator, "org.zavevuzo.kivUI.components.PageNavigator", SkinnableComponent) {
    b.implements(IVisualElementContainer::staticClass());
    // partRemoved compares against these same names; a renamed button has to change in both
    // places.
    SkinPartUtil::declareSkinParts(b.info(), {"prevPageButton", "nextPageButton", "firstPageButton",
                                              "lastPageButton", "labelDisplay", "contentGroup"});
    using C = PageNavigator;
    b.staticConst("NO_PROPOSED_PAGE", &C::NO_PROPOSED_PAGE);
    b.staticField("_ajc_sineEaser", &C::_ajc_sineEaser);
    // Reading the property creates the easer when needed, while the raw field above may still be
    // null.
    b.staticProperty("sineEaser", &C::get_sineEaser, &C::set_sineEaser);
    RT_FIELD(prevPageButton);
    RT_FIELD(nextPageButton);
    RT_FIELD(firstPageButton);
    RT_FIELD(lastPageButton);
    RT_FIELD(labelDisplay);
    RT_FIELD(contentGroup);
    RT_PROP(pageDuration);
    RT_PROP_FIELD_READONLY(animator);
    RT_FIELD(destScrollPostion);
    RT_FIELD(labelFunction);
    RT_FIELD(proposedCurrentPage);
    RT_PROP_FIELD(currentPage);
    RT_PROP_FIELD_READONLY(totalPages);
    RT_PROP_FIELD(viewport);
    RT_FIELD(pageDirectionIsVertical);
    RT_FIELD(totalPagesChanged);
    RT_FIELD(adjustingScrollPostion);
    RT_PROP_FIELD(autoButtonVisibility);
    RT_FIELD(scrollPostionMap);
    RT_FIELD(pageIndexChanged);
    RT_GETTER(numElements);
    RT_GETTER(hostComponentKey);
    // Overrides of the skinnable component.
    RT_METHOD(attachSkin);
    RT_METHOD(detachSkin);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(commitProperties);
    // Plain members.
    RT_METHOD(changePages);
    RT_METHOD(gotoPage);
    RT_METHOD(doChangePage);
    RT_METHOD(updateaTotalPages);
    RT_METHOD(pageToLabel);
    RT_METHOD(checkButtonEnabled);
    RT_METHOD(startAnimation);
    RT_METHOD(installViewport);
    RT_METHOD(uninstallViewport);
    RT_METHOD(updateDirection);
    RT_METHOD(dispatchPageChange);
    RT_METHOD(getElementAt);
    RT_METHOD(addElement);
    RT_METHOD(addElementAt);
    RT_METHOD(removeElement);
    RT_METHOD(removeElementAt);
    RT_METHOD(getElementIndex);
    RT_METHOD(setElementIndex);
    RT_METHOD(removeAllElements);
    RT_METHOD(swapElements);
    RT_METHOD(swapElementsAt);
    RT_METHOD(containsElement);
    RT_METHOD(throwNotSupportedError);
    RT_METHOD(throwRangeError);
    RT_METHOD(onFirstPageClick);
    RT_METHOD(onPrevPageClick);
    RT_METHOD(onNextPageClick);
    RT_METHOD(onLastPageClick);
    RT_METHOD(viewport_propertyChangeHandler);
    RT_METHOD(onViewPortResized);
    RT_METHOD(onLayoutChanged);
    RT_METHOD(animationUpdateHandler);
    RT_METHOD(animationEndHandler);
    RT_METHOD(skin_mouseWheelHandler);
}
