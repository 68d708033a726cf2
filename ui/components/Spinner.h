#pragma once
// A range without a track: the skin's two buttons step the value down and up by stepSize,
// repeating while held. With allowValueWrap a step away from exactly one end lands on the
// other. Only a press that changes the value says "change"; values set in code say nothing.
#include "ui/components/Button.h"
#include "ui/components/supportClasses/Range.h"

class Spinner : public Range {
    RT_CLASS(Spinner)
public:
    Spinner() = default;

    // ---- Skin parts ----
    Ref<Button> decrementButton;
    Ref<Button> incrementButton;

    bool get_allowValueWrap() { return _allowValueWrap; }
    bool set_allowValueWrap(bool value) { return _allowValueWrap = value; }

    Dynamic get_hostComponentKey() override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    // Sends nothing; the wrap goes through the value property, so it waits for the next pass.
    void changeValueByStep(bool increase = true) override;

    void incrementButton_buttonDownHandler(Event* event);
    void decrementButton_buttonDownHandler(Event* event);

private:
    bool _allowValueWrap = false;

    void stepFromButton(bool increase);
};
