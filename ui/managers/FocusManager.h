#pragma once
// The built-in focus manager: follows the stage's mouse presses, focus changes and
// activation so that keyboard focus stays on framework components.
#include "kit/display/Stage.h"
#include "ui/managers/IFocusManager.h"

class FocusManager : public Object, public IFocusManager {
    RT_CLASS(FocusManager)
public:
    FocusManager() = default;

    Stage* get_stage_() override { return _stage.get(); }
    // Attaches the four stage listeners to a new stage, detaches them from the old one.
    Stage* set_stage_(Stage* value) override;
    // Cancels the kit's own mouse-driven focus moves, except towards text fields that
    // need the focus themselves.
    void mouseFocusChangeHandler(Event* event);
    // The component that last received the focus (a back link: not owning).
    WeakRef<Object> currentFocus;
    Ref<Object> get_currentFocus() const { return currentFocus.lock(); }
    void set_currentFocus(Object* value) { currentFocus.reset(value); }
    void onMouseDown(Event* event);
    void focusInHandler(Event* event);
    // The nearest component at or above target that accepts the focus, or null.
    Object* getTopLevelFocusTarget(InteractiveObject* target);
    void activateHandler(Event* event);

private:
    Ref<Stage> _stage;

    void attach(Stage* stage);
    void detach(Stage* stage);
};
