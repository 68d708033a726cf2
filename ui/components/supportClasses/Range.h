#pragma once
// The base of controls that hold one number inside [minimum, maximum]. Assignments are only
// recorded; the next properties pass corrects the bounds, clamps the value and snaps it to
// a multiple of snapInterval counted from minimum. Until the user sets snapInterval it
// follows stepSize. Range itself sends no events and draws nothing.
#include "ui/components/SkinnableComponent.h"

class Range : public SkinnableComponent {
    RT_CLASS(Range)
public:
    Range();

    // ---- Properties ----
    RT_VIRTUAL_PROPERTY(double, maximum, 100);
    RT_VIRTUAL_PROPERTY(double, minimum, 0);
    RT_VIRTUAL_PROPERTY(double, stepSize, 1);
    // The pending value while one exists, unclamped and unsnapped.
    virtual double get_value() { return valueChanged ? _changedValue : _value; }
    virtual double set_value(double value);
    // 0: no snapping. NaN returns to following stepSize with interval 1.
    RT_VIRTUAL_PROPERTY(double, snapInterval, 1);

    // ---- Operations ----
    // Commits at once, clamped but not snapped; the one place _value changes.
    virtual void setValue(double value);
    virtual void changeValueByStep(bool increase = true);
    // The valid value nearest to value: minimum + k * interval, or maximum.
    double nearestValidValue(double value, double interval);
    // The nearest multiple of snapInterval, at least one interval in size.
    double nearestValidSize_(double size);
    void commitProperties() override;

private:
    bool maxChanged = false;
    bool minChanged = false;
    bool stepSizeChanged = false;
    double _value = 0;
    // Assigned through value and not yet committed.
    double _changedValue = 0;
    bool valueChanged = false;
    bool snapIntervalChanged = false;
    // While false the snap interval follows stepSize.
    bool _explicitSnapInterval = false;
};
