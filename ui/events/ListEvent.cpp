#include "ui/events/ListEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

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
    return make<ListEvent>(type, bubbles, cancelable, localX, localY, relatedObject, ctrlKey, altKey, shiftKey,
                           buttonDown, delta, itemIndex, item, itemRenderer);
}

RT_REGISTER_CLASS(ListEvent, "org.zavevuzo.kivUI.events.ListEvent", MouseEvent) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new ListEvent(
            argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false),
            argutil::numOr(a, 3, NAN), argutil::numOr(a, 4, NAN),
            Ref<InteractiveObject>(argutil::at(a, 5).as<InteractiveObject>()), argutil::boolOr(a, 6, false),
            argutil::boolOr(a, 7, false), argutil::boolOr(a, 8, false), argutil::boolOr(a, 9, false),
            argutil::intOr(a, 10, 0), argutil::intOr(a, 11, -1), argutil::at(a, 12), argutil::objOr(a, 13)));
    });
    b.field("item", &ListEvent::item);
    b.field("itemRenderer", &ListEvent::itemRenderer);
    b.field("itemIndex", &ListEvent::itemIndex);
    b.method("clone", &ListEvent::clone);
    b.staticConst("ITEM_ROLL_OUT", &ListEvent::ITEM_ROLL_OUT);
    b.staticConst("ITEM_ROLL_OVER", &ListEvent::ITEM_ROLL_OVER);
    b.staticConst("ITEM_CLICK", &ListEvent::ITEM_CLICK);
}
