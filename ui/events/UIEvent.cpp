/*
 * Defines the type strings of the component life cycle and of simple controls, and registers them
 * by walking a table. The event itself passes its arguments straight to the base class.
 */
#include "ui/events/UIEvent.h"
#include "runtime/ClassBuilder.h"

UIEvent::UIEvent(String type, bool bubbles, bool cancelable) : Event(std::move(type), bubbles, cancelable) {}

const String UIEvent::INITIALIZE = "initialize", UIEvent::CREATION_COMPLETE = "creationComplete",
             UIEvent::UPDATE_COMPLETE = "updateComplete", UIEvent::BUTTON_DOWN = "buttonDown",
             UIEvent::CHANGE_END = "changeEnd", UIEvent::CHANGE_START = "changeStart", UIEvent::CHANGING = "changing",
             UIEvent::VALUE_COMMIT = "valueCommit", UIEvent::SKIN_CHANGED = "skinChanged", UIEvent::OPEN = "open",
             UIEvent::CLOSE = "close", UIEvent::PLAY_COMPLETE = "playComplete";

RT_REGISTER_CLASS(UIEvent, "org.zavevuzo.kivUI.events.UIEvent", Event) {
    b.ctor<String, bool, bool>({Dynamic(false), Dynamic(false)}, CtorNulls::TakeDefault);
    // Pairs each runtime name with the address of its string. A new constant needs a declaration
    // in the header, a definition above and a row here; without the row it compiles but the
    // runtime does not get it.
    const std::pair<const char*, const String*> consts[] = {
        {"INITIALIZE", &UIEvent::INITIALIZE}, {"CREATION_COMPLETE", &UIEvent::CREATION_COMPLETE},
        {"UPDATE_COMPLETE", &UIEvent::UPDATE_COMPLETE}, {"BUTTON_DOWN", &UIEvent::BUTTON_DOWN},
        {"CHANGE_END", &UIEvent::CHANGE_END}, {"CHANGE_START", &UIEvent::CHANGE_START},
        {"CHANGING", &UIEvent::CHANGING}, {"VALUE_COMMIT", &UIEvent::VALUE_COMMIT},
        {"SKIN_CHANGED", &UIEvent::SKIN_CHANGED}, {"OPEN", &UIEvent::OPEN}, {"CLOSE", &UIEvent::CLOSE},
        {"PLAY_COMPLETE", &UIEvent::PLAY_COMPLETE}};
    for (auto& c : consts) b.staticConst(c.first, c.second);
}
