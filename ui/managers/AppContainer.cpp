/*
 * Maps the theme class to the vector theme in the injector during construction, then waits for a
 * stage to hand to the debugger.
 */
#include "ui/managers/AppContainer.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/controls/debugger/Debugger.h"
#include "ui/core/Injector.h"
#include "ui/skins/themes/VectorTheme.h"

AppContainer::AppContainer() {
    Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()), "");
    addEventListener(Event::ADDED_TO_STAGE, bindMethod(this, &AppContainer::startDebugger));
}

void AppContainer::startDebugger(Event*) {
    Stage* stage = get_stage();
    if (!stage) return;
    // Removed before the debugger starts, so a later move to another stage does not start it
    // again.
    removeEventListener(Event::ADDED_TO_STAGE, bindMethod(this, &AppContainer::startDebugger));
    Debugger::get_instance()->initDebugger(stage);
}

RT_REGISTER_CLASS(AppContainer, "AppContainer", SystemManager) {
    RT_METHOD(startDebugger);
}
