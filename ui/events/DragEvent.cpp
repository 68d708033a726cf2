/*
 * Extends the mouse event with the two parties of a drag. The constructor takes no pointer data,
 * so position and related object are stored on the event afterwards, and clone has to carry them
 * over by hand.
 */
#include "ui/events/DragEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

// The base starts with NaN coordinates, no related object and all keys up; the key states are
// assigned in the body. Unlike the other events here, a drag event is cancelable by default.
DragEvent::DragEvent(String type, bool bubbles, bool cancelable, Ref<Object> dragInitiator, Ref<Object> dragSource,
                     bool ctrlKey, bool altKey, bool shiftKey)
    : MouseEvent(std::move(type), bubbles, cancelable, NAN, NAN, nullptr, false, false, false, false, 0),
      dragInitiator(std::move(dragInitiator)),
      dragSource(std::move(dragSource)) {
    this->ctrlKey = ctrlKey;
    this->altKey = altKey;
    this->shiftKey = shiftKey;
}

const String DragEvent::DRAG_START = "dragStart", DragEvent::DRAG_COMPLETE = "dragComplete",
             DragEvent::DRAG_DROP = "dragDrop", DragEvent::DRAG_ENTER = "dragEnter", DragEvent::DRAG_EXIT = "dragExit",
             DragEvent::DRAG_OVER = "dragOver";

Ref<Event> DragEvent::clone() {
    // Initiator and source are shared with the clone, not copied.
    auto e = make<DragEvent>(type, bubbles, cancelable, dragInitiator, dragSource, ctrlKey, altKey, shiftKey);
    // These three have no constructor parameter; without the assignments the clone would have no
    // related object and a NaN position.
    e->relatedObject = relatedObject;
    e->localX = localX;
    e->localY = localY;
    return e;
}

RT_REGISTER_CLASS(DragEvent, "org.zavevuzo.kivUI.events.DragEvent", MouseEvent) {
    b.ctor<String, bool, bool, Ref<Object>, Ref<Object>, bool, bool, bool>({Dynamic(false), Dynamic(true), Dynamic(), Dynamic(), Dynamic(false), Dynamic(false), Dynamic(false)}, CtorNulls::TakeDefault);
    RT_FIELD(dragInitiator);
    RT_FIELD(dragSource);
    RT_METHOD(clone);
    // A new constant needs an entry here besides its declaration and definition, or the runtime
    // class will not list it.
    const std::pair<const char*, const String*> consts[] = {
        {"DRAG_START", &DragEvent::DRAG_START}, {"DRAG_COMPLETE", &DragEvent::DRAG_COMPLETE},
        {"DRAG_DROP", &DragEvent::DRAG_DROP},   {"DRAG_ENTER", &DragEvent::DRAG_ENTER},
        {"DRAG_EXIT", &DragEvent::DRAG_EXIT},   {"DRAG_OVER", &DragEvent::DRAG_OVER}};
    for (auto& c : consts) b.staticConst(c.first, c.second);
}
