/*
 * Describes one change of a collection by kind, places and affected items. The constructor fills
 * in empty arrays, so listeners can loop over either list without a null test, and clone passes
 * the whole state back through the same constructor.
 */
#include "ui/events/CollectionEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

CollectionEvent::CollectionEvent(String type, bool bubbles, bool cancelable, const std::optional<String>& kind, int location, int oldLocation, Ref<Array> items, Ref<Array> oldItems)
    : Event(std::move(type), bubbles, cancelable) {
    this->kind = kind;
    this->location = location;
    this->oldLocation = oldLocation;
    // A new array for each event, not a shared empty one, so that adding to it affects no other
    // event.
    this->items = items ? items : make<Array>();
    this->oldItems = oldItems ? oldItems : make<Array>();
}

const String CollectionEvent::COLLECTION_CHANGE = "collectionChange";

Ref<Event> CollectionEvent::clone() {
    // The clone shares both arrays with this event; a change to their contents shows in both.
    return make<CollectionEvent>(type, bubbles, cancelable, kind, location, oldLocation, items, oldItems);
}

String CollectionEvent::toString() {
    // The two item arrays are left out of the text.
    return formatToString("CollectionEvent", {"kind", "location", "oldLocation", "type", "bubbles", "cancelable", "eventPhase"});
}

RT_REGISTER_CLASS(CollectionEvent, "org.zavevuzo.kivUI.events.CollectionEvent", Event) {
    b.ctor<String, bool, bool, std::optional<String>, int, int, Ref<Array>, Ref<Array>>({Dynamic(false), Dynamic(false), Dynamic(), Dynamic(-1), Dynamic(-1), Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(kind);
    RT_FIELD(items);
    RT_FIELD(oldItems);
    RT_FIELD(location);
    RT_FIELD(oldLocation);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("COLLECTION_CHANGE", &CollectionEvent::COLLECTION_CHANGE);
}
