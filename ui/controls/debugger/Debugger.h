#pragma once
// The on-screen debugger that shows the display list, one per program. Started once with the
// stage; it then listens to the stage's keys and relays wheel events inside itself as
// cancelable copies. Its window arrives with the controls it is built from.
#include "kit/display/Stage.h"
#include "ui/components/Group.h"

class Debugger : public Group {
    RT_CLASS(Debugger)
public:
    // The stage given to initDebugger; a back link.
    WeakRef<Stage> appStage;

    static Ref<Debugger> _instance;
    // Created on the first call.
    static Debugger* get_instance();

    // Lets the mouse through, keeps the stage and listens to its keys. A null stage fails
    // with the null-reference fault.
    void initDebugger(Stage* stage);
    void onKeyDown(Event* event);
    // Capture handler on the debugger: wheel events reach their target as cancelable copies.
    void mouseEventHandler(Event* event);

    Ref<Stage> get_appStage() const { return appStage.lock(); }
    void set_appStage(Stage* value) { appStage.reset(value); }
};
