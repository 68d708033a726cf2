#pragma once
// One stage per UI test. Before and after every test the framework goes back to "not
// initialised" (KivGlobals::reset) and every reflected static is checked back at its reset
// value; the first uiTestStage() of a test builds a new stage and initialises the framework on it.
#include "kit/display/Stage.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/UIComponent.h"
#include "ui/managers/LayoutManager.h"

Stage* uiTestStage();

// Fails the running test once for each reflected static not at its reset value, by name.
void expectStaticsAtReset();

// Runs frames until the layout manager is idle (at most n).
inline void settleLayout(int n = 10) {
    Stage* s = uiTestStage();
    for (int i = 0; i < n && KivGlobals::layoutManager->getField("listenersAttached").toBool(); ++i) s->frame();
}

// Takes every child off the test stage and lets the layout manager go idle.
inline void clearUiTestStage() {
    Stage* s = uiTestStage();
    while (s->get_numChildren() > 0) s->removeChildAt(0);
    settleLayout();
}
