/*
 * Builds, copies, prints and registers the key event. Its codes and modifiers are plain fields
 * passed through the constructor, while a repaint request goes straight to Stage and leaves the
 * event unchanged.
 */
#include "kit/events/KeyboardEvent.h"
#include "kit/display/Stage.h"
#include "runtime/ClassBuilder.h"

KeyboardEvent::KeyboardEvent(String t, bool b, bool c, int ch, int kc, int loc, bool ctrl, bool alt, bool shift,
                             bool control, bool cmd)
    : Event(std::move(t), b, c), charCode(ch), keyCode(kc), keyLocation(loc), ctrlKey(ctrl), altKey(alt),
      shiftKey(shift), controlKey(control), commandKey(cmd) {}

void KeyboardEvent::updateAfterEvent() { Stage::requestUpdateAfterEvent(); }

// The arguments end in five bools in a row, so a wrong order compiles silently. Here controlKey
// comes before commandKey, the reverse of MouseEvent.
Ref<Event> KeyboardEvent::clone() {
    return make<KeyboardEvent>(type, bubbles, cancelable, charCode, keyCode, keyLocation, ctrlKey, altKey, shiftKey,
                               controlKey, commandKey);
}

// The printout leaves out controlKey and commandKey, though clone copies both.
String KeyboardEvent::toString() {
    return formatToString("KeyboardEvent", {"type", "bubbles", "cancelable", "eventPhase", "charCode", "keyCode",
                                            "keyLocation", "ctrlKey", "altKey", "shiftKey"});
}

const String KeyboardEvent::KEY_DOWN = "keyDown", KeyboardEvent::KEY_UP = "keyUp";

RT_REGISTER_CLASS(KeyboardEvent, "kit.events.KeyboardEvent", Event) {
    // Ten defaults for eleven parameters: type has none.
    b.ctor<String, bool, bool, int, int, int, bool, bool, bool, bool, bool>(
        {Dynamic(true), Dynamic(false), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(false), Dynamic(false),
         Dynamic(false), Dynamic(false), Dynamic(false)});
    RT_FIELD(charCode);
    RT_FIELD(keyCode);
    RT_FIELD(keyLocation);
    RT_FIELD(ctrlKey);
    RT_FIELD(altKey);
    RT_FIELD(shiftKey);
    RT_FIELD(controlKey);
    RT_FIELD(commandKey);
    RT_METHOD(updateAfterEvent);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("KEY_DOWN", &KeyboardEvent::KEY_DOWN);
    b.staticConst("KEY_UP", &KeyboardEvent::KEY_UP);
}
