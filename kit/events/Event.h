#pragma once
// Events of the display-list kit: type, bubbling and cancelable flags, target and phase.
#include <initializer_list>
#include "runtime/Dynamic.h"

class Event : public Object {
    RT_CLASS(Event)
public:
    enum Phase { CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

    explicit Event(String type = "", bool bubbles = false, bool cancelable = false);

    String type;
    bool bubbles;
    bool cancelable;
    Ref<Object> target;
    Ref<Object> currentTarget;
    int eventPhase = AT_TARGET;

    // Marks the default action cancelled; only a cancelable event can be.
    void preventDefault() { if (cancelable) _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }
    // Stops after the listeners of the current object.
    void stopPropagation() { _stopPropagation = true; }
    // Stops at once, even before the current object's remaining listeners.
    void stopImmediatePropagation() { _stopPropagation = _stopImmediate = true; }
    bool propagationStopped() const { return _stopPropagation; }
    bool immediatePropagationStopped() const { return _stopImmediate; }
    // Clears the stop flags at the start of a dispatch (an event can be dispatched again).
    void resetPropagation() { _stopPropagation = _stopImmediate = false; }

    virtual Ref<Event> clone();
    // `[Event type="x" bubbles=false cancelable=false eventPhase=2]`
    String toString() override;
    // The bracketed text form with the named fields of this event, read by reflection.
    String formatToString(const String& className, std::initializer_list<const char*> fields);

    // ---- Common type names ----
    static const String ACTIVATE, ADDED, ADDED_TO_STAGE, CANCEL, CHANGE, CLOSE, COMPLETE, DEACTIVATE,
        ENTER_FRAME, EXIT_FRAME, INIT, MOUSE_LEAVE, OPEN, REMOVED, REMOVED_FROM_STAGE, RENDER, RESIZE,
        SCROLL, SELECT, TAB_CHILDREN_CHANGE, TAB_ENABLED_CHANGE, TAB_INDEX_CHANGE, UNLOAD, SOUND_COMPLETE;

private:
    bool _defaultPrevented = false;
    bool _stopPropagation = false;
    bool _stopImmediate = false;
};
