/*
 * Builds, copies, prints and registers an error event whose text and id are held by ErrorEvent;
 * this class adds no fields of its own.
 */
#include "kit/events/IOErrorEvent.h"
#include "runtime/ClassBuilder.h"

IOErrorEvent::IOErrorEvent(String t, bool b, bool c, String tx, int id) : ErrorEvent(std::move(t), b, c, std::move(tx), id) {}

// Uses this class's own constructor, so the copy keeps the IOErrorEvent type as well as the
// inherited text and id.
Ref<Event> IOErrorEvent::clone() { return make<IOErrorEvent>(type, bubbles, cancelable, text, _errorID); }

String IOErrorEvent::toString() {
    return formatToString("IOErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "text", "errorID"});
}

const String IOErrorEvent::IO_ERROR = "ioError";

RT_REGISTER_CLASS(IOErrorEvent, "kit.events.IOErrorEvent", ErrorEvent) {
    b.ctor<String, bool, bool, String, int>({Dynamic(false), Dynamic(false), Dynamic(""), Dynamic(0)});
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("IO_ERROR", &IOErrorEvent::IO_ERROR);
}
