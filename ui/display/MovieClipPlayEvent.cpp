/*
 * Gives the end of a clip's playback its own event type. Construction passes straight through to
 * Event, and by-name construction defaults both flags to false.
 */
#include "ui/display/MovieClipPlayEvent.h"
#include "runtime/ClassBuilder.h"

const String MovieClipPlayEvent::PLAY_COMPLETE = "playComplete";

MovieClipPlayEvent::MovieClipPlayEvent(String type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {}

RT_REGISTER_CLASS(MovieClipPlayEvent, "org.zavevuzo.kivDisplay.events.MovieClipPlayEvent", Event) {
    b.ctor<String, bool, bool>({Dynamic(false), Dynamic(false)});
    b.staticConst("PLAY_COMPLETE", &MovieClipPlayEvent::PLAY_COMPLETE);
}
