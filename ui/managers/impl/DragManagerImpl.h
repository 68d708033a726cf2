#pragma once
// The built-in drag manager: one drag at a time. doDrag puts a drag proxy with the drag
// image on top of the stage; drop targets claim the drag with acceptDragDrop; endDrag
// takes the proxy away.
#include "kit/display/InteractiveObject.h"
#include "ui/managers/IDragManager.h"
#include "ui/managers/dragClasses/DragProxy.h"

class DragManagerImpl : public Object, public IDragManager {
    RT_CLASS(DragManagerImpl)
public:
    DragManagerImpl() = default;

    Ref<InteractiveObject> dragInitiator;
    // The proxy of the current drag; null when idle.
    Ref<DragProxy> dragProxy;

    bool get_isDragging() override { return _isDragging; }
    // A second drag while one is in progress is ignored. A null initiator, or no framework
    // stage to show the drag on, is refused before anything changes.
    void doDrag(InteractiveObject* dragInitiator, DragSource* dragSource, DisplayObject* dragImage, double xOffset,
                double yOffset, double imageAlpha, bool allowMove) override;
    // Makes target (or null) the current drop target; nothing without a drag.
    void acceptDragDrop(InteractiveObject* target) override;
    // Takes the proxy (and its first child, the image) off the display list and forgets the drag.
    void endDrag() override;

private:
    bool _isDragging = false;
};
