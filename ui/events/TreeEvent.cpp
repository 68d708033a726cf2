/*
 * Carries a tree item, its index and its renderer to listeners, together with a flag that the
 * sender sets after construction. Cloning and registration must both treat that flag apart from
 * the constructor arguments.
 */
#include "ui/events/TreeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

TreeEvent::TreeEvent(String type, bool bubbles, bool cancelable, int itemIndex, const Dynamic& item, Ref<Object> itemRenderer)
    : Event(std::move(type), bubbles, cancelable) {
    this->itemIndex = itemIndex;
    this->item = item;
    this->itemRenderer = itemRenderer;
}

const String TreeEvent::ITEM_CLOSE = "itemClose";
const String TreeEvent::ITEM_OPEN = "itemOpen";
const String TreeEvent::ITEM_OPENING = "itemOpening";
const String TreeEvent::ITEM_RINGHTCLICK = "itemRightClick";

Ref<Event> TreeEvent::clone() {
    auto e = make<TreeEvent>(type, bubbles, cancelable, itemIndex, item, itemRenderer);
    // The constructor has no parameter for opening, so without this line a copy would fall back to
    // false.
    e->opening = opening;
    return e;
}

RT_REGISTER_CLASS(TreeEvent, "org.zavevuzo.kivUI.events.TreeEvent", Event) {
    // Cancelable defaults to true here, unlike in the other events of this folder, and must match
    // the header.
    b.ctor<String, bool, bool, int, Dynamic, Ref<Object>>({Dynamic(false), Dynamic(true), Dynamic(-1), Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(item);
    RT_FIELD(itemRenderer);
    RT_FIELD(itemIndex);
    RT_FIELD(opening);
    RT_METHOD(clone);
    b.staticConst("ITEM_CLOSE", &TreeEvent::ITEM_CLOSE);
    b.staticConst("ITEM_OPEN", &TreeEvent::ITEM_OPEN);
    b.staticConst("ITEM_OPENING", &TreeEvent::ITEM_OPENING);
    b.staticConst("ITEM_RINGHTCLICK", &TreeEvent::ITEM_RINGHTCLICK);
}
