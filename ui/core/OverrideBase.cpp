/*
 * Fills an override's fields from a property bag by reflection, so one routine in the base also
 * serves the fields that subclasses register.
 */
#include "ui/core/OverrideBase.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"

OverrideBase* OverrideBase::initializeFromObject(const Dynamic& properties) {
    if (properties.isNull()) return this;
    Ref<Array> keys = ObjectOperation::keysOfObject(properties);
    Dynamic self(static_cast<Object*>(this));
    // Keys are written in the order keysOfObject lists them; a null bag has already returned with
    // the fields untouched.
    for (const Dynamic& key : keys->items)
        ObjectOperation::setFieldByBracketInDynamic(self, key, ObjectOperation::getFieldByBracketInDynamic(properties, key));
    return this;
}

RT_REGISTER_CLASS(OverrideBase, "org.zavevuzo.kivUI.states.OverrideBase", OnDemandEventDispatcher) {
    b.implements(IOverride::staticClass());
    RT_METHOD(initialize);
    RT_METHOD(apply);
    RT_METHOD(remove);
    RT_METHOD(initializeFromObject);
}
