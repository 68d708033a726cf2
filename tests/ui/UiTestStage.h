#pragma once
// One stage for the UI tests: the framework initialises once per process, on the first
// component that reaches a stage.
#include "kit/display/Stage.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/UIComponent.h"
#include "ui/managers/LayoutManager.h"

inline Stage* uiTestStage() {
    static Ref<Stage> stage = [] {
        auto s = make<Stage>(400, 300);
        auto first = make<UIComponent>();
        s->addChild(first.get());
        s->removeChild(first.get());
        return s;
    }();
    return stage.get();
}

// Runs frames until the layout manager is idle (at most n).
inline void settleLayout(int n = 10) {
    Stage* s = uiTestStage();
    for (int i = 0; i < n && KivGlobals::layoutManager->listenersAttached; ++i) s->frame();
}

// Takes every child off the test stage and lets the layout manager go idle.
inline void clearUiTestStage() {
    Stage* s = uiTestStage();
    while (s->get_numChildren() > 0) s->removeChildAt(0);
    KivGlobals::catchCallLaterExceptions = false;
    settleLayout();
}
