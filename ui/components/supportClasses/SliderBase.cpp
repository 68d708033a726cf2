/*
 * Keeps the value the thumb shows apart from the committed one. Track presses and thumb drags
 * become snapped values through pointToValue; a press animates the pending value to its target and
 * commits at the end, while a drag commits as it goes or on release, depending on liveDragging.
 * setValue is the commit and brings both values together. A thumb press, or a track press that
 * asks for a different value, ends a running slide first, so that slide's changeEnd comes before
 * any new changeStart.
 */
#include "ui/components/supportClasses/SliderBase.h"
#include <cmath>
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/InteractiveObject.h"
#include "kit/events/MouseEvent.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/effects/animation/Animation.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/effects/easing/Sine.h"
#include "ui/events/TrackBaseEvent.h"
#include "ui/events/UIEvent.h"

SliderBase::SliderBase() { set_maximum(10); }

bool SliderBase::set_showTrackHighlight(bool value) {
    if (value == _showTrackHighlight) return value;
    _showTrackHighlight = value;
    // A part that arrives later gets the stored flag in partAdded.
    if (trackHighlight) setPartVisible(trackHighlight.get(), value);
    invalidateDisplayList();
    return value;
}

double SliderBase::set_pendingValue(double value) {
    assign(_pendingValue, value, Invalidate::DisplayList);
    return value;
}

void SliderBase::setValue(double value) {
    // Every commit overwrites what a slide or a deferred drag had left pending. The value is taken
    // as given, before the base class handles it.
    _pendingValue = value;
    TrackBase::setValue(value);
}

// ---- The slide ----

bool SliderBase::sliding() { return animator && animator->get_isPlaying(); }

void SliderBase::animationUpdateHandler(Animation* animation) {
    // The field name matches the MotionPath built in track_mouseDownHandler. The committed value
    // stays as it was during the slide.
    set_pendingValue(animation->get_currentValue()->getField("value").toNumber());
}

void SliderBase::animationEndHandler(Animation*) {
    // Commits the stored target, not the last animated step.
    setValue(slideToValue);
    dispatchEvent(make<Event>(Event::CHANGE));
    dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
}

void SliderBase::stopAnimation() {
    // Before the first slide there is nothing to end.
    if (!animator) return;
    animator->stop();
    // A slide can stop between two valid values, so the place is snapped first: 4.3 with a minimum
    // of 0 and an interval of 1 commits 4. Callers check sliding() beforehand, as both events go
    // out even when no slide is running.
    setValue(nearestValidValue(_pendingValue, get_snapInterval()));
    dispatchEvent(make<Event>(Event::CHANGE));
    dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
}

void SliderBase::track_mouseDownHandler(MouseEvent* event) {
    if (!get_enabled() || !track) return;
    double thumbW = thumb ? thumb->get_width() : 0, thumbH = thumb ? thumb->get_height() : 0;
    // The thumb's centre lands on the pointer.
    Ref<Point> at = make<Point>(event->get_stageX() - thumbW / 2, event->get_stageY() - thumbH / 2);
    // pointToValue takes the thumb's top-left corner in track space. With an unscaled track
    // starting at stage x 50 and a thumb 20 wide, a press at stage x 110 gives 110 - 10 - 50 = 50.
    Ref<Point> p = track->globalToLocal(at.get());
    double newValue = nearestValidValue(pointToValue(p->x, p->y), get_snapInterval());
    if (newValue == _pendingValue) return;
    if (sliding()) {
        // The interrupted slide commits where it was, then the new one starts there.
        stopAnimation();
        // Stopping snapped the pending value, which may now be the one asked for.
        if (newValue == _pendingValue) return;
    }
    double range = get_maximum() - get_minimum();
    // The full slide duration stands for the whole range and shorter ways take their share: 300
    // ms, a range of 0 to 10 and a move from 2 to 7 give 300 * 5 / 10 = 150 ms.
    double duration = get_slideDuration() * std::fabs(_pendingValue - newValue) / range;
    // An empty or reversed range, or a duration that is not a positive number of
    // milliseconds, has nothing to animate: the value is committed as with no slide.
    if (get_slideDuration() == 0 || !(range > 0) || !(duration > 0) || !std::isfinite(duration)) {
        setValue(newValue);
        dispatchEvent(make<Event>(Event::CHANGE));
        return;
    }
    if (!animator) {
        animator = make<Animation>(bindMethod(this, &SliderBase::animationUpdateHandler));
        animator->endFunction = bindMethod(this, &SliderBase::animationEndHandler);
        animator->set_easer(make<Sine>(0));
    }
    slideToValue = newValue;
    animator->set_duration(duration);
    Ref<VectorObject> paths = make<VectorObject>();
    paths->items.emplace_back(make<MotionPath>("value", _pendingValue, slideToValue));
    animator->set_motionPaths(paths);
    dispatchEvent(make<UIEvent>(UIEvent::CHANGE_START));
    animator->play();
}

// ---- Dragging ----

void SliderBase::thumb_mouseDownHandler(MouseEvent* event) {
    if (sliding()) stopAnimation();
    TrackBase::thumb_mouseDownHandler(event);
}

void SliderBase::updateWhenMouseMove(Event*) {
    if (!track) return;
    Stage* stage = KivGlobals::get_stage();
    if (!stage) return;
    Ref<Point> pointer = make<Point>(stage->get_mouseX(), stage->get_mouseY());
    Ref<Point> p = track->globalToLocal(pointer.get());
    double ox = clickOffset ? clickOffset->x : 0, oy = clickOffset ? clickOffset->y : 0;
    double newValue = nearestValidValue(pointToValue(p->x - ox, p->y - oy), get_snapInterval());
    // Compared with the pending value, since the committed one stays behind during a deferred
    // drag.
    if (newValue == _pendingValue) return;
    // Sent before the value moves, so a listener still reads the old one; TrackBase sends it
    // afterwards.
    dispatchEvent(make<TrackBaseEvent>(TrackBaseEvent::THUMB_DRAG));
    if (_liveDragging) {
        setValue(newValue);
        dispatchEvent(make<Event>(Event::CHANGE));
    } else {
        set_pendingValue(newValue);
    }
}

void SliderBase::stage_mouseUpHandler(Event* event) {
    // The base handler first runs a move that is still waiting, so _pendingValue is final below.
    // With a value of 3 and a deferred drag to 8, this is where 8 is committed.
    TrackBase::stage_mouseUpHandler(event);
    // Deferred mode: the one commit comes after "changeEnd".
    if (!_liveDragging && get_value() != _pendingValue) {
        setValue(_pendingValue);
        dispatchEvent(make<Event>(Event::CHANGE));
    }
}

// ---- Parts ----

void SliderBase::partAdded(const String& partName, const Dynamic& instance) {
    TrackBase::partAdded(partName, instance);
    if (!trackHighlight || instance.asObject() != trackHighlight.get()) return;
    // Presses over the highlight have to reach the track, or a click on the filled stretch would
    // not slide the thumb.
    trackHighlight->set_mouseEnabled(false);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(trackHighlight.get()))
        container->set_mouseChildren(false);
    setPartVisible(trackHighlight.get(), _showTrackHighlight);
}

InteractiveObject* SliderBase::shownHighlight() {
    if (!_showTrackHighlight || !trackHighlight || !trackHighlight->get_parent()) return nullptr;
    return trackHighlight.get();
}

void SliderBase::setHighlightSpan(InteractiveObject* highlight, bool vertical, double position, double size) {
    if (auto* element = dynamic_cast<IVisualElement*>(highlight)) {
        if (vertical) {
            element->set_y(position);
            element->set_height(size);
        } else {
            element->set_x(position);
            element->set_width(size);
        }
    } else if (vertical) {
        highlight->set_y(position);
        highlight->set_height(size);
    } else {
        highlight->set_x(position);
        highlight->set_width(size);
    }
}

void SliderBase::setPartVisible(InteractiveObject* part, bool visible) {
    if (auto* element = dynamic_cast<IVisualElement*>(part)) element->set_visible(visible);
    else part->set_visible(visible);
}

// Goes through global coordinates, as the track and the object may have different parents. The
// track must exist; for an object without a parent the global point is returned.
Ref<Point> SliderBase::trackPointIn(DisplayObject* object, double x, double y) {
    Ref<Point> local = make<Point>(x, y);
    Ref<Point> global = track->localToGlobal(local.get());
    DisplayObjectContainer* parent = object->get_parent();
    return parent ? parent->globalToLocal(global.get()) : global;
}

RT_REGISTER_CLASS(SliderBase, "org.zavevuzo.kivUI.components.supportClasses.SliderBase", TrackBase) {
    RT_FIELD(trackHighlight);
    RT_PROP(showTrackHighlight);
    RT_FIELD(animator);
    RT_PROP(pendingValue);
    RT_METHOD(setValue);
    RT_METHOD(animationUpdateHandler);
    RT_FIELD(slideToValue);
    RT_METHOD(animationEndHandler);
    RT_METHOD(stopAnimation);
    RT_METHOD(thumb_mouseDownHandler);
    RT_PROP(liveDragging);
    RT_METHOD(updateWhenMouseMove);
    RT_METHOD(stage_mouseUpHandler);
    RT_METHOD(track_mouseDownHandler);
    RT_METHOD(partAdded);
    SkinPartUtil::declareSkinParts(b.info(), {"trackHighlight"});
}
