/*
 * Implements the basic event: construction, copying, a bracketed text form and registration with
 * the runtime's reflection. The text form depends on the registration, because formatToString
 * fetches each field by name through getField. Subclasses can pass their own class name and field
 * list to the same function. The type names are static strings, registered under their upper-case
 * names.
 */
#include "kit/events/Event.h"
#include "runtime/ClassBuilder.h"

Event::Event(String t, bool b, bool c) : type(std::move(t)), bubbles(b), cancelable(c) {}

// Copies just the three constructor values; the targets, the phase and the stop and cancel flags
// start afresh. A subclass has to override this to keep its own class and fields.
Ref<Event> Event::clone() { return make<Event>(type, bubbles, cancelable); }

static String fieldText(const Dynamic& v) {
    // The quotes tell a string "false" from the flag false in the output.
    if (v.isString()) return "\"" + v.asString() + "\"";
    return v.toString();
}

// Fields appear in the order given: type "x" and bubbles false under the name Event give [Event
// type="x" bubbles=false].
String Event::formatToString(const String& className, std::initializer_list<const char*> fields) {
    String r = "[" + className;
    for (const char* f : fields) {
        r += ' ';
        r += f;
        r += '=';
        r += fieldText(getField(f));
    }
    return r + "]";
}

String Event::toString() { return formatToString("Event", {"type", "bubbles", "cancelable", "eventPhase"}); }

const String Event::ACTIVATE = "activate", Event::ADDED = "added", Event::ADDED_TO_STAGE = "addedToStage",
             Event::CANCEL = "cancel", Event::CHANGE = "change", Event::CLOSE = "close", Event::COMPLETE = "complete",
             Event::DEACTIVATE = "deactivate", Event::ENTER_FRAME = "enterFrame", Event::EXIT_FRAME = "exitFrame",
             Event::INIT = "init", Event::MOUSE_LEAVE = "mouseLeave", Event::OPEN = "open", Event::REMOVED = "removed",
             Event::REMOVED_FROM_STAGE = "removedFromStage", Event::RENDER = "render", Event::RESIZE = "resize",
             Event::SCROLL = "scroll", Event::SELECT = "select", Event::TAB_CHILDREN_CHANGE = "tabChildrenChange",
             Event::TAB_ENABLED_CHANGE = "tabEnabledChange", Event::TAB_INDEX_CHANGE = "tabIndexChange",
             Event::UNLOAD = "unload", Event::SOUND_COMPLETE = "soundComplete";

RT_REGISTER_CLASS(Event, "kit.events.Event", Object) {
    // Two defaults for three parameters: the flags may be left out, the type may not.
    b.ctor<String, bool, bool>({Dynamic(false), Dynamic(false)});
    RT_FIELD(type);
    RT_FIELD(bubbles);
    RT_FIELD(cancelable);
    RT_FIELD(target);
    RT_FIELD(currentTarget);
    RT_FIELD(eventPhase);
    RT_METHOD(preventDefault);
    RT_METHOD(isDefaultPrevented);
    RT_METHOD(stopPropagation);
    RT_METHOD(stopImmediatePropagation);
    RT_METHOD(clone);
    RT_METHOD(toString);
    const std::pair<const char*, const String*> consts[] = {
        {"ACTIVATE", &Event::ACTIVATE}, {"ADDED", &Event::ADDED}, {"ADDED_TO_STAGE", &Event::ADDED_TO_STAGE},
        {"CANCEL", &Event::CANCEL}, {"CHANGE", &Event::CHANGE}, {"CLOSE", &Event::CLOSE},
        {"COMPLETE", &Event::COMPLETE}, {"DEACTIVATE", &Event::DEACTIVATE}, {"ENTER_FRAME", &Event::ENTER_FRAME},
        {"EXIT_FRAME", &Event::EXIT_FRAME}, {"INIT", &Event::INIT}, {"MOUSE_LEAVE", &Event::MOUSE_LEAVE},
        {"OPEN", &Event::OPEN}, {"REMOVED", &Event::REMOVED}, {"REMOVED_FROM_STAGE", &Event::REMOVED_FROM_STAGE},
        {"RENDER", &Event::RENDER}, {"RESIZE", &Event::RESIZE}, {"SCROLL", &Event::SCROLL}, {"SELECT", &Event::SELECT},
        {"TAB_CHILDREN_CHANGE", &Event::TAB_CHILDREN_CHANGE}, {"TAB_ENABLED_CHANGE", &Event::TAB_ENABLED_CHANGE},
        {"TAB_INDEX_CHANGE", &Event::TAB_INDEX_CHANGE}, {"UNLOAD", &Event::UNLOAD},
        {"SOUND_COMPLETE", &Event::SOUND_COMPLETE}};
    // The table is local, but the pointers passed on lead to static strings that outlive it.
    for (auto& c : consts) b.staticConst(c.first, c.second);
}
