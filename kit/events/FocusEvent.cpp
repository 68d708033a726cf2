/*
 * Builds, copies, prints and registers the event sent when focus moves. The constructor's
 * parameter order is shared by clone and the registration, so the three must change together.
 */
#include "kit/events/FocusEvent.h"
#include "runtime/ClassBuilder.h"

FocusEvent::FocusEvent(String t, bool b, bool c, const Ref<InteractiveObject>& related, bool shift, int key)
    : Event(std::move(t), b, c), relatedObject(related), shiftKey(shift), keyCode(key) {}

FocusEvent::~FocusEvent() = default;

// Passes the current fields back through the constructor, so a field added to the class is lost
// from copies unless it is added here too.
Ref<Event> FocusEvent::clone() {
    return make<FocusEvent>(type, bubbles, cancelable, relatedObject, shiftKey, keyCode);
}

String FocusEvent::toString() {
    return formatToString("FocusEvent",
                          {"type", "bubbles", "cancelable", "eventPhase", "relatedObject", "shiftKey", "keyCode"});
}

const String FocusEvent::FOCUS_IN = "focusIn", FocusEvent::FOCUS_OUT = "focusOut",
             FocusEvent::MOUSE_FOCUS_CHANGE = "mouseFocusChange", FocusEvent::KEY_FOCUS_CHANGE = "keyFocusChange";

RT_REGISTER_CLASS(FocusEvent, "kit.events.FocusEvent", Event) {
    // Five defaults for six parameters: they start at bubbles and repeat the header's values,
    // leaving type without one.
    b.ctor<String, bool, bool, Ref<InteractiveObject>, bool, int>(
        {Dynamic(true), Dynamic(false), Dynamic(), Dynamic(false), Dynamic(0)});
    RT_FIELD(relatedObject);
    RT_FIELD(shiftKey);
    RT_FIELD(keyCode);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("FOCUS_IN", &FocusEvent::FOCUS_IN);
    b.staticConst("FOCUS_OUT", &FocusEvent::FOCUS_OUT);
    b.staticConst("MOUSE_FOCUS_CHANGE", &FocusEvent::MOUSE_FOCUS_CHANGE);
    b.staticConst("KEY_FOCUS_CHANGE", &FocusEvent::KEY_FOCUS_CHANGE);
}
