#pragma once
// A view-state change that sets one property of the host (or of an object the host holds)
// and puts the replaced value back when the state is left.
#include "ui/core/OverrideBase.h"
#include "runtime/Dynamic.h"

class SetProperty : public OverrideBase {
    RT_CLASS(SetProperty)
public:
    SetProperty() = default;

    // The property to set.
    String name;
    // The host property holding the object to change; empty: the host itself.
    String target;
    // What the state sets; converted to the type of the value it replaces.
    Dynamic value;
    // The replaced value, between apply and remove.
    Dynamic oldValue;

    void apply(Object* parent) override;
    void remove(Object* parent) override;
    // Writes value, converted to a number or a boolean when typeSample is one.
    void setPropertyValue(const Dynamic& obj, const String& property, const Dynamic& value, const Dynamic& typeSample);
    // Text is true only when it reads "true" in any case; other values by loose equality.
    bool toBoolean(const Dynamic& value);

private:
    Dynamic changedObject(Object* parent);
};
