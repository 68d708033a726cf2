/*
 * Forwards static pop-up calls to one shared implementation object and announces the changes on
 * it. get_impl finds or creates that object on first use and keeps it in _impl. Adding, removing
 * and bringing to the front first run on the implementation and then dispatch a PopUpEvent from
 * it, so listeners see the finished change. Listeners are registered on the same object, which is
 * why they receive these events. Centering and the modal settings are passed through without an
 * announcement.
 */
#include "ui/managers/PopUpManager.h"
#include "kit/display/KitState.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/InterfaceTable.h"
#include "ui/core/Injector.h"
#include "ui/core/StaticReset.h"
#include "ui/core/UIComponent.h"
#include "ui/events/PopUpEvent.h"
#include "ui/managers/ISystemManager.h"
#include "ui/managers/impl/PopUpManagerImpl.h"

// Null until get_impl first needs it. It is held as a plain object, and get_impl casts it to the
// interface on each call.
Ref<Object> PopUpManager::_impl;
UI_STATIC_RESET(PopUpManager::_impl);

namespace {

// Called after the implementation has returned, so an operation that throws is not announced. Only
// adding passes a modal value; the other events carry false.
void announce(const String& type, const ElementRef& popUp, bool modal = false) {
    PopUpManager::get_impl()->dispatchEvent(make<PopUpEvent>(type, false, false, popUp.objectRef(), modal));
}
}  // namespace

IPopUpManager* PopUpManager::get_impl() {
    KIT_ASSERT_MAIN_THREAD();
    if (!_impl) {
        try {
            // The injector's answer is kept only if it implements IPopUpManager; anything else
            // falls through to the built-in implementation. Exceptions other than DynamicException
            // reach the caller and leave _impl null, so the next call tries again.
            Dynamic v = Injector::getInstance(Dynamic(IPopUpManager::staticClass()));
            if (dynamic_cast<IPopUpManager*>(v.asObject())) _impl = Ref<Object>(v.asObject());
        } catch (const DynamicException&) {
            // No rule: the built-in implementation.
        }
        if (!_impl) _impl = make<PopUpManagerImpl>();
    }
    return dynamic_cast<IPopUpManager*>(_impl.get());
}

void PopUpManager::addPopUp(const ElementRef& popUp, bool modal, bool center, ISystemManager* systemManager) {
    get_impl()->addPopUp(popUp, modal, center, systemManager);
    announce(PopUpEvent::ADD_POPUP, popUp, modal);
}

void PopUpManager::removePopUp(const ElementRef& popUp) {
    get_impl()->removePopUp(popUp);
    announce(PopUpEvent::REMOVE_POPUP, popUp);
}

void PopUpManager::bringToFront(const ElementRef& popUp) {
    get_impl()->bringToFront(popUp);
    announce(PopUpEvent::BRING_TO_FRONT, popUp);
}

void PopUpManager::centerPopUp(IVisualElement* popUp) { get_impl()->centerPopUp(popUp); }
Ref<Array> PopUpManager::get_popUpList() { return get_impl()->get_popUpList(); }
unsigned PopUpManager::get_modalColor() { return get_impl()->get_modalColor(); }
// Returns the value passed in, not what the implementation made of it.
unsigned PopUpManager::set_modalColor(unsigned value) {
    get_impl()->set_modalColor(value);
    return value;
}
double PopUpManager::get_modalAlpha() { return get_impl()->get_modalAlpha(); }
double PopUpManager::set_modalAlpha(double value) {
    get_impl()->set_modalAlpha(value);
    return value;
}

void PopUpManager::showTitleWindow(UIComponent* window, bool modal, bool center) {
    if (!window) throwFault(Fault::NullObjectReference);
    // For a window already shown, modal and center are ignored: it keeps the state it was opened
    // with. Otherwise the null system manager leaves the choice of one to the implementation.
    if (window->get_isPopUp()) bringToFront(window);
    else addPopUp(window, modal, center, nullptr);
}

void PopUpManager::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture,
                                    int priority, bool useWeakReference) {
    // Listeners belong to the current implementation object and do not move along if _impl is
    // replaced.
    get_impl()->addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void PopUpManager::removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture) {
    get_impl()->removeEventListener(type, listener, useCapture);
}

RT_REGISTER_CLASS(PopUpManager, "org.zavevuzo.kivUI.managers.PopUpManager", Object) {
    using C = PopUpManager;
    b.staticField("_impl", &C::_impl);
    // The getter calls get_impl for its side effect of filling _impl, then returns the owning
    // object reference instead of the bare interface pointer.
    b.staticProperty("impl", +[]() { C::get_impl(); return C::_impl; }, nullptr);
    b.staticMethod("get_impl", +[]() { C::get_impl(); return C::_impl; });
    b.staticMethodRaw("addPopUp", [](const DynArgs& a) {
        // A missing modal argument means false, while a missing or null center argument means
        // true. Called with a window and true, this opens a modal, centered pop-up; only a third
        // argument that is false and not null turns centering off.
        C::addPopUp(interfaceArg<IVisualElement>(a, 0), a.size() > 1 && a[1].toBool(),
                    a.size() <= 2 || a[2].isNull() || a[2].toBool(), interfaceArg<ISystemManager>(a, 3));
        return Dynamic();
    });
    b.staticMethodRaw("removePopUp", [](const DynArgs& a) {
        C::removePopUp(interfaceArg<IVisualElement>(a, 0));
        return Dynamic();
    });
    b.staticMethodRaw("bringToFront", [](const DynArgs& a) {
        C::bringToFront(interfaceArg<IVisualElement>(a, 0));
        return Dynamic();
    });
    b.staticMethodRaw("centerPopUp", [](const DynArgs& a) {
        C::centerPopUp(interfaceArg<IVisualElement>(a, 0));
        return Dynamic();
    });
    b.staticProperty("popUpList", &C::get_popUpList, nullptr);
    b.staticMethod("get_popUpList", &C::get_popUpList);
    b.staticProperty("modalColor", &C::get_modalColor, &C::set_modalColor);
    b.staticMethod("get_modalColor", &C::get_modalColor);
    b.staticMethod("set_modalColor", &C::set_modalColor);
    b.staticProperty("modalAlpha", &C::get_modalAlpha, &C::set_modalAlpha);
    b.staticMethod("get_modalAlpha", &C::get_modalAlpha);
    b.staticMethod("set_modalAlpha", &C::set_modalAlpha);
    // These defaults for calls by name repeat those in the header and must change together with
    // them.
    b.staticMethod("showTitleWindow", &C::showTitleWindow, {Dynamic(false), Dynamic(true)});
    b.staticMethod("addEventListener", &C::addEventListener, {Dynamic(false), Dynamic(0), Dynamic(true)});
    b.staticMethod("removeEventListener", &C::removeEventListener, {Dynamic(false)});
}
