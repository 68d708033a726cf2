#pragma once
// One animated value: the field of the animation's currentValue that receives it and its
// values at the start and at the end.
#include <optional>
#include "runtime/Object.h"

class MotionPath : public Object {
    RT_CLASS(MotionPath)
public:
    explicit MotionPath(std::optional<String> property = std::nullopt, double valueFrom = 0, double valueTo = 1)
        : _property(std::move(property)), _valueFrom(valueFrom), _valueTo(valueTo) {}

    // Null until given.
    const std::optional<String>& get_property() const { return _property; }
    std::optional<String> set_property(const std::optional<String>& value) { return _property = value; }
    // The name of the field it writes; a null property writes "null", as a null key does.
    const String& fieldName() const {
        static const String kNull = "null";
        return _property ? *_property : kNull;
    }
    double get_valueFrom() const { return _valueFrom; }
    double set_valueFrom(double value) { return _valueFrom = value; }
    double get_valueTo() const { return _valueTo; }
    double set_valueTo(double value) { return _valueTo = value; }

private:
    std::optional<String> _property;
    double _valueFrom;
    double _valueTo;
};
