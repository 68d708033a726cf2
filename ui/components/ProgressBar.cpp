/*
 * Turns a range value into the size and place of a thumb and the text of a label. On the stage an
 * assigned value becomes a slide: set_value builds a motion path, the animation calls
 * animationUpdateHandler as it runs, and setValue stores the snapped step and asks for a display
 * pass. Off the stage, or with a zero duration, the value goes straight to the base range. Display
 * passes and track changes both end in updateSkinDisplayList, which reads the value shown at that
 * moment, not the slide's target.
 */
#include "ui/components/ProgressBar.h"
#include <cmath>
#include "kit/geom/Point.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "compat/avatar/Utils.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/core/UIComponent.h"
#include "ui/effects/animation/Animation.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/events/MoveEvent.h"
#include "ui/events/ResizeEvent.h"
#include "ui/text/Label.h"

namespace {
double orZero(double v) { return std::isnan(v) ? 0 : v; }
// A thumb size: rounded half up; NaN, negative and infinite sizes give 0.
double thumbSize(double v) {
    v = Utils::floatRound(v);
    return std::isnan(v) || v < 0 || std::isinf(v) ? 0 : v;
}
// Components keep their layout bookkeeping only through their own setters.
void placeX(DisplayObject* d, double x) {
    if (auto* c = dynamic_cast<UIComponent*>(d)) c->set_x(x);
    else d->set_x(x);
}
void placeY(DisplayObject* d, double y) {
    if (auto* c = dynamic_cast<UIComponent*>(d)) c->set_y(y);
    else d->set_y(y);
}
}  // namespace

// Constructor and destructor are defined here because the header only forward declares Animation,
// Function and Label, while the Ref members to them are built and destroyed here.
ProgressBar::ProgressBar() = default;
ProgressBar::~ProgressBar() = default;

Dynamic ProgressBar::get_hostComponentKey() { return Dynamic(ProgressBar::staticClass()); }

// ---- Properties ----

Ref<Function> ProgressBar::set_labelFunction(const Ref<Function>& value) {
    if (value.get() == _labelFunction.get()) return value;
    _labelFunction = value;
    invalidateDisplayList();
    return value;
}

String ProgressBar::set_direction(const String& value) {
    if (value == _direction) return value;
    _direction = value;
    invalidateDisplayList();
    return value;
}

double ProgressBar::set_slideDuration(double value) {
    if (value == _slideDuration) return value;
    _slideDuration = value;
    if (sliding()) {
        animator->stop();
        // The base setter is called directly: the override would see a stopped slide and a
        // differing value, and start a new slide.
        Range::set_value(slideToValue);
    }
    return value;
}

// Without a label function, 30 of 120 reads "30 / 120". A label function gets the same two numbers
// and its result is turned into text, whatever its type.
String ProgressBar::valueToLabel(double value, double maximum) {
    if (_labelFunction) return Utils::toString(_labelFunction->call({Dynamic(value), Dynamic(maximum)})).toString();
    return floatToText(value) + " / " + floatToText(maximum);
}

// ---- Value and sliding ----

bool ProgressBar::sliding() { return animator && animator->get_isPlaying(); }

double ProgressBar::get_value() { return Range::get_value(); }

double ProgressBar::set_value(double value) {
    // While sliding, what counts is where the slide goes, not what it shows now.
    if (sliding() ? value == slideToValue : value == get_value()) return value;
    if (_slideDuration == 0 || !get_stage()) {
        // A running slide would overwrite the assignment with its next step.
        if (sliding()) animator->stop();
        Range::set_value(value);
        return value;
    }
    // Pending properties are committed first, so that the limits, the snap interval and the
    // starting value used below are current. The sliding state is read after that, as a commit can
    // change it.
    validateProperties();
    const bool wasSliding = sliding();
    const double target = nearestValidValue(value, get_snapInterval());
    // Compared a second time because snapping can turn a different assignment into the value
    // already shown or already aimed at; no slide is needed then.
    if (wasSliding ? target == slideToValue : target == get_value()) return value;
    slideToValue = target;
    if (!animator) {
        animator = make<Animation>(bindMethod(this, &ProgressBar::animationUpdateHandler));
        animator->set_easer(nullptr);
    }
    // slideToValue already holds the new target here, so the old one is read back from the running
    // motion path. With limits 0 and 100, a slide from 0 to 40 interrupted by 100 jumps to 40 and
    // then slides from 40 to 100.
    if (wasSliding) {
        // The slide cut short lands on its own target first.
        auto* path = static_cast<MotionPath*>(animator->get_motionPaths()->items.at(0).asObject());
        setValue(nearestValidValue(path->get_valueTo(), get_snapInterval()));
        animator->stop();
    }
    // The full duration is scaled by the distance: with limits 0 and 100 and a slideDuration of
    // 500, going from 20 to 60 takes 500 * 40 / 100 = 200. Equal limits divide by zero, and the
    // infinite result becomes 0.
    double duration = _slideDuration * std::fabs(get_value() - slideToValue) / (get_maximum() - get_minimum());
    if (duration == INFINITY) duration = 0;
    animator->set_duration(duration);
    auto paths = make<VectorObject>();
    paths->items.emplace_back(static_cast<Object*>(make<MotionPath>("value", get_value(), slideToValue).get()));
    animator->set_motionPaths(paths);
    animator->play();
    return value;
}

// The key "value" must match the property name given to the MotionPath in set_value. Snapping here
// makes the shown value move in steps although the animation runs smoothly.
void ProgressBar::animationUpdateHandler(Animation* animation) {
    const Dynamic* v = nullptr;
    if (animation && animation->get_currentValue()) v = animation->get_currentValue()->openFields()->find("value");
    setValue(nearestValidValue(v ? Utils::castToFloat(*v) : NAN, get_snapInterval()));
}

void ProgressBar::setValue(double value) {
    Range::setValue(value);
    // Thumb and label depend on the value, so storing it has to be followed by a layout.
    invalidateDisplayList();
}

// ---- Parts and layout ----

void ProgressBar::partAdded(const String&, const Dynamic& instance) {
    // The part name is ignored; the instance is compared with the track field, so that field must
    // be set before this runs. A track that is not a UIComponent gets no listeners.
    auto* t = instance.as<UIComponent>();
    if (!t || t != track.get()) return;
    t->addEventListener(ResizeEvent::RESIZE, bindMethod(this, &ProgressBar::onTrackResizeOrMove));
    t->addEventListener(MoveEvent::MOVE, bindMethod(this, &ProgressBar::onTrackResizeOrMove));
}

void ProgressBar::partRemoved(const String&, const Dynamic& instance) {
    auto* t = instance.as<UIComponent>();
    // The track field must still point to the outgoing part here, otherwise its listeners would
    // stay attached.
    if (!t || t != track.get()) return;
    t->removeEventListener(ResizeEvent::RESIZE, bindMethod(this, &ProgressBar::onTrackResizeOrMove));
    t->removeEventListener(MoveEvent::MOVE, bindMethod(this, &ProgressBar::onTrackResizeOrMove));
}

void ProgressBar::onTrackResizeOrMove(Event*) {
    // Just a flag, so that a move and a resize before the next properties pass cost one layout
    // together.
    trackResizedOrMoved = true;
    invalidateProperties();
}

void ProgressBar::commitProperties() {
    Range::commitProperties();
    // Runs after the base commit, so the layout uses the committed value and limits.
    if (trackResizedOrMoved) {
        trackResizedOrMoved = false;
        updateSkinDisplayList();
    }
}

void ProgressBar::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    Range::updateDisplayList(unscaledWidth, unscaledHeight);
    updateSkinDisplayList();
}

void ProgressBar::updateSkinDisplayList() {
    // Cleared here as well: a layout from the display pass already takes in the track's new
    // bounds, and the next commit need not repeat it.
    trackResizedOrMoved = false;
    const double current = orZero(get_value()), max = orZero(get_maximum());
    if (thumb && track) {
        const double trackWidth = orZero(track->get_width()) * track->get_scaleX();
        const double trackHeight = orZero(track->get_height()) * track->get_scaleY();
        // With value 30, maximum 120 and a track 200 wide after scaling, the ratio is 0.25 and the
        // thumb 50 wide. A maximum of 0 gives NaN or infinity, which thumbSize turns into 0.
        const double ratio = current / max;
        const double thumbWidth = thumbSize(ratio * trackWidth), thumbHeight = thumbSize(ratio * trackHeight);
        auto zero = make<Point>(0, 0);
        // Going through global coordinates gives the track's origin in the bar's own space, even
        // if the track sits inside other containers.
        Ref<Point> origin = globalToLocal(track->localToGlobal(zero.get()).get());
        // Only the axis of the direction is written; an unknown direction leaves the thumb
        // untouched.
        if (_direction == "leftToRight") {
            thumb->set_width(thumbWidth);
            placeX(thumb.get(), origin->x);
        } else if (_direction == "rightToLeft") {
            thumb->set_width(thumbWidth);
            // The rounded width is subtracted, so the thumb's right edge stays on the track's:
            // origin 10, track 200 and thumb 50 give x = 160.
            placeX(thumb.get(), origin->x + trackWidth - thumbWidth);
        } else if (_direction == "topToBottom") {
            thumb->set_height(thumbHeight);
            placeY(thumb.get(), origin->y);
        } else if (_direction == "bottomToTop") {
            thumb->set_height(thumbHeight);
            placeY(thumb.get(), origin->y + trackHeight - thumbHeight);
        }
    }
    // The label needs neither thumb nor track, and shows 0 for a NaN value or maximum.
    if (labelDisplay) labelDisplay->set_text(valueToLabel(current, max));
}

RT_REGISTER_CLASS(ProgressBar, "org.zavevuzo.kivUI.components.ProgressBar", Range) {
    SkinPartUtil::declareSkinParts(b.info(), {"thumb", "track", "labelDisplay"});
    RT_METHOD(get_hostComponentKey);
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_FIELD(labelDisplay);
    RT_PROP(labelFunction);
    RT_METHOD(valueToLabel);
    RT_PROP(slideDuration);
    RT_PROP(direction);
    RT_FIELD(animator);
    RT_FIELD(slideToValue);
    RT_METHOD(animationUpdateHandler);
    RT_METHOD(setValue);
    RT_METHOD(updateDisplayList);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_FIELD(trackResizedOrMoved);
    RT_METHOD(onTrackResizeOrMove);
    RT_METHOD(commitProperties);
    RT_METHOD(updateSkinDisplayList);
}
