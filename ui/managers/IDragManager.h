#pragma once
// The drag manager's contract; also the injector key of an application's own one.
#include "runtime/ClassInfo.h"

class DisplayObject;
class DragSource;
class InteractiveObject;

class IDragManager {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IDragManager() = default;
    // A drag is in progress.
    virtual bool get_isDragging() = 0;
    // Starts a drag of dragSource from dragInitiator, showing dragImage (may be null).
    virtual void doDrag(InteractiveObject* dragInitiator, DragSource* dragSource, DisplayObject* dragImage,
                        double xOffset, double yOffset, double imageAlpha, bool allowMove) = 0;
    // Makes target the drop target of the current drag.
    virtual void acceptDragDrop(InteractiveObject* target) = 0;
    virtual void endDrag() = 0;
};
