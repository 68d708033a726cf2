/*
 * Drives one animation over a list of targets and turns its callbacks into events. The constructor
 * wires the callbacks; play then fixes the targets, builds the motion paths from them and starts
 * the animation, in that order. Subclasses build paths with FromTo and addPath, and in their
 * update handler read the values back and write them through a Channel. Both sides meet only in
 * the path name, property plus target index, so the target list must keep its order while an
 * animation runs.
 */
#include "ui/effects/supportClasses/Effect.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "kit/display/DisplayObject.h"
#include "runtime/Exception.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/events/EffectEvent.h"

Effect::Effect(const Dynamic& target) : EventDispatcher(nullptr) {
    _targets = make<Array>();
    // Weakly bound: the effect owns its animation, and an active animation holds the
    // effect itself (see Animation), so nothing here forms a lasting cycle.
    animator = make<Animation>(bindMethod(this, &Effect::animationUpdateHandler));
    // The update handler is virtual, so a subclass override receives the ticks; these four are not
    // and serve only to send events.
    animator->startFunction = bindMethod(this, &Effect::animationStartHandler);
    animator->endFunction = bindMethod(this, &Effect::animationEndHandler);
    animator->repeatFunction = bindMethod(this, &Effect::animationRepeatHandler);
    animator->stopFunction = bindMethod(this, &Effect::animationStopHandler);
    if (!target.isNull()) set_target(target);
}

Dynamic Effect::get_target() { return _targets->items.empty() ? Dynamic() : _targets->items[0]; }

Dynamic Effect::set_target(const Dynamic& value) {
    // Cleared in place, so an array shared through set_targets loses its entries for its other
    // holders too.
    _targets->items.clear();
    if (!value.isNull()) _targets->items.push_back(value);
    return value;
}

Ref<Array> Effect::set_targets(const Ref<Array>& value) {
    if (!value) throwFault(Fault::NullObjectReference);
    std::vector<Dynamic>& items = value->items;
    // Runs from the back so that an erase moves only entries already tested; going forward, the
    // second of two adjacent nulls would be skipped.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].isNull()) items.erase(items.begin() + std::ptrdiff_t(i));
    _targets = value;
    return value;
}

// Uses the event's defaults: neither bubbling nor cancelable.
void Effect::dispatchEffectEvent(const String& type) { dispatchEvent(make<EffectEvent>(type)); }

void Effect::animationStartHandler(Animation*) { dispatchEffectEvent(EffectEvent::EFFECT_START); }
void Effect::animationEndHandler(Animation*) { dispatchEffectEvent(EffectEvent::EFFECT_END); }
void Effect::animationRepeatHandler(Animation*) { dispatchEffectEvent(EffectEvent::EFFECT_REPEAT); }
void Effect::animationStopHandler(Animation*) { dispatchEffectEvent(EffectEvent::EFFECT_STOP); }

void Effect::play(const Ref<Array>& targets) {
    // Null keeps the present list; an empty array replaces it.
    if (targets) set_targets(targets);
    // Built anew on each play, after the targets are set, so that start values read from the
    // targets are the present ones.
    animator->set_motionPaths(createMotionPath());
    animator->play();
}

Ref<VectorObject> Effect::createMotionPath() { return make<VectorObject>(); }

void Effect::reverse() { animator->reverse(); }
void Effect::end() { animator->end(); }
void Effect::pause() { animator->pause(); }
void Effect::resume() { animator->resume(); }

void Effect::stop() {
    // A listener of either event may drop the last reference to this effect, which is still needed
    // for the second dispatch.
    KeepAlive self(this);
    animator->stop();
    // Sent here because the animation's stop reports only through stopFunction; it goes out
    // whether or not the animation was running.
    dispatchEffectEvent(EffectEvent::EFFECT_END);
}

void Effect::reset() {
    KeepAlive self(this);  // a running effect may be held by its animation alone
    animator->stop();
    // Replaced rather than cleared, as a caller may share the old array through set_targets. It
    // follows the stop, so listeners of "effectStop" still see the old targets.
    _targets = make<Array>();  // the old array object is left as it was
}

// ---- Helpers of the property effects ----

namespace {
// Display objects are the usual targets and are never arrays, vectors, maps or XML, so
// their fields are reached directly instead of through the bracket access's kind tests.
DisplayObject* displayTarget(const Dynamic& target) {
    return target.isObject() ? dynamic_cast<DisplayObject*>(target.asObject()) : nullptr;
}
}  // namespace

double Effect::readNumber(const Dynamic& target, const String& name) {
    Object* o = target.asObject();
    // A sealed object without the property reads as 0, as a missing field does.
    if (o && target.isObject() && !o->getClass()->isDynamic() && !o->hasField(name)) return 0;
    if (DisplayObject* d = displayTarget(target)) return Utils::castToFloat(d->getField(name));
    return Utils::castToFloat(ObjectOperation::getFieldByBracketInDynamic(target, Dynamic(name)));
}

void Effect::writeValue(const Dynamic& target, const String& name, const Dynamic& value) {
    if (DisplayObject* d = displayTarget(target)) {
        d->setField(name, value);
        return;
    }
    ObjectOperation::setFieldByBracketInDynamic(target, Dynamic(name), value);
}

String Effect::pathName(const char* name, size_t index) { return name + std::to_string(index); }

// Names are built once per index and kept: asking for index 2 of "x" first fills in "x0", "x1" and
// "x2". A value that is absent gets the same cast as null.
double Effect::Channel::current(const Animation& animation, size_t index) {
    while (_names.size() <= index) _names.push_back(pathName(_property.c_str(), _names.size()));
    OpenFields* values = animation.get_currentValue()->openFields();
    const Dynamic* v = values ? values->find(_names[index]) : nullptr;
    return v ? Utils::castToFloat(*v) : Utils::castToFloat(Dynamic());
}

void Effect::Channel::write(const Dynamic& target, const Dynamic& value) {
    // Only objects have a class to cache by; other targets go by name each time.
    Object* o = target.isObject() ? target.asObject() : nullptr;
    if (!o) {
        writeValue(target, _property, value);
        return;
    }
    ClassInfo* c = o->getClass();
    // The member a name reaches depends on the class alone, and so does being a display
    // object: the first target of a class decides for the rest.
    if (c != _class) {
        const MemberInfo* m = displayTarget(target) ? c->findMember(_property) : nullptr;
        // Stays null for targets that are not display objects and for members without a setter.
        // The class is remembered in those cases as well, so the lookup is not repeated for the
        // next target of that class.
        _setter = m && m->setter ? m : nullptr;
        _class = c;
    }
    if (_setter) _setter->setter(o, value);
    else writeValue(target, _property, value);
}

// Two given fields fix the third: To 100 and By 30 start at 70 without reading the target. Where
// To or By is missing too, start comes out as NaN, but readFrom is then set and ends does not use
// it.
Effect::FromTo::FromTo(double from, double to, double by) : to(to), by(by) {
    readFrom = std::isnan(from) && (std::isnan(to) || std::isnan(by));
    readTo = std::isnan(to) && std::isnan(by);
    start = !std::isnan(from) ? from : to - by;
}

void Effect::FromTo::ends(const Dynamic& target, const String& name, double& outFrom, double& outTo) const {
    // One read serves both ends, and it is skipped when the fields suffice.
    double current = (readFrom || readTo) ? readNumber(target, name) : 0;
    outFrom = readFrom ? current : start;
    // To wins over By when both are given. With a current value of 50, By 30 alone runs 50 to 80,
    // From 10 alone runs 10 to 50, and no field at all gives 50 to 50.
    outTo = readTo ? current : (!std::isnan(to) ? to : outFrom + by);
}

// The name has to be pathName(property, target index), since Channel::current looks the value up
// under it.
void Effect::addPath(VectorObject* paths, const String& name, double from, double to) {
    paths->items.emplace_back(make<MotionPath>(name, from, to));
}

RT_REGISTER_CLASS(Effect, "org.zavevuzo.kivUI.effects.supportClasses.Effect", EventDispatcher) {
    b.implements(IEffect::staticClass());
    b.ctor<Dynamic>({Dynamic()});
    RT_ACCESSORS(target);
    RT_PROP(targets);
    RT_FIELD(animator);
    RT_METHOD(animationUpdateHandler);
    RT_METHOD(animationStartHandler);
    RT_METHOD(animationEndHandler);
    RT_METHOD(animationRepeatHandler);
    RT_METHOD(animationStopHandler);
    RT_ACCESSORS(easer);
    RT_GETTER(isPlaying);
    RT_GETTER(started);
    RT_ACCESSORS(duration);
    RT_ACCESSORS(startDelay);
    RT_ACCESSORS(repeatBehavior);
    RT_ACCESSORS(repeatCount);
    RT_ACCESSORS(repeatDelay);
    RT_METHOD(play, {Dynamic()});
    RT_METHOD(createMotionPath);
    RT_GETTER(isReverse);
    RT_METHOD(reverse);
    RT_METHOD(end);
    RT_METHOD(stop);
    RT_GETTER(isPaused);
    RT_METHOD(pause);
    RT_METHOD(resume);
    RT_METHOD(reset);
}
