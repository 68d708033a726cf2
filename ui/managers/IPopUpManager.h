#pragma once
// The pop-up manager's contract; also the injector key of an application's own one.
// Extends the kit's event-dispatcher interface: the front dispatches its PopUpEvents here.
#include "kit/events/EventDispatcher.h"
#include "runtime/Containers.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/InterfaceTable.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_POPUP_MANAGER_MEMBERS(X)                                                                                              \
    UI_EVENT_DISPATCHER_MEMBERS(X)                                                                                               \
    /* A copy of the managed pop-ups, first added first. */                                                                      \
    X(Ref<Array>, get_popUpList, ())                                                                                             \
    X(double, set_modalAlpha, (double value))                                                                                    \
    X(double, get_modalAlpha, ())                                                                                                \
    X(unsigned, set_modalColor, (unsigned value))                                                                                \
    X(unsigned, get_modalColor, ())                                                                                              \
    /* A null system manager means the current one (KivGlobals). */                                                              \
    /* The pop-up is held through each call: the layer may be its only owner. */                                                 \
    X(void, addPopUp, (const ElementRef& popUp, bool modal = false, bool center = true, ISystemManager* systemManager = nullptr))  \
    X(void, removePopUp, (const ElementRef& popUp))                                                                              \
    X(void, centerPopUp, (IVisualElement* popUp))                                                                                \
    X(void, bringToFront, (const ElementRef& popUp))

class ISystemManager;

class IPopUpManager {
    RT_INTERFACE_MEMBERS(UI_POPUP_MANAGER_MEMBERS)
    virtual ~IPopUpManager() = default;
};

