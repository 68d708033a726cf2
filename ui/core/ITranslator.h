#pragma once
// Text-translation hook: what to display in place of a given text.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

class ITranslator {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~ITranslator() = default;
    virtual String translate(const String& text) = 0;
};
