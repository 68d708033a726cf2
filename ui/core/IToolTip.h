#pragma once
// A tip component the tool-tip manager can show: a component that takes the data to show.
#include "runtime/Dynamic.h"
#include "ui/core/IUIComponent.h"

class IToolTip : public virtual IUIComponent {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual Dynamic set_toolTipData(const Dynamic& value) = 0;
    virtual Dynamic get_toolTipData() = 0;
};
