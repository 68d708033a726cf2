#pragma once
// Browser-style setTimeout/setInterval over the kit's repeating timer. An id is the index
// of the timer's slot in `timers`: slots are never reused and hold null once stopped, so
// ids grow for the whole run. Used by Utils.setTimeout; the compatibility functions have
// their own copy with its own table (avatar::_Compat::FlashTimerAdapter). Main thread only.
#include "runtime/Containers.h"

class FlashTimerAdapter : public Object {
    RT_CLASS(FlashTimerAdapter)
public:
    // Slot i: the timer of id i, or null once it was stopped.
    static Ref<Array> timers;

    // Calls the closure with the arguments' elements every delay ms until cleared.
    static int setInterval(const Dynamic& closure, int delay, const Ref<Array>& args);
    static void clearInterval(int id);
    // Calls the closure once after delay ms; its slot is emptied even when it throws.
    static int setTimeout(const Dynamic& closure, int delay, const Ref<Array>& args);
    static void clearTimeout(int id);
    // Stops the timer of id and empties its slot; an unknown or stopped id does nothing.
    static void stopTimer(int id);

    // ---- Shared with the compatibility copy ----
    // Starts a timer in a new slot of *table and answers its id.
    static int schedule(Ref<Array>* table, const Dynamic& closure, int delay, const Ref<Array>& args, bool once);
    static void stopIn(Ref<Array>* table, int id);
};
