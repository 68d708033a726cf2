#pragma once
// Text-translation hook: what to display in place of a given text.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_TRANSLATOR_MEMBERS(X)                             \
    X(String, translate, (const String& text))

class ITranslator {
    RT_INTERFACE_MEMBERS(UI_TRANSLATOR_MEMBERS)
    virtual ~ITranslator() = default;
};
