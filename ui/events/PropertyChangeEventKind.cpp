/*
 * Defines the kind strings; UPDATE equals the literal that PropertyChangeEvent::createUpdateEvent
 * passes, so change the two together.
 */
#include "ui/events/PropertyChangeEventKind.h"
#include "runtime/ClassBuilder.h"

const String PropertyChangeEventKind::UPDATE = "update";
const String PropertyChangeEventKind::DELETE = "delete";

RT_REGISTER_CLASS(PropertyChangeEventKind, "org.zavevuzo.kivUI.events.PropertyChangeEventKind", Object) {
    b.staticConst("UPDATE", &PropertyChangeEventKind::UPDATE);
    b.staticConst("DELETE", &PropertyChangeEventKind::DELETE);
}
