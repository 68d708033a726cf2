/*
 * Builds the event that reports a pop-up change and registers its constructor, fields and type
 * strings with the runtime.
 */
#include "ui/events/PopUpEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

PopUpEvent::PopUpEvent(String type, bool bubbles, bool cancelable, Ref<Object> popUp, bool modal)
    : Event(std::move(type), bubbles, cancelable) {
    // The parameters hide the fields of the same names, so this-> is needed to store them.
    this->popUp = popUp;
    this->modal = modal;
}

const String PopUpEvent::ADD_POPUP = "addPopUp";
const String PopUpEvent::REMOVE_POPUP = "removePopUp";
const String PopUpEvent::BRING_TO_FRONT = "bringToFront";

RT_REGISTER_CLASS(PopUpEvent, "org.zavevuzo.kivUI.events.PopUpEvent", Event) {
    // The four defaults cover the parameters after type and repeat those in the header; change
    // both together.
    b.ctor<String, bool, bool, Ref<Object>, bool>({Dynamic(false), Dynamic(false), Dynamic(), Dynamic(false)}, CtorNulls::TakeDefault);
    RT_FIELD(popUp);
    RT_FIELD(modal);
    b.staticConst("ADD_POPUP", &PopUpEvent::ADD_POPUP);
    b.staticConst("REMOVE_POPUP", &PopUpEvent::REMOVE_POPUP);
    b.staticConst("BRING_TO_FRONT", &PopUpEvent::BRING_TO_FRONT);
}
