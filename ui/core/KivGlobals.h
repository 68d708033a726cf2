#pragma once
// Process-wide state of the UI framework: its stage, the one layout manager, the focus
// manager, the system managers on the stage and two behaviour switches. Statics only;
// the first component that reaches a stage initialises it, and reset() undoes that.
#include "kit/display/Stage.h"
#include "runtime/Containers.h"

class LayoutManager;

class KivGlobals : public Object {
    RT_CLASS(KivGlobals)
public:
    static Ref<Stage> _stage;
    static Stage* get_stage() { return _stage.get(); }
    // Handlers that move things on mouse or timer events render at once after the event.
    static bool useUpdateAfterEvent;
    static bool initlized;
    // Once per process; later calls change nothing. A null stage is refused with the
    // null-object fault and leaves the framework uninitialised.
    static void initlize(Stage* stage);
    // Back to "not initialised", with the kit's shared state: every static registered with
    // UI_STATIC_RESET (ui/core/StaticReset.h) goes back to its value at start-up, the old
    // stage loses the managers' listeners; the next component on a stage initialises again.
    // For tests between cases and for a program that builds a second stage.
    static void reset();
    // The reflected settable statics of every class that are not at their reset value, as
    // "dotted.Class.name". The values at the first call are the reset values.
    static std::vector<String> staticsNotAtReset();
    static Ref<LayoutManager> layoutManager;
    // An IFocusManager object.
    static Ref<Object> focusManager;

    // ---- System managers on the stage, oldest registration first ----
    static Ref<VectorObject> _ajc__systemManagers;
    static Ref<VectorObject> get__systemManagers();
    static Dynamic set__systemManagers(const Dynamic& value);
    // The most recently registered system manager that is on a stage, or null.
    static Object* get_systemManager();

    // Deferred passes report a thrown value as "callLaterError" on the stage instead of
    // letting it propagate.
    static bool catchCallLaterExceptions;

    // The text a "callLaterError" carries for a thrown value: an error's stack trace, else "".
    static String errorStackText(const Dynamic& thrown);
};
