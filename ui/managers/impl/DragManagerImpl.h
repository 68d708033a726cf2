#pragma once
// The built-in drag manager: one drag at a time. Here: the drag's state (initiator,
// dragging flag) and the ending of a drag; the proxy that shows the image under the
// mouse and sends the drag events builds on this.
#include "kit/display/InteractiveObject.h"
#include "ui/core/UIComponent.h"
#include "ui/managers/IDragManager.h"

class DragManagerImpl : public Object, public IDragManager {
    RT_CLASS(DragManagerImpl)
public:
    DragManagerImpl() = default;

    Ref<InteractiveObject> dragInitiator;
    // The component standing for the current drag on the stage; null when idle.
    Ref<UIComponent> dragProxy;
    bool _isDragging = false;

    bool get_isDragging() override { return _isDragging; }
    // A second drag while one is in progress is ignored.
    void doDrag(InteractiveObject* dragInitiator, DragSource* dragSource, DisplayObject* dragImage, double xOffset,
                double yOffset, double imageAlpha, bool allowMove) override;
    // Records the target on the current drag's proxy; nothing without a drag.
    void acceptDragDrop(InteractiveObject* target) override;
    // Takes the proxy (and its image) off the display list and forgets the drag.
    void endDrag() override;
};
