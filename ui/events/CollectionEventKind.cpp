/*
 * Defines the strings that name the kinds of collection change and registers them as static
 * constants. They are plain text: CollectionEvent stores its kind as an optional string and does
 * not check it against this set.
 */
#include "ui/events/CollectionEventKind.h"
#include "runtime/ClassBuilder.h"

const String CollectionEventKind::ADD = "add";
const String CollectionEventKind::MOVE = "move";
const String CollectionEventKind::REFRESH = "refresh";
const String CollectionEventKind::REMOVE = "remove";
const String CollectionEventKind::REPLACE = "replace";
const String CollectionEventKind::RESET = "reset";
const String CollectionEventKind::UPDATE = "update";
const String CollectionEventKind::OPEN = "open";
// Same text as CloseEvent::CLOSE, but that one is an event type and this one a kind.
const String CollectionEventKind::CLOSE = "close";

// The registered names are separate literals, so renaming a constant means changing both sides.
RT_REGISTER_CLASS(CollectionEventKind, "org.zavevuzo.kivUI.events.CollectionEventKind", Object) {
    b.staticConst("ADD", &CollectionEventKind::ADD);
    b.staticConst("MOVE", &CollectionEventKind::MOVE);
    b.staticConst("REFRESH", &CollectionEventKind::REFRESH);
    b.staticConst("REMOVE", &CollectionEventKind::REMOVE);
    b.staticConst("REPLACE", &CollectionEventKind::REPLACE);
    b.staticConst("RESET", &CollectionEventKind::RESET);
    b.staticConst("UPDATE", &CollectionEventKind::UPDATE);
    b.staticConst("OPEN", &CollectionEventKind::OPEN);
    b.staticConst("CLOSE", &CollectionEventKind::CLOSE);
}
