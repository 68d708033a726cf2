/*
 * Extends the mouse event with the list item concerned, its index and its renderer. All state
 * passes through the constructor, so clone needs no assignments afterwards, unlike DragEvent.
 */
#include "ui/events/ListEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

// Pointer data goes on to the base unchanged; an index of -1 with a null item means that no item
// was given.
ListEvent::ListEvent(String type, bool bubbles, bool cancelable, double localX, double localY,
                     const Ref<InteractiveObject>& relatedObject, bool ctrlKey, bool altKey, bool shiftKey,
                     bool buttonDown, int delta, int itemIndex, const Dynamic& item, Ref<Object> itemRenderer)
    : MouseEvent(std::move(type), bubbles, cancelable, localX, localY, relatedObject, ctrlKey, altKey, shiftKey,
                 buttonDown, delta),
      item(item),
      itemRenderer(std::move(itemRenderer)),
      itemIndex(itemIndex) {}

const String ListEvent::ITEM_ROLL_OUT = "itemRollOut", ListEvent::ITEM_ROLL_OVER = "itemRollOver",
             ListEvent::ITEM_CLICK = "itemClick";

Ref<Event> ListEvent::clone() {
    // A field added to this class has to be added here as well, or clones lose it. The renderer
    // and the related object are shared with the clone.
    return make<ListEvent>(type, bubbles, cancelable, localX, localY, relatedObject, ctrlKey, altKey, shiftKey,
                           buttonDown, delta, itemIndex, item, itemRenderer);
}

RT_REGISTER_CLASS(ListEvent, "org.zavevuzo.kivUI.events.ListEvent", MouseEvent) {
    // Thirteen defaults for fourteen parameters: only the type must be given. The coordinates
    // default to NaN here, whereas C++ callers have to pass them.
    b.ctor<String, bool, bool, double, double, Ref<InteractiveObject>, bool, bool, bool, bool, int, int, Dynamic, Ref<Object>>({Dynamic(false), Dynamic(false), Dynamic(NAN), Dynamic(NAN), Dynamic(), Dynamic(false), Dynamic(false), Dynamic(false), Dynamic(false), Dynamic(0), Dynamic(-1), Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(item);
    RT_FIELD(itemRenderer);
    RT_FIELD(itemIndex);
    RT_METHOD(clone);
    b.staticConst("ITEM_ROLL_OUT", &ListEvent::ITEM_ROLL_OUT);
    b.staticConst("ITEM_ROLL_OVER", &ListEvent::ITEM_ROLL_OVER);
    b.staticConst("ITEM_CLICK", &ListEvent::ITEM_CLICK);
}
