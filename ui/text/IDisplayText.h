#pragma once
// A component that shows one caption: other components put a text into a text part
// through it without knowing its class.
#include "ui/core/IUIComponent.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_DISPLAY_TEXT_MEMBERS(X)                           \
    X(String, set_text, (const String& value))               \
    X(String, get_text, ())

class IDisplayText : public virtual IUIComponent {
    RT_INTERFACE_MEMBERS(UI_DISPLAY_TEXT_MEMBERS)
};
