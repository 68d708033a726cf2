#pragma once
// The base of the sliders. The thumb shows a pending value, kept apart from the committed
// value: a drag moves it and commits on every move (live dragging) or only on release, and
// a press on the track slides it there with a decelerating animation whose length grows
// with the distance. An optional highlight part shows the filled stretch of the track;
// the concrete sliders place it together with the thumb.
#include "ui/components/supportClasses/TrackBase.h"
#include "ui/effects/animation/Animation.h"

class InteractiveObject;

class SliderBase : public TrackBase {
    RT_CLASS(SliderBase)
public:
    SliderBase();

    // ---- Fields (reflection order) ----
    // Skin part: the highlighted stretch of the track.
    Ref<InteractiveObject> trackHighlight;
    // The slide animation, made on the first animated track press and then reused.
    Ref<Animation> animator;
    // Target of the running slide.
    double slideToValue = NAN;

    // ---- Properties ----
    bool get_showTrackHighlight() { return _showTrackHighlight; }
    bool set_showTrackHighlight(bool value);
    // What the thumb shows; neither snapped nor clamped.
    double get_pendingValue() { return _pendingValue; }
    double set_pendingValue(double value);
    bool get_liveDragging() { return _liveDragging; }
    bool set_liveDragging(bool value) { return _liveDragging = value; }

    // ---- Operations ----
    void setValue(double value) override;
    void animationUpdateHandler(Animation* animation);
    void animationEndHandler(Animation* animation);
    // Ends a running slide at once, committing where the thumb is.
    void stopAnimation();

    // ---- Pointer ----
    void thumb_mouseDownHandler(MouseEvent* event) override;
    void updateWhenMouseMove(Event* event) override;
    void stage_mouseUpHandler(Event* event) override;
    void track_mouseDownHandler(MouseEvent* event) override;
    void partAdded(const String& partName, const Dynamic& instance) override;

protected:
    // The highlight part when it is shown and on the display list, else null.
    InteractiveObject* shownHighlight();
    // Moves and sizes the highlight along one axis.
    static void setHighlightSpan(InteractiveObject* highlight, bool vertical, double position, double size);
    // A component's own setters where the part is one, the kit's otherwise.
    static void setPartVisible(InteractiveObject* part, bool visible);
    // The track point (x, y) in the coordinates of the given object's parent.
    Ref<Point> trackPointIn(DisplayObject* object, double x, double y);

private:
    bool _showTrackHighlight = true;
    double _pendingValue = 0;
    bool _liveDragging = true;

    bool sliding();
};
