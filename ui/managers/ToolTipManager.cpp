#include "ui/managers/ToolTipManager.h"
#include "kit/display/DisplayObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/Injector.h"
#include "ui/managers/impl/ToolTipManagerImpl.h"

Ref<Object> ToolTipManager::_impl;

IToolTipManager* ToolTipManager::get_impl() {
    if (!_impl) {
        try {
            Dynamic v = Injector::getInstance(Dynamic(IToolTipManager::staticClass()));
            if (dynamic_cast<IToolTipManager*>(v.asObject())) _impl = Ref<Object>(v.asObject());
        } catch (const DynamicException&) {
            // No rule: the built-in implementation.
        }
        if (!_impl) _impl = make<ToolTipManagerImpl>();
    }
    return dynamic_cast<IToolTipManager*>(_impl.get());
}

void ToolTipManager::registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip) {
    get_impl()->registerToolTip(target, oldToolTip, newToolTip);
}

RT_REGISTER_CLASS(ToolTipManager, "org.zavevuzo.kivUI.managers.ToolTipManager", Object) {
    b.staticField("_impl", &ToolTipManager::_impl);
    b.staticMethod("registerToolTip", &ToolTipManager::registerToolTip);
}
