#pragma once
// Base of the view-state changes; does nothing itself.
#include "ui/core/IOverride.h"
#include "ui/core/OnDemandEventDispatcher.h"

class OverrideBase : public OnDemandEventDispatcher, public IOverride {
    RT_CLASS(OverrideBase)
public:
    OverrideBase() = default;

    virtual void initialize(Object* parent) override {}
    virtual void apply(Object* parent) override {}
    virtual void remove(Object* parent) override {}
    // Copies every key of properties to the field of that name; answers this override so
    // that one can be made and configured in one expression.
    OverrideBase* initializeFromObject(const Dynamic& properties);
};
