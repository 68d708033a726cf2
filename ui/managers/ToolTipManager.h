#pragma once
// Class-level front of the tool-tip manager: the implementation comes once from the
// injector's rule for IToolTipManager, else it is the built-in one.
#include "ui/managers/IToolTipManager.h"

class ToolTipManager : public Object {
    RT_CLASS(ToolTipManager)
public:
    static Ref<Object> _impl;
    static IToolTipManager* get_impl();

    static Ref<Object> get_currentTarget();
    static Object* set_currentTarget(Object* value);
    static IToolTip* get_currentToolTip();
    static Object* set_currentToolTip(Object* value);
    static bool get_enabled();
    static bool set_enabled(bool value);
    static double get_hideDelay();
    static double set_hideDelay(double value);
    static double get_scrubDelay();
    static double set_scrubDelay(double value);
    static double get_showDelay();
    static double set_showDelay(double value);
    static ClassInfo* get_toolTipClass();
    static ClassInfo* set_toolTipClass(ClassInfo* value);

    static void registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip);
    // Null when there is no tool-tip layer to hold the tip.
    static IToolTip* createToolTip(const String& text, double x, double y);
    static void destroyToolTip(IToolTip* toolTip);
};
