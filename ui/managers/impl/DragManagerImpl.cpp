#include "ui/managers/impl/DragManagerImpl.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/DragSource.h"

void DragManagerImpl::doDrag(InteractiveObject* initiator, DragSource*, DisplayObject*, double, double, double, bool) {
    if (_isDragging) return;
    _isDragging = true;
    dragInitiator = initiator;
}

void DragManagerImpl::acceptDragDrop(InteractiveObject* target) {
    // The proxy's own "target" member keeps the drop target.
    if (dragProxy) dragProxy->setField("target", Dynamic(static_cast<Object*>(target)));
}

void DragManagerImpl::endDrag() {
    if (Ref<UIComponent> proxy = dragProxy) {
        if (DisplayObjectContainer* parent = proxy->get_parent()) parent->removeChild(proxy.get());
        if (proxy->get_numChildren() > 0) proxy->removeChildAt(0);
        dragProxy = nullptr;
    }
    dragInitiator = nullptr;
    _isDragging = false;
}

RT_REGISTER_CLASS(DragManagerImpl, "org.zavevuzo.kivUI.managers.impl.DragManagerImpl", Object) {
    b.implements(IDragManager::staticClass());
    b.field("dragInitiator", &DragManagerImpl::dragInitiator);
    b.field("dragProxy", &DragManagerImpl::dragProxy);
    b.field("_isDragging", &DragManagerImpl::_isDragging);
    b.method("get_isDragging", &DragManagerImpl::get_isDragging);
    b.readOnly("isDragging", &DragManagerImpl::get_isDragging);
    b.method("doDrag", &DragManagerImpl::doDrag);
    b.method("acceptDragDrop", &DragManagerImpl::acceptDragDrop);
    b.method("endDrag", &DragManagerImpl::endDrag);
}
