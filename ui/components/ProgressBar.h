#pragma once
// A range shown as a thumb that grows inside a track in one of four directions, with a
// label "value / maximum". On the stage a new value glides there: slideDuration is the time
// of a slide across the whole range, shorter slides take their share, the shown value moves
// in whole snap steps. The ratio is value / maximum; the minimum takes no part in it.
#include "ui/components/supportClasses/Range.h"

class Animation;
class Function;
class Label;

class ProgressBar : public Range {
    RT_CLASS(ProgressBar)
public:
    ProgressBar();
    ~ProgressBar() override;

    Dynamic get_hostComponentKey() override;

    // ---- Skin parts ----
    Ref<DisplayObject> thumb;
    Ref<DisplayObject> track;
    Ref<Label> labelDisplay;

    // ---- Properties ----
    Ref<Function> get_labelFunction() { return _labelFunction; }
    Ref<Function> set_labelFunction(const Ref<Function>& value);
    String valueToLabel(double value, double maximum);
    double get_slideDuration() { return _slideDuration; }
    // A slide under way ends on its target at once.
    double set_slideDuration(double value);
    String get_direction() { return _direction; }
    String set_direction(const String& value);

    // Made on the first slide, then reused.
    Ref<Animation> animator;
    double slideToValue = NAN;

    double get_value() override;
    // Slides on the stage, else defers like a plain range.
    double set_value(double value) override;
    void animationUpdateHandler(Animation* animation);
    void setValue(double value) override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    // Only the track is watched; no part events are sent.
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    bool trackResizedOrMoved = false;
    void onTrackResizeOrMove(Event* event);
    void commitProperties() override;
    void updateSkinDisplayList();

private:
    Ref<Function> _labelFunction;
    double _slideDuration = 500;
    String _direction = "leftToRight";

    bool sliding();
};
