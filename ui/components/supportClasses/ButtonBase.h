#pragma once
// The skinnable base of every push-style control: turns the kit's mouse events into the
// press and hover states ("up", "over", "down", "disabled"), fires "buttonDown" on a press
// and, with autoRepeat, again while the press is held, and shows its label through the
// labelDisplay part, or through a label of its own when the skin has no parts.
#include "kit/events/MouseEvent.h"
#include "kit/utils/Timer.h"
#include "runtime/IRef.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/text/IDisplayText.h"

class ButtonBase : public SkinnableComponent {
    RT_CLASS(ButtonBase)
public:
    ButtonBase();
    // A running repeat timer keeps itself alive: it must not tick on for a dead button.
    ~ButtonBase() override;

    // ---- Fields (reflection order) ----
    // isDown as last evaluated: "buttonDown" fires only when it turns true.
    bool _downEventFired = false;
    // Exists exactly while autoRepeat and isDown hold.
    Ref<Timer> autoRepeatTimer;
    // Skin part.
    IRef<IDisplayText> labelDisplay;
    bool _autoRepeat = false;
    double _repeatDelay = 35;
    double _repeatInterval = 35;
    bool _hovered = false;
    bool _keepDown = false;
    // The label while no labelDisplay exists.
    String _label;
    bool _mouseCaptured = false;
    bool _stickyHighlighting = false;
    bool _createLabelIfNeed = true;
    bool createLabelIfNeedChanged = false;
    bool hasCreatedLabel = false;

    // ---- Properties ----
    bool get_autoRepeat() { return _autoRepeat; }
    bool set_autoRepeat(bool value);
    double get_repeatDelay() { return _repeatDelay; }
    // Read when the next repeat timer starts.
    double set_repeatDelay(double value) { return _repeatDelay = value; }
    double get_repeatInterval() { return _repeatInterval; }
    // Read when the repeat delay expires.
    double set_repeatInterval(double value) { return _repeatInterval = value; }
    bool get_hovered() { return _hovered; }
    bool set_hovered(bool value);
    bool get_mouseCaptured() { return _mouseCaptured; }
    bool set_mouseCaptured(bool value);
    bool get_stickyHighlighting() { return _stickyHighlighting; }
    bool set_stickyHighlighting(bool value);
    String get_label();
    // No invalidation: the text goes straight into labelDisplay.
    virtual String set_label(const String& value);
    bool get_createLabelIfNeed() { return _createLabelIfNeed; }
    // Applied in the next properties pass.
    bool set_createLabelIfNeed(bool value);

    // ---- Press state ----
    // A forced "down" look; fires nothing.
    void keepDown(bool down);
    bool isDown();
    // A press released over the button.
    virtual void buttonReleased() {}
    // A "click" of an enabled button.
    virtual void clickHandler(MouseEvent* event) {}
    void checkButtonDownConditions();
    void checkAutoRepeatTimerConditions(bool buttonDown);
    void startTimer();
    void stopTimer();
    void addHandlers();
    void addStageMouseHandlers();
    void removeStageMouseHandlers();
    void mouseEventHandler(Event* event);
    void stage_mouseUpHandler(Event* event);
    void autoRepeat_timerDelayHandler(Event* event);
    void autoRepeat_timerHandler(Event* event);

    // ---- Skin ----
    // Also re-evaluates the down condition, so that disabling stops the repeats at once.
    bool set_enabled(bool value) override;
    void commitProperties() override;
    // The own label, centred on one line, 10 px in from the sides and 2 from top and bottom.
    void createSkinParts() override;
    // The own label goes; its text stays as the label.
    void removeSkinParts() override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    String getCurrentSkinState() override;
};
