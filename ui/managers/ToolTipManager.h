#pragma once
// Class-level front of the tool-tip manager: the implementation comes once from the
// injector's rule for IToolTipManager, else it is the built-in one.
#include "ui/managers/IToolTipManager.h"

class ToolTipManager : public Object {
    RT_CLASS(ToolTipManager)
public:
    static Ref<Object> _impl;
    static IToolTipManager* get_impl();
    static void registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip);
};
