/*
 * Flips a selected flag when the button is released and adds the flag to the skin state name.
 */
#include "ui/components/supportClasses/ToggleButtonBase.h"
#include "runtime/ClassBuilder.h"
#include "ui/events/UIEvent.h"

bool ToggleButtonBase::set_selected(bool value) {
    // Setting the value it already has sends no event and leaves the skin alone.
    if (!::assign(_selected, value)) return value;
    dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
    invalidateSkinState();
    return value;
}

String ToggleButtonBase::getCurrentSkinState() {
    String state = ButtonBase::getCurrentSkinState();
    // A base state "up" becomes "upAndSelected".
    return _selected ? state + "AndSelected" : state;
}

void ToggleButtonBase::buttonReleased() {
    ButtonBase::buttonReleased();
    if (!autoSelected || !get_enabled()) return;
    set_selected(!_selected);
    // Setting selected from code does not send this one.
    dispatchEvent(make<Event>(Event::CHANGE));
}

RT_REGISTER_CLASS(ToggleButtonBase, "org.zavevuzo.kivUI.components.supportClasses.ToggleButtonBase", ButtonBase) {
    RT_PROP_FIELD(selected);
    RT_FIELD(autoSelected);
    RT_METHOD(getCurrentSkinState);
    RT_METHOD(buttonReleased);
}
