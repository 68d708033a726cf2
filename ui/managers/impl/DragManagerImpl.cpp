/*
 * Starts, tracks and ends a drag, with one proxy on the stage standing for it. doDrag builds and
 * places the proxy, acceptDragDrop notes the drop target on it, and endDrag takes it down and
 * clears the state. The flag set in doDrag turns further drags away until endDrag clears it.
 */
#include "ui/managers/impl/DragManagerImpl.h"
#include "kit/display/Error.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/DragSource.h"
#include "ui/core/KivGlobals.h"
#include "ui/managers/LayoutManager.h"

void DragManagerImpl::doDrag(InteractiveObject* initiator, DragSource* dragSource, DisplayObject* dragImage,
                             double xOffset, double yOffset, double imageAlpha, bool allowMove) {
    if (_isDragging) return;
    // Checked first: failing half-way would leave a proxy on the stage and the manager
    // dragging until somebody ends it.
    if (!initiator) throwFault(Fault::NullObjectReference);
    Stage* stage = KivGlobals::get_stage();
    if (!stage) Error::raise("A drag needs the framework's stage; none is set yet.");

    _isDragging = true;
    dragInitiator = initiator;
    dragProxy = make<DragProxy>(initiator, dragSource, allowMove);
    stage->addChild(dragProxy.get());
    if (dragImage) {
        dragProxy->addChild(dragImage);
        // Validated at once so that it shows with its final size.
        if (auto* client = dynamic_cast<ILayoutManagerClient*>(dragImage))
            KivGlobals::layoutManager->validateClient(client);
    }
    dragProxy->set_alpha(imageAlpha);
    double mouseX = stage->get_mouseX();
    double mouseY = stage->get_mouseY();
    // The offsets shift the image against the initiator's corner, in the initiator's own
    // coordinates. With xOffset 5, an unscaled, unrotated initiator at stage x 100 and the mouse
    // at 110, p->x is 95 and the proxy's xOffset becomes 15.
    auto corner = make<Point>(-xOffset, -yOffset);
    Ref<Point> p = initiator->localToGlobal(corner.get());
    dragProxy->xOffset = mouseX - p->x;
    dragProxy->yOffset = mouseY - p->y;
    dragProxy->set_x(p->x);
    dragProxy->set_y(p->y);
    dragProxy->startX = dragProxy->get_x();
    dragProxy->startY = dragProxy->get_y();
    if (dragImage) dragImage->set_cacheAsBitmap(true);
}

void DragManagerImpl::acceptDragDrop(InteractiveObject* target) {
    if (dragProxy) dragProxy->target = target;
}

void DragManagerImpl::endDrag() {
    // The local reference keeps the proxy valid through both removals, even if one of them leads
    // to code that clears the member.
    if (Ref<DragProxy> proxy = dragProxy) {
        if (DisplayObjectContainer* parent = proxy->get_parent()) parent->removeChild(proxy.get());
        // A drag started without an image leaves the proxy empty, hence the count check.
        if (proxy->get_numChildren() > 0) proxy->removeChildAt(0);
        dragProxy = nullptr;
    }
    dragInitiator = nullptr;
    _isDragging = false;
}

RT_REGISTER_CLASS(DragManagerImpl, "org.zavevuzo.kivUI.managers.impl.DragManagerImpl", Object) {
    b.implements(IDragManager::staticClass());
    RT_FIELD(dragInitiator);
    RT_FIELD(dragProxy);
    RT_PROP_READONLY(isDragging);
    RT_METHOD(doDrag);
    RT_METHOD(acceptDragDrop);
    RT_METHOD(endDrag);
}
