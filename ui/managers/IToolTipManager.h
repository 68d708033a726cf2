#pragma once
// The tool-tip manager's contract; also the injector key of an application's own one.
#include "runtime/Dynamic.h"

class DisplayObject;
class IToolTip;

class IToolTipManager {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IToolTipManager() = default;

    // Milliseconds a shown tip stays up; 0 hides at once, +Infinity never by time.
    virtual double set_hideDelay(double value) = 0;
    virtual double get_hideDelay() = 0;
    virtual bool set_enabled(bool value) = 0;
    virtual bool get_enabled() = 0;
    // Kept only when it is a display object.
    virtual Object* set_currentToolTip(Object* value) = 0;
    virtual IToolTip* get_currentToolTip() = 0;
    virtual double set_showDelay(double value) = 0;
    virtual double get_showDelay() = 0;
    virtual double set_scrubDelay(double value) = 0;
    virtual double get_scrubDelay() = 0;
    // A tool-tip client (IToolTipManagerClient object), or null.
    virtual Object* set_currentTarget(Object* value) = 0;
    virtual Object* get_currentTarget() = 0;
    virtual ClassInfo* set_toolTipClass(ClassInfo* value) = 0;
    virtual ClassInfo* get_toolTipClass() = 0;
    // A component's tool tip changed from oldToolTip to newToolTip.
    virtual void registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip) = 0;
    // A free-standing tip at a stage point; null when there is no tool-tip layer to hold it.
    virtual IToolTip* createToolTip(const String& text, double x, double y) = 0;
    virtual void destroyToolTip(IToolTip* toolTip) = 0;
};

#define UI_TOOL_TIP_MANAGER_MEMBERS                                                                             \
    "set_hideDelay", "get_hideDelay", "set_enabled", "get_enabled", "set_currentToolTip", "get_currentToolTip", \
        "set_showDelay", "get_showDelay", "set_scrubDelay", "get_scrubDelay", "set_currentTarget",              \
        "get_currentTarget", "set_toolTipClass", "get_toolTipClass", "registerToolTip", "createToolTip",        \
        "destroyToolTip"
