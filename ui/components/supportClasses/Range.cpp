/*
 * Turns recorded assignments into a valid number. The setters store a value, raise a flag and ask
 * for a properties pass; commitProperties then settles the bounds, the value and the step size, in
 * that order. Both commitProperties and changeValueByStep snap with nearestValidValue and store
 * the result through setValue, so clamping is applied even when snapping is skipped.
 */
#include "ui/components/supportClasses/Range.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"

namespace {
double numMax(double a, double b) { return Utils::mulMax(a, b, nullptr); }
double numMin(double a, double b) { return Utils::mulMin(a, b, nullptr); }
// Rounding half up, kept in double: snapping works beyond the 32-bit range too.
double roundHalfUp(double x) { return std::floor(x + 0.5); }
// Digits after the point of the runtime's number text, for 1 + interval.
int decimalsOf(double interval) {
    // An interval of 0.25 gives the text "1.25", whose size 4 minus dot position 1 minus 1 yields
    // 2 digits.
    String text = floatToText(1 + interval);
    size_t dot = text.find('.');
    return dot == String::npos ? 0 : int(text.size() - dot - 1);
}
}  // namespace

Range::Range() { set_focusEnabled(true); }

double Range::set_maximum(double value) {
    assign(_maximum, value, maxChanged, Invalidate::Properties);
    return value;
}

double Range::set_minimum(double value) {
    assign(_minimum, value, minChanged, Invalidate::Properties);
    return value;
}

double Range::set_stepSize(double value) {
    assign(_stepSize, value, stepSizeChanged, Invalidate::Properties);
    return value;
}

double Range::set_value(double value) {
    // The comparison is with the pending value when there is one, so assigning the committed value
    // again can still replace a different pending request.
    if (value == get_value()) return value;
    _changedValue = value;
    valueChanged = true;
    invalidateProperties();
    return value;
}

double Range::set_snapInterval(double value) {
    // Set before the equality test, so that assigning the interval already in use also stops it
    // from following stepSize.
    _explicitSnapInterval = true;
    if (value == _snapInterval) return value;
    if (std::isnan(value)) {
        _snapInterval = 1;
        _explicitSnapInterval = false;
    } else {
        _snapInterval = value;
    }
    snapIntervalChanged = true;
    // Step and interval depend on each other, so a new interval also sends the step size through
    // the second half of commitProperties.
    stepSizeChanged = true;
    invalidateProperties();
    return value;
}

void Range::commitProperties() {
    SkinnableComponent::commitProperties();
    if (_minimum > get_maximum()) {
        // The bound just assigned is pulled back; with both assigned the maximum yields.
        if (maxChanged)
            _maximum = _minimum;
        else
            _minimum = _maximum;
    }
    if (valueChanged || maxChanged || minChanged || snapIntervalChanged) {
        double number = valueChanged ? _changedValue : _value;
        // The flags fall before setValue runs, because setValue returns early for an unchanged
        // value and would leave valueChanged raised.
        valueChanged = maxChanged = minChanged = snapIntervalChanged = false;
        setValue(nearestValidValue(number, _snapInterval));
    }
    if (stepSizeChanged) {
        if (_explicitSnapInterval) {
            _stepSize = nearestValidSize_(_stepSize);
        } else {
            _snapInterval = _stepSize;
            setValue(nearestValidValue(_value, _stepSize));
        }
        stepSizeChanged = false;
    }
}

void Range::setValue(double value) {
    if (value == _value) return;
    if (std::isnan(value)) value = 0;
    double max = get_maximum(), min = get_minimum();
    if (!std::isnan(max) && !std::isnan(min) && max > min) value = std::min(max, std::max(min, value));
    _value = value;
    // A direct commit replaces a pending assignment, which would otherwise overwrite it at the
    // next pass.
    valueChanged = false;
}

void Range::changeValueByStep(bool increase) {
    if (get_stepSize() == 0) return;
    double v = increase ? get_value() + get_stepSize() : get_value() - get_stepSize();
    setValue(nearestValidValue(v, get_snapInterval()));
}

// Measures from minimum, finds the multiples on either side and takes the nearer, ties going up.
// With 0 to 10 and interval 3, 8 lies between 6 and 9 and gives 9, while 10 lies between 9 and the
// capped 10 and stays 10. With interval 0.25, 0.4 is scaled to 40, moves to 50 and returns as 0.5.
double Range::nearestValidValue(double value, double interval) {
    double min = get_minimum();
    const double original = value;
    auto clamp = [&] { return numMax(min, numMin(get_maximum(), original)); };
    if (interval == 0) return clamp();
    double maxValue = get_maximum() - min;
    double scale = 1;
    value -= min;
    if (interval != roundHalfUp(interval)) {
        // 1 + interval keeps the interval's decimal places and stays out of exponent form.
        scale = std::pow(10.0, decimalsOf(interval));
        maxValue *= scale;
        value = roundHalfUp(value * scale);
        interval = roundHalfUp(interval * scale);
    }
    // An interval too fine to scale, negative or not finite snaps nothing: a plain clamp.
    if (!(interval > 0) || !std::isfinite(interval)) return clamp();
    double lower = numMax(0, std::floor(value / interval) * interval);
    double upper = numMin(maxValue, std::floor((value + interval) / interval) * interval);
    double valid = (value - lower) >= (upper - lower) * 0.5 ? upper : lower;
    return valid / scale + min;
}

// With interval 5, a size of 12 becomes 10, and a size of 1 rounds to 0 and is raised to 5.
double Range::nearestValidSize_(double size) {
    double interval = _snapInterval;
    if (interval == 0) return size;
    double validSize = roundHalfUp(size / interval) * interval;
    return interval > std::fabs(validSize) ? interval : validSize;
}

RT_REGISTER_CLASS(Range, "org.zavevuzo.kivUI.components.supportClasses.Range", SkinnableComponent) {
    RT_PROP(maximum);
    RT_FIELD(maxChanged);
    RT_PROP(minimum);
    RT_FIELD(minChanged);
    RT_PROP(stepSize);
    RT_FIELD(stepSizeChanged);
    RT_PROP(value);
    RT_FIELD(_changedValue);
    RT_FIELD(valueChanged);
    RT_PROP(snapInterval);
    RT_FIELD(snapIntervalChanged);
    RT_FIELD(_explicitSnapInterval);
    RT_METHOD(setValue);
    RT_METHOD(changeValueByStep, {Dynamic(true)});
    RT_METHOD(nearestValidValue);
    RT_METHOD(nearestValidSize_);
    RT_METHOD(commitProperties);
}
