#include "ui/events/CollectionEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

CollectionEvent::CollectionEvent(String type, bool bubbles, bool cancelable, const std::optional<String>& kind, int location, int oldLocation, Ref<Array> items, Ref<Array> oldItems)
    : Event(std::move(type), bubbles, cancelable) {
    this->kind = kind;
    this->location = location;
    this->oldLocation = oldLocation;
    this->items = items ? items : make<Array>();
    this->oldItems = oldItems ? oldItems : make<Array>();
}

const String CollectionEvent::COLLECTION_CHANGE = "collectionChange";

Ref<Event> CollectionEvent::clone() {
    return make<CollectionEvent>(type, bubbles, cancelable, kind, location, oldLocation, items, oldItems);
}

String CollectionEvent::toString() {
    return formatToString("CollectionEvent", {"kind", "location", "oldLocation", "type", "bubbles", "cancelable", "eventPhase"});
}

RT_REGISTER_CLASS(CollectionEvent, "org.zavevuzo.kivUI.events.CollectionEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new CollectionEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false), fromDynamic<std::optional<String>>(argutil::at(a, 3)), argutil::intOr(a, 4, -1), argutil::intOr(a, 5, -1), Ref<Array>(argutil::at(a, 6).as<Array>()), Ref<Array>(argutil::at(a, 7).as<Array>())));
    });
    b.field("kind", &CollectionEvent::kind);
    b.field("items", &CollectionEvent::items);
    b.field("oldItems", &CollectionEvent::oldItems);
    b.field("location", &CollectionEvent::location);
    b.field("oldLocation", &CollectionEvent::oldLocation);
    b.method("clone", &CollectionEvent::clone);
    b.method("toString", &CollectionEvent::toString);
    b.staticConst("COLLECTION_CHANGE", &CollectionEvent::COLLECTION_CHANGE);
}
