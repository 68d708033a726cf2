#pragma once
// One change that a view state makes to its host: prepared once, then made and undone
// as the host enters and leaves the state.
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

class IOverride {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IOverride() = default;
    virtual void initialize(Object* parent) = 0;
    virtual void apply(Object* parent) = 0;
    virtual void remove(Object* parent) = 0;
};
