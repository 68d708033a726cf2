#pragma once
// The kit's process-wide state and the thread that owns the display.
//
// reset() puts back what a new process has: no broadcast listeners, no pending timers or
// main-thread tasks, no playing clips, an empty clipboard, the pointer at 0,0, no
// update-after-event request, the display renderer, the system clock, and transfers that
// deliver to their engine's own queue. Tests call it between cases; a program calls it before it builds a second stage.
// Objects still alive keep their own state.
//
// The display tree, the frame loop and the UI managers belong to the main thread (the one
// that started the process); debug builds stop at once when another thread touches them.
class KitState {
public:
    static void reset();
    static bool onMainThread();
    [[noreturn]] static void wrongThread(const char* where);
};

#ifdef NDEBUG
#define KIT_ASSERT_MAIN_THREAD() ((void)0)
#else
#define KIT_ASSERT_MAIN_THREAD() (KitState::onMainThread() ? (void)0 : KitState::wrongThread(__func__))
#endif
