#pragma once
// The drag manager's contract; also the injector key of an application's own one.
#include "runtime/ClassInfo.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_DRAG_MANAGER_MEMBERS(X)                                                                                                                                            \
    /* A drag is in progress. */                                                                                                                                              \
    X(bool, get_isDragging, ())                                                                                                                                               \
    /* Starts a drag of dragSource from dragInitiator, showing dragImage (may be null). */                                                                                    \
    X(void, doDrag, (InteractiveObject* dragInitiator, DragSource* dragSource, DisplayObject* dragImage, double xOffset, double yOffset, double imageAlpha, bool allowMove))  \
    /* Makes target the drop target of the current drag. */                                                                                                                   \
    X(void, acceptDragDrop, (InteractiveObject* target))                                                                                                                      \
    X(void, endDrag, ())

class DisplayObject;
class DragSource;
class InteractiveObject;

class IDragManager {
    RT_INTERFACE_MEMBERS(UI_DRAG_MANAGER_MEMBERS)
    virtual ~IDragManager() = default;
};
