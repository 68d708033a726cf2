#pragma once
// A display object that paints lazily and can be told to paint now.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

class IInvalidateDisplay {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IInvalidateDisplay() = default;
    virtual void validateNow() = 0;
};
