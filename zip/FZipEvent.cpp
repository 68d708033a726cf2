/*
 * Builds the event that hands over a finished archive entry, and registers it for access by name.
 * A clone shares the entry object instead of copying it, so listeners on either event see the same
 * content and the same later changes to it.
 */
#include "zip/FZipEvent.h"
#include "runtime/ClassBuilder.h"

const String FZipEvent::FILE_LOADED = "fileLoaded";

FZipEvent::FZipEvent(String type, Ref<FZipFile> f, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), file(std::move(f)) {}

Ref<Event> FZipEvent::clone() { return make<FZipEvent>(type, file, bubbles, cancelable); }

String FZipEvent::toString() {
    // The archive never sends an event without an entry; such an event says so.
    String name = file ? "\"" + file->get_filename() + "\"" : String("null");
    return "[FZipEvent type=\"" + type + "\" filename=" + name + " bubbles=" + (bubbles ? "true" : "false") +
           " cancelable=" + (cancelable ? "true" : "false") + " eventPhase=" + std::to_string(eventPhase) + "]";
}

RT_REGISTER_CLASS(FZipEvent, "nosk.fzip.FZipEvent", Event) {
    // The defaults fill the last three parameters: null entry, false, false.
    b.ctor<String, Ref<FZipFile>, bool, bool>({Dynamic(), Dynamic(false), Dynamic(false)});
    RT_PROP_ONLY(file);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("FILE_LOADED", &FZipEvent::FILE_LOADED);
}
