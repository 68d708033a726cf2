/*
 * Ties a numeric range to a thumb and a track. Pressing the thumb records where it was grabbed and
 * hooks the stage and the frame event; moves raise a flag, the next frame turns the pointer
 * position into a value, and the release unhooks everything after handling a move still waiting.
 * Changes of the value or its bounds invalidate the display list, whose update places the thumb
 * through updateSkinDisplayList; resized parts call that hook directly. A second, independent pair
 * of handlers follows presses anywhere in the control to produce clicks.
 */
#include "ui/components/supportClasses/TrackBase.h"
#include <cmath>
#include "kit/events/MouseEvent.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/TrackBaseEvent.h"
#include "ui/events/UIEvent.h"

TrackBase::TrackBase() {
    addEventListener(Event::ADDED_TO_STAGE, bindMethod(this, &TrackBase::addedToStageHandler));
    // Mouse events bubble, so presses on the thumb and the track arrive here as well.
    addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TrackBase::mouseDownHandler));
}

// The base mapping ignores the position: without an override, any drag leads to the minimum.
double TrackBase::pointToValue(double x, double y) { return get_minimum(); }

// ---- Range ----

double TrackBase::set_maximum(double value) {
    // An unchanged bound costs no new layout; set_minimum and set_value keep the same rule.
    if (value == get_maximum()) return value;
    Range::set_maximum(value);
    invalidateDisplayList();
    return value;
}

double TrackBase::set_minimum(double value) {
    if (value == get_minimum()) return value;
    Range::set_minimum(value);
    invalidateDisplayList();
    return value;
}

double TrackBase::set_value(double value) {
    if (value == get_value()) return value;
    Range::set_value(value);
    invalidateDisplayList();
    return value;
}

// Unlike set_value this has no equality check, so it invalidates the layout even for the current
// value. Drags commit through it, and SliderBase extends it to keep its pending value in step.
void TrackBase::setValue(double value) {
    Range::setValue(value);
    invalidateDisplayList();
}

void TrackBase::changeValueByStep(bool increase) {
    double before = get_value();
    Range::changeValueByStep(increase);
    // A step that leaves the value where it was, as can happen at the end of the range, sends no
    // event.
    if (get_value() != before) dispatchEvent(make<Event>(Event::CHANGE));
}

void TrackBase::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    Range::updateDisplayList(unscaledWidth, unscaledHeight);
    updateSkinDisplayList();
}

// ---- Parts ----

void TrackBase::partAdded(const String& partName, const Dynamic& instance) {
    Range::partAdded(partName, instance);
    Object* o = instance.asObject();
    if (!o) return;
    // The part is recognised by comparing it with the fields, so these must be filled before this
    // call.
    if (o == thumb.get()) {
        thumb->addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TrackBase::thumb_mouseDownHandler));
        thumb->addEventListener(Event::RESIZE, bindMethod(this, &TrackBase::thumb_resizeHandler));
        thumb->addEventListener(UIEvent::UPDATE_COMPLETE, bindMethod(this, &TrackBase::thumb_updateCompleteHandler));
        thumb->set_stickyHighlighting(true);
    } else if (o == track.get()) {
        track->addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TrackBase::track_mouseDownHandler));
        track->addEventListener(Event::RESIZE, bindMethod(this, &TrackBase::track_resizeHandler));
    }
}

void TrackBase::partRemoved(const String& partName, const Dynamic& instance) {
    Range::partRemoved(partName, instance);
    auto* part = instance.as<UIComponent>();
    if (!part) return;
    // Goes by the part name and works on the instance, so it does not depend on the thumb and
    // track fields still being set.
    if (partName == "thumb") {
        part->removeEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TrackBase::thumb_mouseDownHandler));
        part->removeEventListener(Event::RESIZE, bindMethod(this, &TrackBase::thumb_resizeHandler));
        part->removeEventListener(UIEvent::UPDATE_COMPLETE, bindMethod(this, &TrackBase::thumb_updateCompleteHandler));
    } else if (partName == "track") {
        part->removeEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TrackBase::track_mouseDownHandler));
        part->removeEventListener(Event::RESIZE, bindMethod(this, &TrackBase::track_resizeHandler));
    }
}

void TrackBase::addedToStageHandler(Event*) { updateSkinDisplayList(); }
void TrackBase::track_resizeHandler(Event*) { updateSkinDisplayList(); }
void TrackBase::thumb_resizeHandler(Event*) { updateSkinDisplayList(); }

void TrackBase::thumb_updateCompleteHandler(Event*) {
    updateSkinDisplayList();
    // Needed only once, for the thumb's first finished layout; later changes of its size arrive
    // through the resize listener.
    if (thumb)
        thumb->removeEventListener(UIEvent::UPDATE_COMPLETE, bindMethod(this, &TrackBase::thumb_updateCompleteHandler));
}

// ---- Dragging ----

void TrackBase::thumb_mouseDownHandler(MouseEvent* event) {
    // Listening on the stage keeps the drag going when the pointer runs off the thumb.
    if (Stage* stage = KivGlobals::get_stage()) {
        stage->addEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &TrackBase::stage_mouseMoveHandler), false,
                                0, true);
        stage->addEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &TrackBase::stage_mouseUpHandler), false, 0,
                                true);
        // A pointer that leaves the stage ends the drag like a release, because the mouse-up may
        // then not be delivered.
        stage->addEventListener(Event::MOUSE_LEAVE, bindMethod(this, &TrackBase::stage_mouseUpHandler), false, 0,
                                true);
    }
    addEventListener(Event::ENTER_FRAME, bindMethod(this, &TrackBase::onEnterFrame));
    Ref<Point> at = make<Point>(event->get_stageX(), event->get_stageY());
    // An unscaled thumb at stage x 100 pressed at 105 gives an offset of 5, which
    // updateWhenMouseMove takes off again so the grabbed spot stays under the pointer.
    clickOffset = thumb ? thumb->globalToLocal(at.get()) : at;
    dispatchEvent(make<TrackBaseEvent>(TrackBaseEvent::THUMB_PRESS));
    dispatchEvent(make<UIEvent>(UIEvent::CHANGE_START));
}

// Moves only mark the value stale; the frame does the work, once.
void TrackBase::stage_mouseMoveHandler(Event*) { needUpdateValue = true; }

void TrackBase::onEnterFrame(Event*) {
    if (needUpdateValue && track) {
        // The pointer is read from the stage, not from an event, so overrides must accept null
        // here.
        updateWhenMouseMove(nullptr);
        needUpdateValue = false;
    }
}

void TrackBase::updateWhenMouseMove(Event*) {
    if (!track) return;
    Stage* stage = KivGlobals::get_stage();
    if (!stage) return;
    Ref<Point> pointer = make<Point>(stage->get_mouseX(), stage->get_mouseY());
    Ref<Point> p = track->globalToLocal(pointer.get());
    double ox = clickOffset ? clickOffset->x : 0, oy = clickOffset ? clickOffset->y : 0;
    // With the pointer at 65 in the track and an offset of 5, the thumb's corner belongs at 60.
    // Moves that stay within one snap step give the same value and send nothing.
    double newValue = nearestValidValue(pointToValue(p->x - ox, p->y - oy), get_snapInterval());
    if (newValue != get_value()) {
        setValue(newValue);
        // The thumb is drawn at its new place in this very frame.
        validateDisplayList();
        dispatchEvent(make<TrackBaseEvent>(TrackBaseEvent::THUMB_DRAG));
        dispatchEvent(make<Event>(Event::CHANGE));
    }
}

// Serves both the mouse-up and the mouse-leave listener, hence the plain Event. All drag listeners
// are gone before the closing events go out, so a listener of those finds the drag finished.
void TrackBase::stage_mouseUpHandler(Event*) {
    if (Stage* stage = KivGlobals::get_stage()) {
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &TrackBase::stage_mouseMoveHandler));
        stage->removeEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &TrackBase::stage_mouseUpHandler));
        stage->removeEventListener(Event::MOUSE_LEAVE, bindMethod(this, &TrackBase::stage_mouseUpHandler));
    }
    removeEventListener(Event::ENTER_FRAME, bindMethod(this, &TrackBase::onEnterFrame));
    if (needUpdateValue) {
        // The last move before the release is not lost.
        updateWhenMouseMove(nullptr);
        needUpdateValue = false;
    }
    dispatchEvent(make<TrackBaseEvent>(TrackBaseEvent::THUMB_RELEASE));
    dispatchEvent(make<UIEvent>(UIEvent::CHANGE_END));
}

// ---- Click across children ----

void TrackBase::mouseDownHandler(Event* event) {
    // The release can happen anywhere, so it is awaited on the stage.
    if (Stage* stage = KivGlobals::get_stage()) {
        stage->addEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &TrackBase::system_mouseUpSomewhereHandler),
                                false, 0, true);
        stage->addEventListener(Event::MOUSE_LEAVE, bindMethod(this, &TrackBase::system_mouseUpSomewhereHandler),
                                false, 0, true);
    }
    mouseDownTarget = dynamic_cast<DisplayObject*>(event->target.get());
}

void TrackBase::system_mouseUpSomewhereHandler(Event* event) {
    if (Stage* stage = KivGlobals::get_stage()) {
        stage->removeEventListener(MouseEvent::MOUSE_UP,
                                   bindMethod(this, &TrackBase::system_mouseUpSomewhereHandler));
        stage->removeEventListener(Event::MOUSE_LEAVE, bindMethod(this, &TrackBase::system_mouseUpSomewhereHandler));
    }
    auto* target = dynamic_cast<DisplayObject*>(event->target.get());
    auto* mouse = dynamic_cast<MouseEvent*>(event);
    Ref<DisplayObject> pressed = mouseDownTarget.lock();
    // Leaving the stage without a mouse event makes no click. A release over the pressed child is
    // left out too, since that child gets an ordinary click; pressing the thumb and releasing over
    // the track is the case meant here.
    if (mouse && target && pressed.get() != target && contains(target)) {
        Ref<Point> local = make<Point>(mouse->localX, mouse->localY);
        // The event's position is in the target's space and the click needs it in this control's.
        // For an unscaled target at x 40 in the control, a local x of 3 becomes 43.
        Ref<Point> point = globalToLocal(target->localToGlobal(local.get()).get());
        dispatchEvent(make<MouseEvent>(MouseEvent::CLICK, mouse->bubbles, mouse->cancelable, point->x, point->y,
                                       mouse->relatedObject, mouse->ctrlKey, mouse->altKey, mouse->shiftKey,
                                       mouse->buttonDown, mouse->delta));
    }
    // Cleared whether or not a click was sent, so the next press starts afresh.
    mouseDownTarget = nullptr;
}

RT_REGISTER_CLASS(TrackBase, "org.zavevuzo.kivUI.components.supportClasses.TrackBase", Range) {
    RT_PROP(slideDuration);
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_FIELD(clickOffset);
    RT_FIELD(needUpdateValue);
    RT_METHOD(pointToValue);
    RT_METHOD(updateSkinDisplayList);
    RT_METHOD(thumb_mouseDownHandler);
    RT_METHOD(updateWhenMouseMove);
    RT_METHOD(stage_mouseUpHandler);
    RT_METHOD(track_mouseDownHandler);
    // Reflective calls do not see C++ default arguments, so the default from the header is
    // repeated here.
    RT_METHOD(changeValueByStep, {Dynamic(true)});
    RT_METHOD(setValue);
    RT_METHOD(updateDisplayList);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(addedToStageHandler);
    RT_METHOD(track_resizeHandler);
    RT_METHOD(thumb_resizeHandler);
    RT_METHOD(thumb_updateCompleteHandler);
    RT_METHOD(onEnterFrame);
    RT_METHOD(stage_mouseMoveHandler);
    RT_METHOD(mouseDownHandler);
    RT_METHOD(system_mouseUpSomewhereHandler);
    SkinPartUtil::declareSkinParts(b.info(), {"thumb", "track"});
}
