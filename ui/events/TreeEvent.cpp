#include "ui/events/TreeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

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
    e->opening = opening;
    return e;
}

RT_REGISTER_CLASS(TreeEvent, "org.zavevuzo.kivUI.events.TreeEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new TreeEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, true), argutil::intOr(a, 3, -1), argutil::at(a, 4), argutil::objOr(a, 5)));
    });
    b.field("item", &TreeEvent::item);
    b.field("itemRenderer", &TreeEvent::itemRenderer);
    b.field("itemIndex", &TreeEvent::itemIndex);
    b.field("opening", &TreeEvent::opening);
    b.method("clone", &TreeEvent::clone);
    b.staticConst("ITEM_CLOSE", &TreeEvent::ITEM_CLOSE);
    b.staticConst("ITEM_OPEN", &TreeEvent::ITEM_OPEN);
    b.staticConst("ITEM_OPENING", &TreeEvent::ITEM_OPENING);
    b.staticConst("ITEM_RINGHTCLICK", &TreeEvent::ITEM_RINGHTCLICK);
}
