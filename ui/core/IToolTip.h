#pragma once
// A tip component the tool-tip manager can show: a component that takes the data to show.
#include "runtime/Dynamic.h"
#include "ui/core/IUIComponent.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_TOOL_TIP_MEMBERS(X)                               \
    X(Dynamic, set_toolTipData, (const Dynamic& value))      \
    X(Dynamic, get_toolTipData, ())

class IToolTip : public virtual IUIComponent {
    RT_INTERFACE_MEMBERS(UI_TOOL_TIP_MEMBERS)
};
