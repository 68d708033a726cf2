#pragma once
// The tool-tip manager's contract; also the injector key of an application's own one.
#include "runtime/Dynamic.h"

class DisplayObject;

class IToolTipManager {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IToolTipManager() = default;
    // A component's tool tip changed from oldToolTip to newToolTip.
    virtual void registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip) = 0;
};
