#pragma once
// Class-level front of the pop-up manager: the implementation comes once from the
// injector's rule for IPopUpManager, else it is the built-in one. Adding, removing and
// bringing a pop-up to the front are announced as PopUpEvents from the implementation.
#include "ui/managers/IPopUpManager.h"

class ISystemManager;
class IVisualElement;
class UIComponent;

class PopUpManager : public Object {
    RT_CLASS(PopUpManager)
public:
    static Ref<Object> _impl;
    static IPopUpManager* get_impl();

    static void addPopUp(const ElementRef& popUp, bool modal = false, bool center = true,
                         ISystemManager* systemManager = nullptr);
    static void removePopUp(const ElementRef& popUp);
    static void bringToFront(const ElementRef& popUp);
    static void centerPopUp(IVisualElement* popUp);
    static Ref<Array> get_popUpList();
    static unsigned get_modalColor();
    static unsigned set_modalColor(unsigned value);
    static double get_modalAlpha();
    static double set_modalAlpha(double value);
    // Brings a window that is shown already to the front, else shows it.
    static void showTitleWindow(UIComponent* window, bool modal = false, bool center = true);

    // Listeners go on the implementation, which dispatches the PopUpEvents.
    static void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                                 int priority = 0, bool useWeakReference = true);
    static void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false);
};
