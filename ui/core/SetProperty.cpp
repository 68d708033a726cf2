/*
 * Swaps one property's value on apply and writes the saved one back on remove. Both find the
 * object through the same lookup and write through the same converter, with oldValue carrying the
 * state between them.
 */
#include "ui/core/SetProperty.h"
#include <algorithm>
#include <cctype>
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utils.h"

Dynamic SetProperty::changedObject(Object* parent) {
    if (target.empty()) return Dynamic(parent);
    return ObjectOperation::getFieldByBracketInDynamic(Dynamic(parent), Dynamic(target));
}

void SetProperty::apply(Object* parent) {
    Dynamic obj = changedObject(parent);
    if (obj.isNull()) return;
    // Saved before the write, and also the type sample for it. A second apply without a remove
    // between would save the state's own value instead of the original.
    oldValue = ObjectOperation::getFieldByBracketInDynamic(obj, Dynamic(name));
    setPropertyValue(obj, name, value, oldValue);
}

void SetProperty::remove(Object* parent) {
    Dynamic obj = changedObject(parent);
    if (!obj.isNull()) setPropertyValue(obj, name, oldValue, oldValue);
    oldValue = Dynamic();
}

void SetProperty::setPropertyValue(const Dynamic& obj, const String& property, const Dynamic& value,
                                   const Dynamic& typeSample) {
    Dynamic written;
    // Null is written as it is, even over a number or a boolean.
    if (value.isNull()) written = Dynamic();
    else if (typeSample.isNumber()) written = Dynamic(Utils::castToFloat(value));
    else if (typeSample.isBool()) written = Dynamic(toBoolean(value));
    else written = value;
    ObjectOperation::setFieldByBracketInDynamic(obj, Dynamic(property), written);
}

bool SetProperty::toBoolean(const Dynamic& value) {
    if (value.isString()) {
        String lower = value.asString();
        // The unsigned char parameter matters: tolower is undefined for negative char values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return lower == "true";
    }
    // So the number 0 gives false and 1 gives true, whereas the text "1" gave false above.
    return !SignOperation::equals(value, Dynamic(false));
}

RT_REGISTER_CLASS(SetProperty, "org.zavevuzo.kivUI.states.SetProperty", OverrideBase) {
    RT_FIELD(name);
    RT_FIELD(target);
    RT_FIELD(value);
    RT_FIELD(oldValue);
    RT_METHOD(setPropertyValue);
    RT_METHOD(toBoolean);
}
