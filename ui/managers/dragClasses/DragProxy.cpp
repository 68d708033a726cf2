/*
 * Carries out one drag: the proxy follows the mouse through listeners on the stage, looks for
 * objects under the pointer and sends them drag events. While target is null each candidate is
 * offered DRAG_ENTER from the top down, until a handler accepts and target is set. Later moves
 * bring DRAG_OVER or DRAG_EXIT. The release sends DRAG_DROP to the target and DRAG_COMPLETE to the
 * initiator, and the drag ends through DragManager::endDrag, at once or after an effect.
 */
#include "ui/managers/dragClasses/DragProxy.h"
#include "kit/geom/Point.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/DragSource.h"
#include "ui/core/KivGlobals.h"
#include "ui/effects/Move.h"
#include "ui/effects/Scale.h"
#include "ui/events/DragEvent.h"
#include "ui/events/EffectEvent.h"
#include "ui/managers/DragManager.h"

namespace {
// Shared by the shrink and the move of an accepted drop, so that both run equally long, and by the
// glide back of a refused one.
constexpr double kDropDuration = 200;

// The global position of a mouse event: its local position from its target's space.
Ref<Point> globalPosition(MouseEvent* event) {
    // A null event and a target that is no display object both end as null here and share the
    // fault below.
    auto* from = event ? dynamic_cast<DisplayObject*>(event->target.get()) : nullptr;
    if (!from) throwFault(Fault::NullObjectReference);
    auto local = make<Point>(event->localX, event->localY);
    return from->localToGlobal(local.get());
}
}  // namespace

// The third argument is accepted but not used. The listeners go on the stage and not on the proxy,
// which takes no mouse input itself.
DragProxy::DragProxy(InteractiveObject* dragInitiator, DragSource* dragSource, bool) {
    // Neither the proxy nor its image may take part in hit testing.
    set_mouseChildren(false);
    set_mouseEnabled(false);
    this->dragInitiator = dragInitiator;
    this->dragSource = dragSource;
    Stage* stage = KivGlobals::get_stage();
    if (!stage) throwFault(Fault::NullObjectReference);
    // Later uses lock this reference and must expect null once the stage is gone.
    stageRoot.reset(stage);
    stage->addEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &DragProxy::mouseMoveHandler));
    stage->addEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &DragProxy::mouseUpHandler));
    stage->addEventListener(Event::MOUSE_LEAVE, bindMethod(this, &DragProxy::mouseLeaveHandler));
    // An early endDrag takes the proxy off the stage with the button still down; without
    // a parent it has nowhere to follow the mouse, so it stops listening.
    addEventListener(Event::REMOVED_FROM_STAGE, bindMethod(this, &DragProxy::removedFromStageHandler));
}

void DragProxy::createChildren() {
    UIComponent::createChildren();
    Ref<Stage> stage = stageRoot.lock();
    // Focus is taken only when nothing else has it, so a drag does not pull it away from a
    // component in use.
    if (stage && !stage->get_focus()) setFocus();
}

void DragProxy::removedFromStageHandler(Event* event) {
    // Only the proxy's own removal counts, not an event whose target is another object.
    if (event && event->target.get() == this) removeStageListeners();
}

// Reached from the release and from leaving the stage, whichever comes first.
void DragProxy::removeStageListeners() {
    Ref<Stage> stage = stageRoot.lock();
    if (!stage) return;
    stage->removeEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &DragProxy::mouseMoveHandler));
    stage->removeEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &DragProxy::mouseUpHandler));
    stage->removeEventListener(Event::MOUSE_LEAVE, bindMethod(this, &DragProxy::mouseLeaveHandler));
}

// Collects objects in drawing order, a parent before its children and lower children before higher
// ones, so the last entry is the topmost. With A below B and C inside B, the result is A, B, C. An
// object that is hidden or missed by the point cuts off its whole subtree.
void DragProxy::getObjectsUnderPoint_(DisplayObject* object, Point* point, Array* out) {
    if (!object || !point || !out) throwFault(Fault::NullObjectReference);
    if (!object->get_visible()) return;
    // The stage itself is never hit-tested.
    if (!dynamic_cast<Stage*>(object) && !object->hitTestPoint(point->x, point->y, true)) return;
    auto* interactive = dynamic_cast<InteractiveObject*>(object);
    // An object with its mouse input disabled is left out itself, yet its children are still
    // visited below.
    if (interactive && interactive->get_mouseEnabled()) out->push(Dynamic(static_cast<Object*>(object)));
    auto* container = dynamic_cast<DisplayObjectContainer*>(object);
    if (!container || !container->get_mouseChildren()) return;
    int n = container->get_numChildren();
    for (int i = 0; i < n; ++i) {
        try {
            getObjectsUnderPoint_(container->getChildAt(i), point, out);
        } catch (const DynamicException&) {
            // One failing child does not hide the others.
        }
    }
}

// The last move wins over the release event, so drag events use the position the proxy was last
// placed at.
Ref<Point> DragProxy::dragPoint(MouseEvent* fallback) {
    if (lastMouseEvent) return globalPosition(lastMouseEvent.get());
    // A drop accepted before any move: the release's own position, else the pointer's.
    if (fallback) return globalPosition(fallback);
    return make<Point>(Stage::pointerX(), Stage::pointerY());
}

Ref<DragEvent> DragProxy::makeDragEvent(const String& type, MouseEvent* modifiers) {
    auto e = make<DragEvent>(type);
    e->dragInitiator = dragInitiator;
    e->dragSource = dragSource;
    // Without a mouse event the key flags keep the defaults of a new DragEvent.
    if (modifiers) {
        e->ctrlKey = modifiers->ctrlKey;
        e->altKey = modifiers->altKey;
        e->shiftKey = modifiers->shiftKey;
    }
    return e;
}

void DragProxy::dispatchDragEvent(const String& type, MouseEvent* mouseEvent, Object* to) {
    Ref<DragEvent> e = makeDragEvent(type, mouseEvent);
    auto* dest = dynamic_cast<DisplayObject*>(to);
    if (!dest) throwFault(Fault::NullObjectReference);
    // The mouse event supplies the key flags above and serves here as the fallback position. The
    // point is then converted to the receiver's own space.
    Ref<Point> global = dragPoint(mouseEvent);
    Ref<Point> local = dest->globalToLocal(global.get());
    e->localX = local->x;
    e->localY = local->y;
    dest->dispatchEvent(e);
}

void DragProxy::mouseMoveHandler(MouseEvent* event) {
    // Handlers called below may end the drag and drop the last reference to the proxy while this
    // method still runs.
    KeepAlive self(this);
    if (!event) throwFault(Fault::NullObjectReference);
    // Stored before any dispatch, because dragPoint reads the position from it.
    lastMouseEvent = event;
    Ref<Point> g = globalPosition(event);
    DisplayObjectContainer* parent = get_parent();
    if (!parent) throwFault(Fault::NullObjectReference);
    Ref<Point> l = parent->globalToLocal(g.get());
    // The offset keeps the grabbed spot under the pointer: a parent position of 120 with an
    // xOffset of 20 puts the proxy at 100.
    set_x(l->x - xOffset);
    set_y(l->y - yOffset);

    auto list = make<Array>();
    Ref<Stage> stage = stageRoot.lock();
    getObjectsUnderPoint_(stage.get(), g.get(), list.get());
    // Candidates topmost first; the proxy and its image never are.
    auto candidate = [&](int i) -> DisplayObject* {
        auto* o = list->get(i).as<DisplayObject>();
        if (!o || o == this || contains(o)) return nullptr;
        return o;
    };
    bool over = false;
    if (target) {
        // Handlers may replace target during the loop, so the old one is held to receive its
        // DRAG_EXIT.
        Ref<InteractiveObject> old = target;
        // Objects above the old target are offered the drag first. If one accepts, the loop stops
        // with over still false, and the old target gets DRAG_EXIT. If the old target is reached
        // first, it gets DRAG_OVER and keeps the drag.
        for (int i = list->length() - 1; i >= 0; --i) {
            DisplayObject* o = candidate(i);
            if (!o) continue;
            if (o == target.get()) {
                dispatchDragEvent(DragEvent::DRAG_OVER, event, o);
                over = true;
                break;
            }
            dispatchDragEvent(DragEvent::DRAG_ENTER, event, o);
            if (target.get() == o) break;
        }
        if (!over) {
            dispatchDragEvent(DragEvent::DRAG_EXIT, event, old.get());
            // A target accepted in the meantime must survive, so only the old one is cleared.
            if (target == old) target = nullptr;
        }
    }
    if (!over && !target) {
        for (int i = list->length() - 1; i >= 0; --i) {
            DisplayObject* o = candidate(i);
            if (!o) continue;
            dispatchDragEvent(DragEvent::DRAG_ENTER, event, o);
            // The first object to accept ends the search; those beneath it are not asked.
            if (target) break;
        }
    }
    if (KivGlobals::useUpdateAfterEvent) event->updateAfterEvent();
}

// Leaving the stage counts as a release at the last known position. If the mouse has not moved yet
// the event is null, which mouseUpHandler allows for.
void DragProxy::mouseLeaveHandler(Event*) { mouseUpHandler(lastMouseEvent.get()); }

void DragProxy::mouseUpHandler(MouseEvent* event) {
    KeepAlive self(this);
    // mouseLeaveHandler passes the object held by lastMouseEvent, which a handler or the last line
    // here may let go while event is still in use.
    Ref<MouseEvent> held(event);
    // Done first, so that nothing dispatched below can bring in another move or release.
    removeStageListeners();
    if (target) {
        Ref<DragEvent> drop = makeDragEvent(DragEvent::DRAG_DROP, event);
        Ref<Point> local = target->globalToLocal(dragPoint(event).get());
        drop->localX = local->x;
        drop->localY = local->y;
        drop->relatedObject = event ? dynamic_cast<InteractiveObject*>(event->target.get()) : nullptr;
        // The temporary reference keeps the receiver alive even if its handler clears target.
        // showEffect is read after this call, so a drop handler can still change it.
        Ref<InteractiveObject>(target)->dispatchEvent(drop);
        if (showEffect) {
            // Shrink to nothing while the corner travels to the mouse; the move is
            // started second, so its x and y win in every step.
            auto scale = make<Scale>(Dynamic(static_cast<Object*>(this)));
            // From full size down to nothing; the scale has no end listener, as the move alone
            // reports the end.
            scale->scaleXFrom = scale->scaleYFrom = 1;
            scale->scaleXTo = scale->scaleYTo = 0;
            scale->set_duration(kDropDuration);
            scale->play();
            auto move = make<Move>(Dynamic(static_cast<Object*>(this)));
            move->xFrom = get_x();
            move->yFrom = get_y();
            DisplayObjectContainer* parent = get_parent();
            if (!parent) throwFault(Fault::NullObjectReference);
            // The parent's mouse position is in the same space as the proxy's x and y.
            move->xTo = parent->get_mouseX();
            move->yTo = parent->get_mouseY();
            move->set_duration(kDropDuration);
            // endDrag waits for the move to finish, since the proxy has to stay in place while it
            // is animated.
            move->addEventListener(EffectEvent::EFFECT_END, bindMethod(this, &DragProxy::effectEndHandler));
            move->play();
        } else {
            DragManager::endDrag();
        }
    } else if (showEffect) {
        // Nobody accepted: the proxy glides back to where the drag began, and the drag ends after
        // that.
        auto move = make<Move>(Dynamic(static_cast<Object*>(this)));
        move->xFrom = get_x();
        move->yFrom = get_y();
        move->xTo = startX;
        move->yTo = startY;
        move->set_duration(kDropDuration);
        move->addEventListener(EffectEvent::EFFECT_END, bindMethod(this, &DragProxy::effectEndHandler));
        move->play();
    } else {
        DragManager::endDrag();
    }
    // Sent for accepted and refused drags alike, without waiting for an effect. relatedObject is
    // the target as it stands now, null when nothing accepted.
    Ref<DragEvent> complete = makeDragEvent(DragEvent::DRAG_COMPLETE, event);
    complete->relatedObject = target;
    if (!dragInitiator) throwFault(Fault::NullObjectReference);
    // Here too a temporary reference keeps the receiver alive through its own handler.
    Ref<InteractiveObject>(dragInitiator)->dispatchEvent(complete);
    lastMouseEvent = nullptr;
}

void DragProxy::effectEndHandler(EffectEvent*) { DragManager::endDrag(); }

RT_REGISTER_CLASS(DragProxy, "org.zavevuzo.kivUI.managers.dragClasses.DragProxy", UIComponent) {
    using P = DragProxy;
    // Creation by name allows missing arguments: the first two become null, and the third becomes
    // true when missing or null.
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(make<DragProxy>(a.size() > 0 ? a[0].as<InteractiveObject>() : nullptr,
                                           a.size() > 1 ? a[1].as<DragSource>() : nullptr,
                                           a.size() > 2 && !a[2].isNull() ? a[2].toBool() : true));
    });
    RT_METHOD(createChildren);
    RT_FIELD(lastMouseEvent);
    RT_PROP_ONLY(stageRoot);
    RT_FIELD(dragInitiator);
    RT_FIELD(dragSource);
    RT_FIELD(showEffect);
    RT_FIELD(xOffset);
    RT_FIELD(yOffset);
    RT_FIELD(startX);
    RT_FIELD(startY);
    RT_FIELD(target);
    RT_METHOD(dispatchDragEvent);
    RT_METHOD(mouseMoveHandler);
    RT_METHOD(mouseLeaveHandler);
    RT_METHOD(mouseUpHandler);
    RT_METHOD(effectEndHandler);
    // Static, because the search works only on its arguments and appends to the array it is given.
    b.staticMethod("getObjectsUnderPoint_", &P::getObjectsUnderPoint_);
}
