#pragma once
// Stands for a drag on the stage: follows the mouse with the drag image, finds the objects
// under it, sends them the drag events, keeps the one drop target that accepted, and on
// release delivers the drop to it and the completion to the initiator, after an optional
// drop animation.
#include "kit/events/MouseEvent.h"
#include "kit/display/Stage.h"
#include "ui/core/UIComponent.h"

class Array;
class DragSource;
class DragEvent;
class EffectEvent;

class DragProxy : public UIComponent {
    RT_CLASS(DragProxy)
public:
    // The flag is not used; a drag animates its drop only when showEffect is written.
    DragProxy(InteractiveObject* dragInitiator, DragSource* dragSource, bool allowMove = true);

    void createChildren() override;

    // The latest mouse move of the drag; positions in drag events come from it.
    Ref<MouseEvent> lastMouseEvent;
    // Where the proxy listens and searches; a back link.
    WeakRef<Stage> stageRoot;
    Ref<InteractiveObject> dragInitiator;
    Ref<DragSource> dragSource;
    bool showEffect = false;
    // The grab point: from the proxy's corner to the mouse.
    double xOffset = NAN;
    double yOffset = NAN;
    // Where the drag began; a refused drop animates back there.
    double startX = NAN;
    double startY = NAN;
    // The current drop target, set through the drag manager's acceptDragDrop.
    Ref<InteractiveObject> target;

    void dispatchDragEvent(const String& type, MouseEvent* mouseEvent, Object* to);
    void mouseMoveHandler(MouseEvent* event);
    void mouseLeaveHandler(Event* event);
    // event may be null (the mouse left the stage before it moved).
    void mouseUpHandler(MouseEvent* event);
    void effectEndHandler(EffectEvent* event);

    // Appends every mouse-enabled object under a global point, parents before children.
    static void getObjectsUnderPoint_(DisplayObject* object, Point* point, Array* out);

    Ref<Stage> get_stageRoot() const { return stageRoot.lock(); }
    void set_stageRoot(Stage* value) { stageRoot.reset(value); }

private:
    void removedFromStageHandler(Event* event);
    void removeStageListeners();
    // The drag position in global coordinates: the last move, else the event at hand,
    // else the pointer.
    Ref<Point> dragPoint(MouseEvent* fallback);
    Ref<DragEvent> makeDragEvent(const String& type, MouseEvent* modifiers);
};
