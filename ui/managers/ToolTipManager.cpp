/*
 * Passes static calls on to one shared IToolTipManager, which get_impl finds or builds on first
 * use and keeps in _impl. The members up to destroyToolTip are plain forwards, so state such as
 * delays and the current tip lives in the implementation and not here. The registration at the end
 * offers the same calls by name and converts between interface pointers and objects where the two
 * forms differ.
 */
#include "ui/managers/ToolTipManager.h"
#include "kit/display/KitState.h"
#include "kit/display/DisplayObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/IToolTip.h"
#include "ui/core/Injector.h"
#include "ui/core/StaticReset.h"
#include "ui/managers/impl/ToolTipManagerImpl.h"

// Held as an Object so that it can be counted and exposed by name; get_impl casts it back to the
// interface.
Ref<Object> ToolTipManager::_impl;
UI_STATIC_RESET(ToolTipManager::_impl);

IToolTipManager* ToolTipManager::get_impl() {
    // _impl is filled without a lock, so the accessors belong on the main thread.
    KIT_ASSERT_MAIN_THREAD();
    // The lookup runs only while _impl is null, so an injector rule added after the first call has
    // no effect on an implementation already chosen.
    if (!_impl) {
        try {
            Dynamic v = Injector::getInstance(Dynamic(IToolTipManager::staticClass()));
            // An injected object that does not implement the interface is passed over, and the
            // built-in one is used as if there were no rule.
            if (dynamic_cast<IToolTipManager*>(v.asObject())) _impl = Ref<Object>(v.asObject());
        } catch (const DynamicException&) {
            // No rule: the built-in implementation.
        }
        if (!_impl) _impl = make<ToolTipManagerImpl>();
    }
    return dynamic_cast<IToolTipManager*>(_impl.get());
}

Ref<Object> ToolTipManager::get_currentTarget() { return get_impl()->get_currentTarget(); }
// The setters return the value they were given, not what the implementation made of it; read the
// property back to learn that.
Object* ToolTipManager::set_currentTarget(Object* value) {
    get_impl()->set_currentTarget(value);
    return value;
}
IToolTip* ToolTipManager::get_currentToolTip() { return get_impl()->get_currentToolTip(); }
Object* ToolTipManager::set_currentToolTip(Object* value) {
    get_impl()->set_currentToolTip(value);
    return value;
}
bool ToolTipManager::get_enabled() { return get_impl()->get_enabled(); }
bool ToolTipManager::set_enabled(bool value) {
    get_impl()->set_enabled(value);
    return value;
}
double ToolTipManager::get_hideDelay() { return get_impl()->get_hideDelay(); }
double ToolTipManager::set_hideDelay(double value) {
    get_impl()->set_hideDelay(value);
    return value;
}
double ToolTipManager::get_scrubDelay() { return get_impl()->get_scrubDelay(); }
double ToolTipManager::set_scrubDelay(double value) {
    get_impl()->set_scrubDelay(value);
    return value;
}
double ToolTipManager::get_showDelay() { return get_impl()->get_showDelay(); }
double ToolTipManager::set_showDelay(double value) {
    get_impl()->set_showDelay(value);
    return value;
}
ClassInfo* ToolTipManager::get_toolTipClass() { return get_impl()->get_toolTipClass(); }
ClassInfo* ToolTipManager::set_toolTipClass(ClassInfo* value) {
    get_impl()->set_toolTipClass(value);
    return value;
}

void ToolTipManager::registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip) {
    get_impl()->registerToolTip(target, oldToolTip, newToolTip);
}

IToolTip* ToolTipManager::createToolTip(const String& text, double x, double y) {
    return get_impl()->createToolTip(text, x, y);
}

void ToolTipManager::destroyToolTip(IToolTip* toolTip) { get_impl()->destroyToolTip(toolTip); }

namespace {
// The interface pointer has to be cast across to Object before it can be handed out by name. With
// no current tip the result stays null.
Object* currentToolTipObject() { return dynamic_cast<Object*>(ToolTipManager::get_currentToolTip()); }
}  // namespace

RT_REGISTER_CLASS(ToolTipManager, "org.zavevuzo.kivUI.managers.ToolTipManager", Object) {
    using C = ToolTipManager;
    b.staticField("_impl", &C::_impl);
    // get_impl is called for its effect of filling _impl; the counted reference is then returned
    // in place of the bare interface pointer. There is no setter.
    b.staticProperty("impl", +[]() { C::get_impl(); return C::_impl; }, nullptr);
    b.staticMethod("get_impl", +[]() { C::get_impl(); return C::_impl; });
    b.staticProperty("currentTarget", &C::get_currentTarget, &C::set_currentTarget);
    // The getter is the converting helper, while the setter takes an Object already.
    b.staticProperty("currentToolTip", &currentToolTipObject, &C::set_currentToolTip);
    b.staticProperty("enabled", &C::get_enabled, &C::set_enabled);
    b.staticProperty("hideDelay", &C::get_hideDelay, &C::set_hideDelay);
    b.staticProperty("scrubDelay", &C::get_scrubDelay, &C::set_scrubDelay);
    b.staticProperty("showDelay", &C::get_showDelay, &C::set_showDelay);
    b.staticProperty("toolTipClass", &C::get_toolTipClass, &C::set_toolTipClass);
    b.staticMethod("get_currentTarget", &C::get_currentTarget);
    b.staticMethod("set_currentTarget", &C::set_currentTarget);
    b.staticMethod("get_currentToolTip", &currentToolTipObject);
    b.staticMethod("set_currentToolTip", &C::set_currentToolTip);
    b.staticMethod("get_enabled", &C::get_enabled);
    b.staticMethod("set_enabled", &C::set_enabled);
    b.staticMethod("get_hideDelay", &C::get_hideDelay);
    b.staticMethod("set_hideDelay", &C::set_hideDelay);
    b.staticMethod("get_scrubDelay", &C::get_scrubDelay);
    b.staticMethod("set_scrubDelay", &C::set_scrubDelay);
    b.staticMethod("get_showDelay", &C::get_showDelay);
    b.staticMethod("set_showDelay", &C::set_showDelay);
    b.staticMethod("get_toolTipClass", &C::get_toolTipClass);
    b.staticMethod("set_toolTipClass", &C::set_toolTipClass);
    b.staticMethod("registerToolTip", &C::registerToolTip);
    // Arguments that were left out get defaults: a call with just the text asks for a tip at 0, 0.
    b.staticMethodRaw("createToolTip", [](const DynArgs& a) {
        IToolTip* tip = C::createToolTip(a.size() > 0 ? a[0].toString() : String(),
                                         a.size() > 1 ? a[1].toNumber() : 0, a.size() > 2 ? a[2].toNumber() : 0);
        return Dynamic(dynamic_cast<Object*>(tip));
    });
    b.staticMethodRaw("destroyToolTip", [](const DynArgs& a) {
        Object* o = a.empty() ? nullptr : a[0].asObject();
        auto* tip = dynamic_cast<IToolTip*>(o);
        // A null argument is passed on as null, but an object of another kind is a fault; after
        // the cast alone the two would look the same.
        if (o && !tip) throwFault(Fault::InvalidCast);
        C::destroyToolTip(tip);
        return Dynamic();
    });
}
