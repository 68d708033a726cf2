#pragma once
// The base of controls that show their value as a thumb on a track. It drags the thumb
// with the mouse, coalescing any number of moves into one value update per frame, and
// announces the drag (thumbPress, changeStart, thumbDrag, change, thumbRelease,
// changeEnd). Concrete controls map track positions to values (pointToValue) and place
// the thumb (updateSkinDisplayList). A press inside the control that ends over another of
// its children is re-sent as a "click" on the control.
#include "kit/geom/Point.h"
#include "ui/components/Button.h"
#include "ui/components/supportClasses/Range.h"

class Event;
class MouseEvent;

class TrackBase : public Range {
    RT_CLASS(TrackBase)
public:
    TrackBase();

    // ---- Fields (reflection order) ----
    // Skin parts: push buttons.
    Ref<Button> thumb;
    Ref<Button> track;
    // Where the last press inside the control landed.
    WeakRef<DisplayObject> mouseDownTarget;

    // Duration of animated jumps of the value, in ms; only stored.
    double get_slideDuration() { return _slideDuration; }
    double set_slideDuration(double value) { return _slideDuration = value; }

    // ---- Hooks of the concrete controls ----
    // The value for the thumb's top-left corner at (x, y) in the track's space.
    virtual double pointToValue(double x, double y);
    // Sizes and places the thumb for the current value, range and track.
    virtual void updateSkinDisplayList() {}

    // ---- Dragging ----
    virtual void thumb_mouseDownHandler(MouseEvent* event);
    virtual void updateWhenMouseMove(Event* event);
    virtual void stage_mouseUpHandler(Event* event);
    virtual void track_mouseDownHandler(MouseEvent* event) {}

    // ---- Range ----
    double set_maximum(double value) override;
    double set_minimum(double value) override;
    double set_value(double value) override;
    void setValue(double value) override;
    void changeValueByStep(bool increase = true) override;

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;

    // ---- Handlers ----
    void addedToStageHandler(Event* event);
    void track_resizeHandler(Event* event);
    void thumb_resizeHandler(Event* event);
    void thumb_updateCompleteHandler(Event* event);
    void onEnterFrame(Event* event);
    void stage_mouseMoveHandler(Event* event);
    void mouseDownHandler(Event* event);
    void system_mouseUpSomewhereHandler(Event* event);

protected:
    // The press point in the thumb's own coordinates, kept from the last drag.
    Ref<Point> clickOffset;

private:
    double _slideDuration = 300;

    // The pointer moved during a drag and the value does not follow it yet.
    bool needUpdateValue = false;
};
