#pragma once
// The focus manager's contract; also the injector key of an application's own one.
#include "runtime/ClassInfo.h"

class Stage;

class IFocusManager {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IFocusManager() = default;
    virtual Stage* set_stage_(Stage* value) = 0;
    virtual Stage* get_stage_() = 0;
};
