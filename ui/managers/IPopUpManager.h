#pragma once
// The pop-up manager's contract; also the injector key of an application's own one.
// Extends the kit's event-dispatcher interface: the front dispatches its PopUpEvents here.
#include "kit/display/EventDispatcher.h"
#include "runtime/Containers.h"

class ISystemManager;
class IVisualElement;

class IPopUpManager {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IPopUpManager() = default;

    // ---- The kit's event-dispatcher interface ----
    virtual void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false) = 0;
    virtual bool dispatchEvent(const Ref<Event>& event) = 0;
    virtual bool hasEventListener(const String& type) = 0;
    virtual void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) = 0;
    virtual bool willTrigger(const String& type) = 0;

    // A copy of the managed pop-ups, first added first.
    virtual Ref<Array> get_popUpList() = 0;
    virtual double set_modalAlpha(double value) = 0;
    virtual double get_modalAlpha() = 0;
    virtual unsigned set_modalColor(unsigned value) = 0;
    virtual unsigned get_modalColor() = 0;
    // A null system manager means the current one (KivGlobals).
    virtual void addPopUp(IVisualElement* popUp, bool modal = false, bool center = true,
                          ISystemManager* systemManager = nullptr) = 0;
    virtual void removePopUp(IVisualElement* popUp) = 0;
    virtual void centerPopUp(IVisualElement* popUp) = 0;
    virtual void bringToFront(IVisualElement* popUp) = 0;
};

#define UI_POPUP_MANAGER_MEMBERS                                                                             \
    UI_EVENT_DISPATCHER_MEMBERS, "get_popUpList", "set_modalAlpha", "get_modalAlpha", "set_modalColor",      \
        "get_modalColor", "addPopUp", "removePopUp", "centerPopUp", "bringToFront"
