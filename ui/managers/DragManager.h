#pragma once
// Class-level front of drag and drop: every operation goes to one implementation, taken
// on first use from the injector's rule for IDragManager, else the built-in one, and kept
// for the life of the program.
#include "ui/managers/IDragManager.h"
#include "runtime/Object.h"

class DragManager : public Object {
    RT_CLASS(DragManager)
public:
    // An IDragManager object once fixed.
    static Ref<Object> _impl;
    static IDragManager* get_impl();
    static bool get_isDragging();
    static void doDrag(InteractiveObject* dragInitiator, DragSource* dragSource, DisplayObject* dragImage = nullptr,
                       double xOffset = 0, double yOffset = 0, double imageAlpha = 0.5, bool allowMove = true);
    static void acceptDragDrop(InteractiveObject* target);
    static void endDrag();
};
