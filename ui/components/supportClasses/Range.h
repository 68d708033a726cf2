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

    // ---- Fields (reflection order) ----
    double _maximum = 100;
    bool maxChanged = false;
    double _minimum = 0;
    bool minChanged = false;
    double _stepSize = 1;
    bool stepSizeChanged = false;
    double _value = 0;
    // Assigned through value and not yet committed.
    double _changedValue = 0;
    bool valueChanged = false;
    // 0: no snapping.
    double _snapInterval = 1;
    bool snapIntervalChanged = false;
    // While false the snap interval follows stepSize.
    bool _explicitSnapInterval = false;

    // ---- Properties ----
    virtual double get_maximum() { return _maximum; }
    virtual double set_maximum(double value);
    double get_minimum() { return _minimum; }
    virtual double set_minimum(double value);
    double get_stepSize() { return _stepSize; }
    virtual double set_stepSize(double value);
    // The pending value while one exists, unclamped and unsnapped.
    virtual double get_value() { return valueChanged ? _changedValue : _value; }
    virtual double set_value(double value);
    double get_snapInterval() { return _snapInterval; }
    // NaN returns to following stepSize with interval 1.
    virtual double set_snapInterval(double value);

    // ---- Operations ----
    // Commits at once, clamped but not snapped; the one place _value changes.
    virtual void setValue(double value);
    virtual void changeValueByStep(bool increase = true);
    // The valid value nearest to value: minimum + k * interval, or maximum.
    double nearestValidValue(double value, double interval);
    // The nearest multiple of snapInterval, at least one interval in size.
    double nearestValidSize_(double size);
    void commitProperties() override;
};
