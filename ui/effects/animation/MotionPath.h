#pragma once
// One animated value: the field of the animation's currentValue that receives it and its
// values at the start and at the end.
#include "runtime/Object.h"

class MotionPath : public Object {
    RT_CLASS(MotionPath)
public:
    explicit MotionPath(String property = String(), double valueFrom = 0, double valueTo = 1)
        : _property(std::move(property)), _valueFrom(valueFrom), _valueTo(valueTo) {}

    String _property;
    const String& get_property() const { return _property; }
    String set_property(const String& value) { return _property = value; }
    double _valueFrom;
    double get_valueFrom() const { return _valueFrom; }
    double set_valueFrom(double value) { return _valueFrom = value; }
    double _valueTo;
    double get_valueTo() const { return _valueTo; }
    double set_valueTo(double value) { return _valueTo = value; }
};
