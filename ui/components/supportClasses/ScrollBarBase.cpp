/*
 * Ties a ranged value to a thumb on a track, two step buttons and an optional viewport. Presses on
 * the buttons or the track start a move, carry it out by step or page, directly or through one
 * shared animation, and report it with start, change and end events. The methods ending in Along
 * hold the geometry and viewport logic for both axes and choose by a vertical flag. The flags
 * steppingDown, steppingUp, isStepping, trackScrolling and animatingOnce record which move is
 * under way; the animation's end handler and the release handlers read them to decide which events
 * are still owed, so the order in which they are set and cleared matters.
 */
#include "ui/components/supportClasses/ScrollBarBase.h"
#include <cmath>
#include <cstdlib>
#include "kit/events/EventDispatcher.h"
#include "kit/events/MouseEvent.h"
#include "kit/display/Stage.h"
#include "kit/utils/Timer.h"
#include "kit/events/TimerEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"
#include "ui/core/IInvalidating.h"
#include "ui/core/IViewport.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/NavigationUnit.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/core/StaticReset.h"
#include "ui/effects/animation/Animation.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/effects/easing/Linear.h"
#include "ui/effects/easing/Sine.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/events/UIEvent.h"

// Made on first use and then shared by the bars. Long stepping runs don't use these: their easer
// depends on the duration and is made anew in animateStepping.
Ref<Object> ScrollBarBase::_ajc_linearEaser;
Ref<Object> ScrollBarBase::_ajc_easyInLinearEaser;
Ref<Object> ScrollBarBase::_ajc_deceleratingSineEaser;
UI_STATIC_RESET(ScrollBarBase::_ajc_linearEaser, ScrollBarBase::_ajc_easyInLinearEaser,
                ScrollBarBase::_ajc_deceleratingSineEaser);

Ref<Object> ScrollBarBase::get_linearEaser() {
    if (!_ajc_linearEaser) _ajc_linearEaser = make<Linear>(0, 0);
    return _ajc_linearEaser;
}
Ref<Object> ScrollBarBase::get_easyInLinearEaser() {
    // The first tenth of the run accelerates. At 5000 ms that is 500 ms, which is where
    // animateStepping changes to a fixed 500 ms.
    if (!_ajc_easyInLinearEaser) _ajc_easyInLinearEaser = make<Linear>(0.1, 0);
    return _ajc_easyInLinearEaser;
}
Ref<Object> ScrollBarBase::get_deceleratingSineEaser() {
    if (!_ajc_deceleratingSineEaser) _ajc_deceleratingSineEaser = make<Sine>(0);
    return _ajc_deceleratingSineEaser;
}

// The track timer handler reads trackPosition without a null check, so it starts as a real point.
ScrollBarBase::ScrollBarBase() : trackPosition(make<Point>(0, 0)) {}
ScrollBarBase::~ScrollBarBase() = default;

// ---- Properties ----

double ScrollBarBase::set_pageSize(double value) {
    // The properties pass rounds the page size to the snap interval, and the display list pass
    // derives the thumb's length from it; both are needed.
    assign(_pageSize, value, pageSizeChanged, Invalidate::Properties | Invalidate::DisplayList);
    return value;
}

bool ScrollBarBase::set_fixedThumbSize(bool value) {
    if (assign(_fixedThumbSize, value)) invalidateDisplayList();
    return value;
}

bool ScrollBarBase::set_autoThumbVisibility(bool value) {
    if (assign(_autoThumbVisibility, value)) invalidateDisplayList();
    return value;
}

double ScrollBarBase::set_maximum(double value) {
    if (value == get_maximum()) return value;
    TrackBase::set_maximum(value);
    invalidateSkinState();
    return value;
}

double ScrollBarBase::set_minimum(double value) {
    if (value == get_minimum()) return value;
    TrackBase::set_minimum(value);
    invalidateSkinState();
    return value;
}

double ScrollBarBase::set_snapInterval(double value) {
    TrackBase::set_snapInterval(value);
    // The page size is kept a multiple of the interval, so a new interval marks it for rounding
    // again in commitProperties.
    pageSizeChanged = true;
    return value;
}

void ScrollBarBase::commitProperties() {
    // The base pass goes first, so that the page size is rounded against an interval that is
    // already settled.
    TrackBase::commitProperties();
    if (pageSizeChanged) {
        _pageSize = nearestValidSize(_pageSize);
        pageSizeChanged = false;
    }
}

// ---- Viewport ----

IViewport* ScrollBarBase::get_viewport() const { return dynamic_cast<IViewport*>(_viewport.get()); }

// Moves the listeners and the clipping from the old viewport to the new one. Null only detaches.
// The same viewport again returns early and is not registered twice.
IViewport* ScrollBarBase::set_viewport(IViewport* value) {
    auto* object = dynamic_cast<Object*>(value);
    if (object == _viewport.get()) return value;
    if (auto* old = dynamic_cast<EventDispatcher*>(_viewport.get())) {
        old->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                 bindMethod(this, &ScrollBarBase::viewport_propertyChangeHandler));
        old->removeEventListener(Event::RESIZE, bindMethod(this, &ScrollBarBase::viewportResizeHandler));
        // get_viewport still answers with the old viewport here, since _viewport is replaced only
        // after this block.
        get_viewport()->set_clipAndEnableScrolling(false);
    }
    _viewport = object;
    if (auto* now = dynamic_cast<EventDispatcher*>(object)) {
        now->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                              bindMethod(this, &ScrollBarBase::viewport_propertyChangeHandler));
        now->addEventListener(Event::RESIZE, bindMethod(this, &ScrollBarBase::viewportResizeHandler));
        value->set_clipAndEnableScrolling(true);
    }
    return value;
}

// Moves the viewport one unit at a time, because the distance of a step can depend on where the
// previous one ended. A null viewport or a count of zero does nothing.
void ScrollBarBase::scrollBySteps(IViewport* viewport, bool vertical, int navigationUnit, int64_t steps) {
    if (!viewport) return;
    auto position = [&] {
        return vertical ? viewport->get_verticalScrollPosition() : viewport->get_horizontalScrollPosition();
    };
    auto* invalidating = dynamic_cast<IInvalidating*>(viewport);
    for (int64_t i = 0; i < steps; ++i) {
        double delta = vertical ? viewport->getVerticalScrollPositionDelta(navigationUnit)
                                : viewport->getHorizontalScrollPositionDelta(navigationUnit);
        // A NaN delta means that the viewport cannot tell the distance; adding it would turn the
        // position into NaN.
        if (std::isnan(delta)) continue;
        double before = position();
        if (vertical)
            viewport->set_verticalScrollPosition(before + delta);
        else
            viewport->set_horizontalScrollPosition(before + delta);
        // Validating at once lets the viewport correct its position and lay out its content before
        // the next delta is asked for.
        if (invalidating) invalidating->validateNow();
        // An unchanged position means the edge is reached, so the remaining steps would have no
        // effect.
        if (position() == before) break;
    }
}

// An unset size reads as NaN and counts as 0, which keeps NaN out of the maximum and the page
// size.
double ScrollBarBase::viewportLength(IViewport* viewport, bool vertical) {
    double length = vertical ? viewport->get_height() : viewport->get_width();
    return std::isnan(length) ? 0 : length;
}

double ScrollBarBase::viewportPosition(IViewport* viewport, bool vertical) {
    return vertical ? viewport->get_verticalScrollPosition() : viewport->get_horizontalScrollPosition();
}

double ScrollBarBase::viewportContentLength(IViewport* viewport, bool vertical) {
    return vertical ? viewport->get_contentHeight() : viewport->get_contentWidth();
}

// Content of 500 in a viewport of 200 gives a maximum of 300 and a page size of 200. Content
// shorter than the viewport gives a negative maximum, which the bounds check of the properties
// pass raises to the minimum.
void ScrollBarBase::updateMaximumAndPageSizeAlong(bool vertical) {
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    double position = viewportPosition(viewport, vertical);
    double visible = viewportLength(viewport, vertical);
    double content = viewportContentLength(viewport, vertical);
    // No content yet: the value stays where the viewport is.
    set_maximum(content == 0 ? position : content - visible);
    set_pageSize(visible);
}

// Maps the thumb's leading edge on the track to a value. With a track of 200 and a thumb of 40 the
// travel is 160, so position 80 in a range of 0 to 100 gives 50. The result is not clamped:
// position 200 gives 125, and callers have to allow for that.
double ScrollBarBase::pointToValueAlong(double along, bool vertical) {
    if (!thumb || !track) return 0;
    double travel = vertical ? track->get_layoutBoundsHeight() - thumb->get_layoutBoundsHeight()
                             : track->get_layoutBoundsWidth() - thumb->get_layoutBoundsWidth();
    // A thumb as long as the track cannot travel; this avoids a division by zero.
    if (travel == 0) return get_minimum();
    return get_minimum() + (along / travel) * (get_maximum() - get_minimum());
}

// Sizes the thumb by the visible share of the content and places it by the value. With a range of
// 300, a page of 200 and a track of 250 the thumb is 200 / 500 * 250 = 100 long, and value 150
// puts it at 150 * (150 / 300) = 75. Without a range the computed length is the whole track and
// the position 0.
void ScrollBarBase::placeThumbAlong(bool vertical) {
    if (!thumb || !track) return;
    double trackSize = vertical ? track->get_layoutBoundsHeight() : track->get_layoutBoundsWidth();
    double range = get_maximum() - get_minimum();
    double thumbSize = trackSize;
    double thumbPos = 0;
    if (range > 0) {
        if (!get_fixedThumbSize()) {
            thumbSize = std::min(get_pageSize() / (range + get_pageSize()) * trackSize, trackSize);
            // The thumb's minimum size wins over its proportional size, so that it can still be
            // grabbed when the content is very long.
            thumbSize = std::max(vertical ? thumb->get_minHeight() : thumb->get_minWidth(), thumbSize);
        } else {
            thumbSize = vertical ? thumb->get_height() : thumb->get_width();
        }
        thumbPos = (get_value() - get_minimum()) * ((trackSize - thumbSize) / range);
    }
    if (!get_fixedThumbSize()) {
        if (vertical)
            thumb->set_height(std::ceil(thumbSize));
        else
            thumb->set_width(std::ceil(thumbSize));
    }
    // Without a range thumbSize equals trackSize, so the thumb is hidden, also when its own size
    // is fixed and was not changed above.
    if (get_autoThumbVisibility()) thumb->set_visible(thumbSize < trackSize);
    Ref<Point> at = vertical ? make<Point>(0, thumbPos) : make<Point>(thumbPos, 0);
    // The position is computed in the track's coordinates but applied in those of the thumb's
    // parent, so it is converted by way of the stage. A thumb without a parent takes it
    // unconverted.
    Ref<Point> global = track->localToGlobal(at.get());
    DisplayObjectContainer* parent = thumb->get_parent();
    Ref<Point> local = parent ? parent->globalToLocal(global.get()) : at;
    // Only the coordinate along the bar moves; the other is passed back as it is.
    if (vertical)
        thumb->setLayoutBoundsPosition(thumb->get_layoutBoundsX(), Utils::floatRound(local->y));
    else
        thumb->setLayoutBoundsPosition(Utils::floatRound(local->x), thumb->get_layoutBoundsY());
}

void ScrollBarBase::setValueAlong(double value, bool vertical) {
    // The qualified call bypasses virtual dispatch. An override of setValue that forwards to this
    // method would otherwise be entered again without end. The other Along methods call their base
    // versions in the same way.
    ScrollBarBase::setValue(value);
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    if (vertical)
        viewport->set_verticalScrollPosition(value);
    else
        viewport->set_horizontalScrollPosition(value);
}

namespace {
double viewportDelta(IViewport* viewport, bool vertical, int navigationUnit) {
    // The sign is dropped because callers pass the direction separately. NaN stays NaN, and
    // callers test for it.
    return std::abs(vertical ? viewport->getVerticalScrollPositionDelta(navigationUnit)
                             : viewport->getHorizontalScrollPositionDelta(navigationUnit));
}
int pageUnit(bool increase, bool vertical) {
    if (vertical) return increase ? NavigationUnit::get_PAGE_DOWN() : NavigationUnit::get_PAGE_UP();
    return increase ? NavigationUnit::PAGE_RIGHT : NavigationUnit::PAGE_LEFT;
}
int stepUnit(bool increase, bool vertical) {
    if (vertical) return increase ? NavigationUnit::get_DOWN() : NavigationUnit::get_UP();
    return increase ? NavigationUnit::get_RIGHT() : NavigationUnit::get_LEFT();
}
}  // namespace

// Pages by the distance the viewport reports instead of the bar's own page size. Without a
// viewport the bar's page size is used.
void ScrollBarBase::changeValueByPageAlong(bool increase, bool vertical) {
    IViewport* viewport = get_viewport();
    if (!viewport) return ScrollBarBase::changeValueByPage(increase);
    double page = viewportDelta(viewport, vertical, pageUnit(increase, vertical));
    // A viewport that cannot tell its page is not paged (a NaN page would commit 0).
    if (std::isnan(page)) return;
    double old = get_pageSize();
    // The viewport's page is borrowed just for the call: changeValueByPage reads it at once to
    // compute its target, so restoring it afterwards does not disturb an animation already
    // started.
    set_pageSize(page);
    ScrollBarBase::changeValueByPage(increase);
    set_pageSize(old);
}

// The target is fixed by the caller; the viewport's page only affects how long the move takes. If
// the viewport reports NaN, the given page size is kept.
void ScrollBarBase::animatePagingAlong(double newValue, double pageSize, bool vertical) {
    if (IViewport* viewport = get_viewport()) {
        double page = viewportDelta(viewport, vertical, pageUnit(newValue > get_value(), vertical));
        if (!std::isnan(page)) pageSize = page;
    }
    ScrollBarBase::animatePaging(newValue, pageSize);
}

// Works like changeValueByPageAlong, with the step size lent for the length of the call and then
// put back.
void ScrollBarBase::changeValueByStepAlong(bool increase, bool vertical) {
    IViewport* viewport = get_viewport();
    if (!viewport) return ScrollBarBase::changeValueByStep(increase);
    double step = viewportDelta(viewport, vertical, stepUnit(increase, vertical));
    // A viewport that cannot tell its step is not stepped (a NaN step would commit 0).
    if (std::isnan(step)) return;
    double old = get_stepSize();
    set_stepSize(step);
    ScrollBarBase::changeValueByStep(increase);
    set_stepSize(old);
}

// Clears the thumb's layout constraints along the bar's axis. A constraint left in place would let
// the layout move or stretch the thumb against placeThumbAlong.
void ScrollBarBase::partAddedAlong(const String& partName, const Dynamic& instance, bool vertical) {
    if (thumb && instance.asObject() == thumb.get()) {
        if (vertical) {
            thumb->set_top(NAN);
            thumb->set_bottom(NAN);
            thumb->set_verticalCenter(NAN);
        } else {
            thumb->set_left(NAN);
            thumb->set_right(NAN);
            thumb->set_horizontalCenter(NAN);
        }
    }
    ScrollBarBase::partAdded(partName, instance);
}

// Records the position through set_value, so it is clamped and snapped at the next properties pass
// and not at once.
void ScrollBarBase::followViewportPosition(bool vertical) {
    if (IViewport* viewport = get_viewport()) set_value(viewportPosition(viewport, vertical));
}

// The page size depends on the visible length alone, so a change of content renews just the
// maximum.
void ScrollBarBase::followViewportContentLength(bool vertical) {
    if (IViewport* viewport = get_viewport())
        set_maximum(viewportContentLength(viewport, vertical) - viewportLength(viewport, vertical));
}

// A negative delta scrolls towards larger values. With useMouseWheelDelta a delta of -3 makes
// three steps, otherwise one. Events already handled elsewhere and hidden bars or viewports are
// ignored.
void ScrollBarBase::stepViewportByWheel(MouseEvent* event, bool vertical) {
    IViewport* viewport = get_viewport();
    if (!event || event->isDefaultPrevented() || !viewport || !viewport->get_visible() || !get_visible()) return;
    int64_t steps = useMouseWheelDelta ? std::llabs(int64_t(event->delta)) : 1;
    int unit = event->delta < 0 ? stepUnit(true, vertical) : stepUnit(false, vertical);
    scrollBySteps(viewport, vertical, unit, steps);
    // Marks the event as used, so that another handler which makes the same check does not scroll
    // a second time.
    event->preventDefault();
}

// Passes a property change on to the handler for that property, where an orientation can react to
// its own axis. Other properties are ignored.
void ScrollBarBase::viewport_propertyChangeHandler(Event* event) {
    auto* change = dynamic_cast<PropertyChangeEvent*>(event);
    if (!change) return;
    String property = change->property.toString();
    if (property == "contentWidth")
        viewportContentWidthChangeHandler(event);
    else if (property == "contentHeight")
        viewportContentHeightChangeHandler(event);
    else if (property == "horizontalScrollPosition")
        viewportHorizontalScrollPositionChangeHandler(event);
    else if (property == "verticalScrollPosition")
        viewportVerticalScrollPositionChangeHandler(event);
}

// ---- Parts ----

void ScrollBarBase::partAdded(const String& partName, const Dynamic& instance) {
    TrackBase::partAdded(partName, instance);
    Object* o = instance.asObject();
    if (!o) return;
    if (o == decrementButton.get() || o == incrementButton.get()) {
        Button* button = o == decrementButton.get() ? decrementButton.get() : incrementButton.get();
        button->addEventListener(UIEvent::BUTTON_DOWN, bindMethod(this, &ScrollBarBase::button_buttonDownHandler));
        button->addEventListener(MouseEvent::ROLL_OVER, bindMethod(this, &ScrollBarBase::button_rollOverHandler));
        button->addEventListener(MouseEvent::ROLL_OUT, bindMethod(this, &ScrollBarBase::button_rollOutHandler));
        // Auto-repeat sends the button-down event again while the button is held, which is what
        // keeps stepping going when smooth scrolling is off.
        button->set_autoRepeat(true);
    } else if (o == track.get()) {
        track->addEventListener(MouseEvent::ROLL_OVER, bindMethod(this, &ScrollBarBase::track_rollOverHandler));
        track->addEventListener(MouseEvent::ROLL_OUT, bindMethod(this, &ScrollBarBase::track_rollOutHandler));
    }
}

void ScrollBarBase::partRemoved(const String& partName, const Dynamic& instance) {
    TrackBase::partRemoved(partName, instance);
    auto* part = instance.as<UIComponent>();
    if (!part) return;
    // Parts are told apart by name here, not by instance as in partAdded, so the listeners are
    // removed even if the part's field no longer holds the instance.
    if (partName == "decrementButton" || partName == "incrementButton") {
        part->removeEventListener(UIEvent::BUTTON_DOWN, bindMethod(this, &ScrollBarBase::button_buttonDownHandler));
        part->removeEventListener(MouseEvent::ROLL_OVER, bindMethod(this, &ScrollBarBase::button_rollOverHandler));
        part->removeEventListener(MouseEvent::ROLL_OUT, bindMethod(this, &ScrollBarBase::button_rollOutHandler));
    } else if (partName == "track") {
        part->removeEventListener(MouseEvent::ROLL_OVER, bindMethod(this, &ScrollBarBase::track_rollOverHandler));
        part->removeEventListener(MouseEvent::ROLL_OUT, bindMethod(this, &ScrollBarBase::track_rollOutHandler));
    }
}

// ---- The animator ----

Animation* ScrollBarBase::get_animator() {
    if (!_animator) {
        // Weakly bound: the bar owns its animation, which must not keep the bar alive.
        _animator = make<Animation>(bindMethod(this, &ScrollBarBase::animationUpdateHandler));
        _animator->endFunction = bindMethod(this, &ScrollBarBase::animationEndHandler);
    }
    return _animator.get();
}

// Moves the value from where it is now to valueTo, reusing the bar's one animation. Its frames
// arrive in animationUpdateHandler and its end in animationEndHandler. The motion path's name
// "value" has to match the field the update handler reads.
void ScrollBarBase::startAnimation(double duration, double valueTo, const Ref<Object>& easer, double startDelay) {
    Animation* a = get_animator();
    // Stops directly and not through stopAnimation, which would run the end handler and its events
    // for the move being replaced.
    a->stop();
    // A move of no measurable length (a page size of 0 makes it endless) ends at once,
    // with the events of its end.
    if (!(duration > 0) || !std::isfinite(duration)) {
        setValue(valueTo);
        animationEndHandler(a);
        return;
    }
    a->set_duration(duration);
    a->set_easer(easer);
    Ref<VectorObject> paths = make<VectorObject>();
    paths->items.emplace_back(make<MotionPath>("value", get_value(), valueTo));
    a->set_motionPaths(paths);
    a->set_startDelay(startDelay);
    a->play();
}

void ScrollBarBase::animationUpdateHandler(Animation* animation) {
    // Values between the ends are clamped but not snapped, so the movement stays smooth; the end
    // handler snaps the last one.
    setValue(animation->get_currentValue()->getField("value").toNumber());
}

// Finishes a move, whether the animation ran out, was cut short by stopAnimation or had no length
// to begin with. It therefore works from the current value and the flags, not from the target.
void ScrollBarBase::animationEndHandler(Animation* animation) {
    if (trackScrolling) trackScrolling = false;
    // A stepping run closes with one more step in its direction, which also snaps the value. The
    // flags stay set and no end event goes out here, because the button is still held and
    // button_buttonUpHandler closes the interaction.
    if (steppingDown || steppingUp) {
        changeValueByStep(steppingDown);
        get_animator()->set_startDelay(0);
        return;
    }
    setValue(nearestValidValue(get_value(), get_snapInterval()));
    dispatchEvent(make<Event>(Event::CHANGE));
    // Set when no later handler will announce the end: after a shift press, or when the track was
    // released during its first page.
    if (animatingOnce) {
        dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
        animatingOnce = false;
    }
}

// Runs the end handler first, so an interrupted move still leaves a snapped value and its events.
// An idle animation skips it, since no move is owed an event.
void ScrollBarBase::stopAnimation() {
    Animation* a = get_animator();
    if (a->get_isPlaying()) animationEndHandler(a);
    a->stop();
}

// ---- Moves ----

void ScrollBarBase::changeValueByPage(bool increase) {
    double target = increase ? std::min(get_value() + _pageSize, get_maximum())
                             : std::max(get_value() - _pageSize, get_minimum());
    if (_smoothScrolling) {
        startAnimation(_repeatInterval, target, get_linearEaser());
    } else {
        setValue(target);
        dispatchEvent(make<Event>(Event::CHANGE));
    }
}

// Travels at one page per repeat interval: 600 units with a page of 200 and an interval of 40 ms
// take 120 ms. The end event is left to the release of the track.
void ScrollBarBase::animatePaging(double newValue, double pageSize) {
    animatingOnce = false;
    startAnimation(std::fabs(newValue - get_value()) / pageSize * _repeatInterval, newValue, get_linearEaser());
}

// Starts a long run that button release is expected to cut short. steppingDown stands for a
// growing value, steppingUp for a falling one. A distance of 1000 at 20 per interval of 40 ms
// takes 2000 ms.
void ScrollBarBase::animateStepping(double newValue, double minSize) {
    steppingDown = newValue > get_value();
    steppingUp = !steppingDown;
    // A size of 0 would make the duration infinite, and startAnimation would then jump straight to
    // the end.
    if (minSize == 0) minSize = 1;
    double duration = std::fabs(newValue - get_value()) / minSize * _repeatInterval;
    // Long runs accelerate over their first 500 ms.
    Ref<Object> easer = duration > 5000 ? Ref<Object>(make<Linear>(500 / duration, 0)) : get_easyInLinearEaser();
    // The button handler has already made one step; the delay separates that single step from the
    // continuous run.
    startAnimation(duration, newValue, easer, _repeatDelay);
}

// ---- Step buttons ----

void ScrollBarBase::button_buttonDownHandler(Event* event) {
    if (!isStepping) stopAnimation();
    bool increase = event->target.get() == incrementButton.get();
    if (!isStepping && canStep(increase)) {
        dispatchEvent(make<UIEvent>(UIEvent::CHANGE_START));
        isStepping = true;
        // The release is awaited on the stage because the pointer may have left the button by
        // then, or the stage altogether.
        if (Stage* stage = KivGlobals::get_stage()) {
            stage->addEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &ScrollBarBase::button_buttonUpHandler),
                                    false, 0, true);
            stage->addEventListener(Event::MOUSE_LEAVE, bindMethod(this, &ScrollBarBase::button_buttonUpHandler),
                                    false, 0, true);
        }
    }
    // Once the animated run has begun it moves the value itself, so further repeats must not add
    // steps.
    if (!steppingDown && !steppingUp) {
        changeValueByStep(increase);
        // The run aims at the far bound and covers at least a tenth of a page per interval: a page
        // of 200 gives 20, even with a step size of 1. It is not started when no step is left.
        if (_smoothScrolling && canStep(increase))
            animateStepping(increase ? get_maximum() : get_minimum(), std::max(_pageSize / 10, get_stepSize()));
    }
}

void ScrollBarBase::button_buttonUpHandler(Event*) {
    if (steppingDown || steppingUp) {
        // Must come before the flags are cleared. The end handler reads them, and without them
        // would treat this as an ordinary move instead of a stepping run.
        stopAnimation();
        dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
        // Plain stepping has no animation to stop, so the branch below just sends the end event.
        // If no step was possible at the press, no start event was sent and none of these flags is
        // set, so no end event follows.
        steppingDown = steppingUp = isStepping = false;
    } else if (isStepping) {
        dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
        isStepping = false;
    }
    if (Stage* stage = KivGlobals::get_stage()) {
        stage->removeEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &ScrollBarBase::button_buttonUpHandler));
        stage->removeEventListener(Event::MOUSE_LEAVE, bindMethod(this, &ScrollBarBase::button_buttonUpHandler));
    }
}

void ScrollBarBase::button_rollOverHandler(Event*) {
    if (steppingDown || steppingUp) get_animator()->resume();
}

// Leaving the button pauses the run but keeps its flags, so returning with the button still held
// resumes it.
void ScrollBarBase::button_rollOutHandler(Event*) {
    if (steppingDown || steppingUp) get_animator()->pause();
}

// ---- Thumb and track ----

void ScrollBarBase::thumb_mouseDownHandler(MouseEvent* event) {
    // An animation still running would go on changing the value under the drag.
    stopAnimation();
    TrackBase::thumb_mouseDownHandler(event);
}

// A plain press moves one page towards the pointer and arms the timer for more; a shift press goes
// straight to the pointer, without timer or stage listeners.
void ScrollBarBase::track_mouseDownHandler(MouseEvent* event) {
    if (!get_enabled()) return;
    // Done before the value is read, so that direction and distance start from the snapped end of
    // the previous move.
    stopAnimation();
    if (!track) return;
    Ref<Point> at = make<Point>(event->get_stageX(), event->get_stageY());
    trackPosition = track->globalToLocal(at.get());
    if (event->shiftKey) {
        // The thumb's centre goes to the pointer.
        trackPosition->x -= thumb ? thumb->get_layoutBoundsWidth() / 2 : 0;
        trackPosition->y -= thumb ? thumb->get_layoutBoundsHeight() / 2 : 0;
    }
    double newScrollValue = pointToValue(trackPosition->x, trackPosition->y);
    // The direction is fixed for the whole press. The timer handler compares against it and stops
    // at the pointer instead of turning back.
    trackScrollDown = newScrollValue > get_value();

    if (event->shiftKey) {
        double adjusted = nearestValidValue(newScrollValue, get_snapInterval());
        double span = get_maximum() - get_minimum();
        // The slide duration is for the full range: 300 ms and a distance of 50 in a span of 100
        // take 150 ms. An empty range would divide by zero and is therefore set at once.
        if (_smoothScrolling && get_slideDuration() != 0 && span != 0) {
            dispatchEvent(make<UIEvent>(UIEvent::CHANGE_START));
            // The end handler sends "change" and "changeEnd".
            animatingOnce = true;
            startAnimation(get_slideDuration() * std::fabs(get_value() - newScrollValue) / span, adjusted,
                           get_deceleratingSineEaser());
        } else {
            setValue(adjusted);
            dispatchEvent(make<Event>(Event::CHANGE));
        }
        return;
    }

    dispatchEvent(make<UIEvent>(UIEvent::CHANGE_START));
    animatingOnce = false;
    changeValueByPage(trackScrollDown);
    // Set after the page move, because a move without length ends inside that call and the end
    // handler would clear the flag again.
    trackScrolling = true;
    if (Stage* stage = KivGlobals::get_stage()) {
        // Listening on the stage keeps the pointer's position and its release known when it is
        // dragged off the track.
        stage->addEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &ScrollBarBase::track_mouseMoveHandler),
                                false, 0, true);
        stage->addEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &ScrollBarBase::track_mouseUpHandler), false,
                                0, true);
        stage->addEventListener(Event::MOUSE_LEAVE, bindMethod(this, &ScrollBarBase::track_mouseUpHandler), false,
                                0, true);
    }
    if (!trackScrollTimer) {
        trackScrollTimer = make<Timer>(_repeatDelay, 1);
        trackScrollTimer->addEventListener(TimerEvent::TIMER,
                                           bindMethod(this, &ScrollBarBase::trackScrollTimerHandler));
    } else {
        // The timer handler may have turned the timer into an endless one with the shorter
        // interval, so each press restores the single first delay.
        trackScrollTimer->set_delay(_repeatDelay);
        trackScrollTimer->set_repeatCount(1);
    }
    trackScrollTimer->start();
}

// Continues paging towards the last recorded pointer position. Without smooth scrolling it moves a
// page each time it fires; with it, one animation covers the remaining pages.
void ScrollBarBase::trackScrollTimerHandler(Event*) {
    double newScrollValue = pointToValue(trackPosition->x, trackPosition->y);
    if (newScrollValue == get_value()) return;
    bool fixed = _fixedThumbSize;
    // With a fixed-size thumb the last partial page is still taken.
    bool lastPage = fixed && nearestValidValue(newScrollValue, _pageSize) == get_maximum();
    if (trackScrollDown) {
        if (get_maximum() - get_minimum() == 0) return;
        // Going down, a page is taken only if the thumb's leading edge does not pass the pointer:
        // from 100 with a page of 50 and the pointer at 140, 150 would be too far and nothing
        // moves.
        if (get_value() + _pageSize > newScrollValue && !lastPage) return;
    } else if (newScrollValue > get_value()) {
        return;
    }

    if (!_smoothScrolling) {
        changeValueByPage(trackScrollDown);
        // A repeat count of 1 marks the first firing; from then on the timer is already set up for
        // repeating.
        if (trackScrollTimer && trackScrollTimer->get_repeatCount() == 1) {
            // After the first delay, one page every repeatInterval.
            trackScrollTimer->set_delay(_repeatInterval);
            trackScrollTimer->set_repeatCount(0);
        }
        return;
    }
    double delta = std::fabs(get_value() - newScrollValue);
    double target;
    // Downwards whole pages are rounded down, upwards they are rounded up, so the leading edge
    // ends at or before the pointer. With a page of 50, from 100 to a pointer at 270 is 3.4 pages
    // and stops at 250; from 300 to 170 is 2.6 pages and goes on to 150.
    if (newScrollValue > get_value()) {
        double pages = std::trunc(_pageSize != 0 ? delta / _pageSize : delta);
        target = lastPage ? get_maximum() : get_value() + pages * _pageSize;
    } else {
        double pages = _pageSize != 0 ? std::ceil(delta / _pageSize) : std::trunc(delta);
        target = std::max(get_minimum(), get_value() - pages * _pageSize);
    }
    animatePaging(target, _pageSize);
}

// Only records the position; the timer handler uses it when it next fires.
void ScrollBarBase::track_mouseMoveHandler(Event* event) {
    auto* mouse = dynamic_cast<MouseEvent*>(event);
    if (!mouse || !track) return;
    Ref<Point> at = make<Point>(mouse->get_stageX(), mouse->get_stageY());
    trackPosition = track->globalToLocal(at.get());
}

void ScrollBarBase::track_mouseUpHandler(Event*) {
    trackScrolling = false;
    if (Stage* stage = KivGlobals::get_stage()) {
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &ScrollBarBase::track_mouseMoveHandler));
        stage->removeEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &ScrollBarBase::track_mouseUpHandler));
        stage->removeEventListener(Event::MOUSE_LEAVE, bindMethod(this, &ScrollBarBase::track_mouseUpHandler));
    }
    if (_smoothScrolling) {
        // When animatingOnce is already set, the end handler will send the end event, and sending
        // it here too would repeat it.
        if (!animatingOnce) {
            if (trackScrollTimer && trackScrollTimer->get_running()) {
                // Released before the repeat: the first page's animation may still run.
                if (get_animator()->get_isPlaying())
                    animatingOnce = true;
                else
                    dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
            } else {
                // The timer has fired, so a paging run may be under way. Stopping it snaps the
                // value and sends its change event before the end event.
                stopAnimation();
                dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
            }
        }
    } else {
        dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
    }
    // Comes last because the branch above asks whether the timer is still running. Resetting also
    // clears its count for the next press.
    if (trackScrollTimer) trackScrollTimer->reset();
}

void ScrollBarBase::track_rollOverHandler(Event*) {
    if (trackScrolling && trackScrollTimer) trackScrollTimer->start();
}

// Paging waits while the pointer is off the track and goes on when it returns, as long as
// trackScrolling is still set.
void ScrollBarBase::track_rollOutHandler(Event*) {
    if (trackScrolling && trackScrollTimer) trackScrollTimer->stop();
}

RT_REGISTER_CLASS(ScrollBarBase, "org.zavevuzo.kivUI.components.supportClasses.ScrollBarBase", TrackBase) {
    RT_FIELD(decrementButton);
    RT_FIELD(incrementButton);
    RT_FIELD(_animator);
    RT_FIELD(useMouseWheelDelta);
    RT_FIELD(steppingDown);
    RT_FIELD(steppingUp);
    RT_FIELD(isStepping);
    RT_FIELD(animatingOnce);
    RT_FIELD(trackScrollDown);
    RT_FIELD(trackScrollTimer);
    RT_FIELD(trackPosition);
    RT_FIELD(trackScrolling);
    RT_PROP(pageSize);
    RT_FIELD(pageSizeChanged);
    RT_PROP(smoothScrolling);
    RT_PROP(repeatInterval);
    RT_PROP(fixedThumbSize);
    RT_PROP(repeatDelay);
    RT_PROP(autoThumbVisibility);
    RT_ACCESSORS(viewport);
    RT_GETTER(animator);
    RT_METHOD(changeValueByPage, {Dynamic(true)});
    RT_METHOD(animatePaging);
    RT_METHOD(animateStepping);
    // The default applies to the last parameter, so a call without a start delay begins at once.
    RT_METHOD(startAnimation, {Dynamic(0.0)});
    RT_METHOD(stopAnimation);
    RT_METHOD(nearestValidSize);
    RT_METHOD(commitProperties);
    RT_METHOD(viewportResizeHandler);
    RT_METHOD(viewportContentWidthChangeHandler);
    RT_METHOD(viewportContentHeightChangeHandler);
    RT_METHOD(viewportHorizontalScrollPositionChangeHandler);
    RT_METHOD(viewportVerticalScrollPositionChangeHandler);
    RT_METHOD(viewport_propertyChangeHandler);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(thumb_mouseDownHandler);
    RT_METHOD(track_mouseDownHandler);
    RT_METHOD(button_buttonDownHandler);
    RT_METHOD(button_buttonUpHandler);
    RT_METHOD(button_rollOverHandler);
    RT_METHOD(button_rollOutHandler);
    RT_METHOD(animationUpdateHandler);
    RT_METHOD(animationEndHandler);
    RT_METHOD(trackScrollTimerHandler);
    RT_METHOD(track_mouseMoveHandler);
    RT_METHOD(track_mouseUpHandler);
    RT_METHOD(track_rollOverHandler);
    RT_METHOD(track_rollOutHandler);
    b.staticField("_ajc_linearEaser", &ScrollBarBase::_ajc_linearEaser);
    b.staticProperty("linearEaser", &ScrollBarBase::get_linearEaser, &ScrollBarBase::set_linearEaser);
    b.staticField("_ajc_easyInLinearEaser", &ScrollBarBase::_ajc_easyInLinearEaser);
    b.staticProperty("easyInLinearEaser", &ScrollBarBase::get_easyInLinearEaser,
                     &ScrollBarBase::set_easyInLinearEaser);
    b.staticField("_ajc_deceleratingSineEaser", &ScrollBarBase::_ajc_deceleratingSineEaser);
    b.staticProperty("deceleratingSineEaser", &ScrollBarBase::get_deceleratingSineEaser,
                     &ScrollBarBase::set_deceleratingSineEaser);
    SkinPartUtil::declareSkinParts(b.info(), {"decrementButton", "incrementButton"});
}
