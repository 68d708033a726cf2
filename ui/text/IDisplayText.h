#pragma once
// A component that shows one caption: other components put a text into a text part
// through it without knowing its class.
#include "ui/core/IUIComponent.h"

class IDisplayText : public virtual IUIComponent {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual String set_text(const String& value) = 0;
    virtual String get_text() = 0;
};
