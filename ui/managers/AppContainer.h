#pragma once
// A system manager for an application's root: installs the vector theme as the
// framework's Theme and starts the on-screen debugger once it is on a stage.
#include "ui/managers/SystemManager.h"

class AppContainer : public SystemManager {
    RT_CLASS(AppContainer)
public:
    AppContainer();

    // The debugger needs a stage, which the container has only once it is added to one.
    void startDebugger(Event* event);
};
