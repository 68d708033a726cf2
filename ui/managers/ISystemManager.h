#pragma once
// The system manager that roots a UI tree on the stage. Components only test for it and
// keep a reference; the framework globals read its stage.
#include "runtime/ClassInfo.h"

class ISystemManager {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~ISystemManager() = default;
};
