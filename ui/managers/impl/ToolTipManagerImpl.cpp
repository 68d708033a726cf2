#include "ui/managers/impl/ToolTipManagerImpl.h"
#include "kit/display/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"

bool ToolTipManagerImpl::isToolTip(const Dynamic& value) {
    return !value.isNull() && !Dynamic::looseEquals(value, Dynamic(""));
}

void ToolTipManagerImpl::registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip) {
    if (!target) return;
    bool had = isToolTip(oldToolTip), has = isToolTip(newToolTip);
    if (!had && has) {
        target->addEventListener(MouseEvent::MOUSE_OVER, bindMethod(this, &ToolTipManagerImpl::toolTipMouseOverHandler));
        target->addEventListener(MouseEvent::MOUSE_OUT, bindMethod(this, &ToolTipManagerImpl::toolTipMouseOutHandler));
    } else if (had && !has) {
        target->removeEventListener(MouseEvent::MOUSE_OVER,
                                    bindMethod(this, &ToolTipManagerImpl::toolTipMouseOverHandler));
        target->removeEventListener(MouseEvent::MOUSE_OUT,
                                    bindMethod(this, &ToolTipManagerImpl::toolTipMouseOutHandler));
        if (currentTarget.lock().get() == target) currentTarget.reset(nullptr);
    }
}

void ToolTipManagerImpl::toolTipMouseOverHandler(Event* event) {
    if (event) currentTarget.reset(dynamic_cast<DisplayObject*>(event->currentTarget.get()));
}

void ToolTipManagerImpl::toolTipMouseOutHandler(Event* event) {
    if (event && currentTarget.lock().get() == event->currentTarget.get()) currentTarget.reset(nullptr);
}

RT_REGISTER_CLASS(ToolTipManagerImpl, "org.zavevuzo.kivUI.managers.impl.ToolTipManagerImpl", Object) {
    b.implements(IToolTipManager::staticClass());
    b.readOnly("currentTarget", &ToolTipManagerImpl::get_currentTarget);
    b.method("registerToolTip", &ToolTipManagerImpl::registerToolTip);
    b.method("toolTipMouseOverHandler", &ToolTipManagerImpl::toolTipMouseOverHandler);
    b.method("toolTipMouseOutHandler", &ToolTipManagerImpl::toolTipMouseOutHandler);
}
