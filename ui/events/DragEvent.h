#pragma once
// Drag-and-drop notices; carries the initiator and the drag source. The pointer position
// is NaN until the dispatching code stores it.
#include "kit/events/MouseEvent.h"

class DragEvent : public MouseEvent {
    RT_CLASS(DragEvent)
public:
    explicit DragEvent(String type, bool bubbles = false, bool cancelable = true, Ref<Object> dragInitiator = nullptr,
                       Ref<Object> dragSource = nullptr, bool ctrlKey = false, bool altKey = false,
                       bool shiftKey = false);

    static const String DRAG_START, DRAG_COMPLETE, DRAG_DROP, DRAG_ENTER, DRAG_EXIT, DRAG_OVER;

    Ref<Object> dragInitiator;
    Ref<Object> dragSource;

    Ref<Event> clone() override;
};
