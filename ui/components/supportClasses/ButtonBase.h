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

    // Skin part.
    IRef<IDisplayText> labelDisplay;

    // ---- Properties ----
    RT_PROPERTY(bool, autoRepeat, false);
    // Read when the next repeat timer starts.
    RT_PROPERTY(double, repeatDelay, 35);
    // Read when the repeat delay expires.
    RT_PROPERTY(double, repeatInterval, 35);
    RT_PROPERTY(bool, hovered, false);
    RT_PROPERTY(bool, mouseCaptured, false);
    RT_PROPERTY(bool, stickyHighlighting, false);
    String get_label();
    // No invalidation: the text goes straight into labelDisplay.
    virtual String set_label(const String& value);
    // Applied in the next properties pass.
    RT_PROPERTY(bool, createLabelIfNeed, true);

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

private:
    // isDown as last evaluated: "buttonDown" fires only when it turns true.
    bool _downEventFired = false;
    // Exists exactly while autoRepeat and isDown hold.
    Ref<Timer> autoRepeatTimer;
    bool _keepDown = false;
    // The label while no labelDisplay exists.
    String _label;
    bool createLabelIfNeedChanged = false;
    bool hasCreatedLabel = false;
};
