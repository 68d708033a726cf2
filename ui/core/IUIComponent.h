#pragma once
// What every component offers: enabled and focus flags, explicit sizes, its system
// manager, the pop-up flag, actual sizing and focus.
#include "runtime/ClassInfo.h"
#include "ui/core/IVisualElement.h"

class IUIComponent : public virtual IVisualElement {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual bool set_enabled(bool value) = 0;
    virtual bool get_enabled() = 0;
    virtual double get_explicitHeight() = 0;
    virtual bool set_focusEnabled(bool value) = 0;
    virtual bool get_focusEnabled() = 0;
    // An ISystemManager object, or null.
    virtual Object* set_systemManager(Object* value) = 0;
    virtual Object* get_systemManager() = 0;
    virtual bool set_isPopUp(bool value) = 0;
    virtual bool get_isPopUp() = 0;
    virtual double get_explicitWidth() = 0;
    virtual void setActualSize(double w, double h) = 0;
    virtual void setFocus() = 0;
};
