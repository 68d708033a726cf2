#pragma once
// The open and closed state of a drop-down. It watches the open button for the opening
// gesture and, while open, the stage for the closing ones, keeps the button drawn pressed
// while open and announces each change with "open" or "close" (a cancel is a "close" whose
// default is already prevented). rollOverOpenDelay NaN: a press opens and a press elsewhere
// closes; a number: resting on the button opens (after that many milliseconds) and moving
// away closes. It neither draws nor owns the button and the drop-down.
#include <vector>
#include "kit/events/EventDispatcher.h"
#include "kit/utils/Timer.h"
#include "runtime/Containers.h"

class ButtonBase;
class DisplayObject;
class MouseEvent;
class Stage;

class DropDownController : public EventDispatcher {
    RT_CLASS(DropDownController)
public:
    DropDownController();
    // A pending hover timer keeps itself alive: it must not fire for a dead controller.
    ~DropDownController() override;

    // ---- Fields (reflection order) ----
    // Set by the press that opened the drop-down; that press reaching the stage only clears it.
    bool mouseIsDown = false;
    Ref<ButtonBase> get_openButton() const { return _openButton.lock(); }
    ButtonBase* set_openButton(ButtonBase* value);
    // Further display objects on which a stage press does not close.
    Ref<VectorObject> hitAreaAdditions;
    Ref<DisplayObject> get_dropDown() const { return _dropDown.lock(); }
    DisplayObject* set_dropDown(DisplayObject* value);
    bool get_isOpen() const { return _isOpen; }
    bool get_closeOnResize() const { return _closeOnResize; }
    bool set_closeOnResize(bool value);
    double get_rollOverOpenDelay() const { return _rollOverOpenDelay; }
    // Negative or infinite: RangeError, nothing changed.
    double set_rollOverOpenDelay(double value);
    Ref<Timer> rollOverOpenDelayTimer;

    // ---- Opening and closing ----
    void openDropDown();
    // commit false: a cancel.
    void closeDropDown(bool commit);
    void openDropDownHelper();

    // ---- Triggers ----
    void addOpenTriggers();
    void removeOpenTriggers();
    void addCloseTriggers();
    void removeCloseTriggers();
    void addCloseOnResizeTrigger();
    void removeCloseOnResizeTrigger();
    bool isTargetOverDropDownOrOpenButton(DisplayObject* target);

    // ---- Handlers ----
    void openButton_buttonDownHandler(Event* event);
    void openButton_rollOverHandler(MouseEvent* event);
    void openButton_rollOutHandler(Event* event);
    void rollOverDelay_timerCompleteHandler(Event* event);
    void stage_mouseDownHandler(Event* event);
    void stage_mouseUpHandler_noRollOverOpenDelay(Event* event);
    void stage_mouseMoveHandler(Event* event);
    void stage_mouseUpHandler(Event* event);
    void stage_resizeHandler(Event* event);
    void stage_mouseWheelHandler(Event* event);

private:
    WeakRef<ButtonBase> _openButton;
    WeakRef<DisplayObject> _dropDown;
    bool _isOpen = false;
    bool _closeOnResize = true;
    double _rollOverOpenDelay;

    bool clickMode() const;
    // The button and mode the open trigger went to, so that exactly that one comes off.
    WeakRef<ButtonBase> triggerButton;
    bool triggerIsHover = false;
    // Every stage listener this controller registered and still holds, with its stage.
    struct StageListener {
        String type;
        Ref<Function> fn;
    };
    WeakRef<Stage> listenedStage;
    std::vector<StageListener> stageListeners;
    void listenOnStage(Stage* stage, const String& type, const Ref<Function>& fn);
    void stopListeningOnStage(const String& type, const Ref<Function>& fn);
    void dropHoverTimer();
};
