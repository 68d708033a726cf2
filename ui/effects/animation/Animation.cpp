/*
 * Steps the active animations from one shared timer and turns elapsed time into named values. A
 * tick sets the shared time, then walks the active list and calls doInterval, which works out the
 * fraction, lets caculateCurrentValue fill currentValue and fires the callbacks. play, start and
 * resume put an animation on the list; pause, stop, end and the last cycle take it off through
 * leaveClock. Callbacks may add, remove or replace animations in the middle of a tick, so slots,
 * counts and cursor must change together.
 */
#include "ui/effects/animation/Animation.h"
#include <deque>
#include "kit/display/Stage.h"
#include "kit/utils/Timer.h"
#include "kit/events/TimerEvent.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/StaticReset.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/effects/easing/IEaser.h"
#include "ui/effects/easing/Sine.h"

Ref<Object> Animation::_ajc_defaultEaser;
// NaN here, and INT_MIN for the index below, mean not yet set; the getters replace them with the
// real default on first read.
double Animation::_ajc_currentTime = NAN;
double Animation::_ajc_TIMER_RESOLUTION = NAN;
Ref<Timer> Animation::timer;
Ref<VectorObject> Animation::_ajc_activeAnimations;
int Animation::_ajc_currentIntervalIndex = INT_MIN;
UI_STATIC_RESET(Animation::_ajc_defaultEaser, Animation::_ajc_currentTime, Animation::_ajc_TIMER_RESOLUTION,
                Animation::_ajc_currentIntervalIndex);
// Animations still running belong to the old run; their clock goes with the kit's timers, so
// the next run's first animation starts a fresh one.
UI_STATIC_RESET_BY([](StaticReset::Held& held) {
    // Removing leaves a hole at the front, but get_activeAnimations squeezes it out before the
    // next round, so items[0] is again a live entry.
    while (Animation::activeCount() > 0)
        Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
    held.keep(Animation::_ajc_activeAnimations);
    Animation::set_activeAnimations(nullptr);
    held.keep(std::exchange(Animation::timer, nullptr));
});

namespace {
// The active list keeps its order with holes where animations left it, so that adding
// and removing never scan it; the holes are squeezed out after a tick, or once they
// outnumber the live entries.
int s_live = 0;
// Together with s_live this adds up to the storage size of the active list.
int s_holes = 0;
// Storage position of the entry being stepped; meaningful only inside a tick.
int s_cursor = -1;
bool s_inTick = false;

// Math.min: NaN when either side is NaN.
double minF(double a, double b) { return (a != a || b != b) ? NAN : (a < b ? a : b); }

// Null for a hole or a foreign object. The exact class is compared first to spare the usual case a
// dynamic_cast.
Animation* animationIn(const Dynamic& d) {
    Object* o = d.asObject();
    if (!o) return nullptr;
    if (o->getClass() == Animation::staticClass()) return static_cast<Animation*>(o);
    return dynamic_cast<Animation*>(o);
}

MotionPath* pathIn(const Dynamic& d) {
    Object* o = d.asObject();
    if (!o) return nullptr;
    if (o->getClass() == MotionPath::staticClass()) return static_cast<MotionPath*>(o);
    return dynamic_cast<MotionPath*>(o);
}
}  // namespace

Animation::Animation(const Ref<Function>& updateFunction) : updateFunction(updateFunction) {
    set_easer(get_defaultEaser());
    _currentValue = make<DynamicObject>();
}

Animation::~Animation() = default;

Ref<Object> Animation::set_easer(const Ref<Object>& value) {
    IEaser* e = value ? dynamic_cast<IEaser*>(value.get()) : nullptr;
    // Checked before anything is stored, so a wrong object leaves the old easer in place.
    if (value && !e) throwFault(Fault::InvalidCast);
    _easer = value;
    // A plain pointer into the object that _easer keeps alive; the two must be replaced together.
    _easerImpl = e;
    return value;
}

const Ref<VectorObject>& Animation::get_motionPaths() {
    if (!_motionPaths) _motionPaths = make<VectorObject>();
    return _motionPaths;
}

double Animation::clockTime() { return double(getTimer()); }

void Animation::call(const Ref<Function>& callback) {
    if (!callback) return;
    Ref<Function> f = callback;  // the callback may replace its own field
    // One argument list per nesting depth, reused: a tick calls back thousands of times.
    // A deque keeps the lists of the outer depths in place while it grows.
    static std::deque<DynArgs> lists;
    static size_t depth = 0;
    // A callback that itself triggers a callback, for example through seek, runs one depth further
    // and gets its own list, leaving the outer arguments alone.
    if (lists.size() <= depth) lists.emplace_back(1);
    DynArgs& args = lists[depth];
    args[0] = Dynamic(static_cast<Object*>(this));
    ++depth;
    // Runs on an exception too, so the depth stays right and the reused list does not keep the
    // animation alive.
    struct Leave {
        DynArgs& args;
        ~Leave() {
            args[0] = Dynamic();
            --depth;
        }
    } leave{args};
    f->call(args);
}

// ---- Control ----

void Animation::play() {
    KeepAlive self(this);
    Hold keep;
    // Takes the animation off the list first, so that start appends it at the end rather than
    // keeping its old place.
    resetPlayback(keep);
    _isReverse = false;
    start();
}

void Animation::start() {
    KeepAlive self(this);
    playedTimes = 0;
    _started = true;
    _isPlaying = false;
    _currentValue = make<DynamicObject>();
    // Fills in the starting values even when a start delay makes the step below return at once.
    caculateCurrentValue(0);
    double now = clockTime();
    startTime = now;
    // Both times are the same, so the step below sees an elapsed time of 0. Without a start delay
    // the start and update callbacks therefore run before this method returns.
    set_currentTime(now);
    doInterval();
    addAnimation(this);
}

void Animation::reverse() {
    if (_isReverse || !_isPlaying) return;
    _isReverse = true;
    // The start delay in every cycle, also where the step uses the repeat delay.
    double elapsed = get_currentTime() - startTime - _startDelay;
    // With a duration of 500 and 200 elapsed this seeks to 300; reversed, 300 / 500 becomes 1 -
    // 0.6 = 0.4, the same fraction as before, so the values do not jump.
    seek(_duration - minF(elapsed, _duration));
}

void Animation::seek(double time) {
    time = minF(time, _duration);
    // A zero duration counts as finished, which also avoids dividing by zero.
    caculateCurrentValue(_duration == 0 ? 1 : time / _duration);
    // Back-dates the start so that the next step in the first cycle measures the sought time as
    // elapsed.
    startTime = clockTime() - time - _startDelay;
    call(updateFunction);
}

void Animation::end() {
    KeepAlive self(this);
    Hold keep;
    // An animation that was not started still reports its start and its first values, so listeners
    // get the full sequence.
    if (!_started) {
        caculateCurrentValue(0);
        call(startFunction);
        call(updateFunction);
    }
    // Under _isReverse this gives the starting values, since that is where a reversed play
    // finishes.
    caculateCurrentValue(1);
    call(updateFunction);
    // Comes before the end callback, so the callback sees a stopped animation and may play it
    // again; keep holds the bound objects until it has returned.
    resetPlayback(keep);
    call(endFunction);
}

void Animation::stop() {
    KeepAlive self(this);
    Hold keep;
    // currentValue keeps the values of the last step.
    resetPlayback(keep);
    call(stopFunction);
}

void Animation::stopAnimation() {
    KeepAlive self(this);
    Hold keep;
    // The same as stop, but without telling the stop callback.
    resetPlayback(keep);
}

void Animation::pause() {
    if (!_started) return;
    KeepAlive self(this);
    Hold keep;
    _isPaused = true;
    pauseTime = clockTime();
    _isPlaying = false;
    // _started stays true, which is what lets resume continue. The bound objects are let go when
    // this method returns, so a paused animation does not hold them.
    leaveClock(keep);
}

void Animation::resume() {
    if (!_started || !_isPaused) return;
    _isPaused = false;
    // Shifts the start by the length of the pause. Started at 1000, paused at 1200 and resumed at
    // 1700, it now starts at 1500 and still has 200 elapsed.
    startTime += clockTime() - pauseTime;
    pauseTime = -1;
    addAnimation(this);
}

bool Animation::doInterval() {
    // The first cycle waits for the start delay, later ones for the repeat delay.
    double delay = playedTimes > 0 ? _repeatDelay : _startDelay;
    double elapsed = get_currentTime() - startTime - delay;
    if (elapsed < 0) return false;
    // First step after the delay of a cycle; _isPlaying stays false during the delay itself.
    if (!_isPlaying) {
        _isPlaying = true;
        call(playedTimes == 0 ? startFunction : repeatFunction);
    }
    // Capped at the duration so that a late tick still lands exactly on the end: 512 of 500 gives
    // 1.
    double fraction = _duration == 0 ? 1 : minF(elapsed, _duration) / _duration;
    caculateCurrentValue(fraction);
    call(updateFunction);
    if (elapsed < _duration) return false;
    ++playedTimes;
    _isPlaying = false;
    // The next cycle is timed from this tick; the overshoot is not carried over.
    startTime = get_currentTime();
    // A repeat count of 0 skips this branch, so the cycles go on until something stops them.
    if (_repeatCount != 0 && playedTimes >= _repeatCount) {
        // leaveClock drops the list's reference, which may be the last one, while fields are still
        // used below.
        KeepAlive self(this);
        Hold keep;
        leaveClock(keep);
        _started = false;
        playedTimes = 0;
        // Called once all state is reset, so the callback can start a new play.
        call(endFunction);
        return true;
    }
    if (_repeatBehavior == "reverse") _isReverse = !_isReverse;
    return false;
}

void Animation::caculateCurrentValue(double fraction) {
    // Mirrored before easing, so a reversed play retraces the same curve backwards.
    if (_isReverse) fraction = 1 - fraction;
    if (_easerImpl) fraction = _easerImpl->ease(fraction);
    OpenFields& values = _currentValue->ensureOpenFields();
    for (const Dynamic& item : get_motionPaths()->items) {
        // A null entry is skipped rather than faulting the whole tick.
        MotionPath* path = pathIn(item);
        if (!path) continue;
        double from = path->get_valueFrom();
        // From 10 to 30 at fraction 0.25 gives 15. An easer may go outside 0 to 1, and the value
        // then overshoots its ends.
        values.set(path->fieldName(), Dynamic((path->get_valueTo() - from) * fraction + from));
    }
}

// ---- The shared clock ----

Ref<Object> Animation::get_defaultEaser() {
    // Shared by the animations constructed while it is the default. After it is set to null, the
    // next read makes a new one.
    if (!_ajc_defaultEaser) _ajc_defaultEaser = make<Sine>(0.5);
    return _ajc_defaultEaser;
}

Ref<Object> Animation::set_defaultEaser(const Ref<Object>& value) {
    if (value && !dynamic_cast<IEaser*>(value.get())) throwFault(Fault::InvalidCast);
    return _ajc_defaultEaser = value;
}

double Animation::get_currentTime() {
    if (std::isnan(_ajc_currentTime)) _ajc_currentTime = 0;
    return _ajc_currentTime;
}

double Animation::set_currentTime(double value) { return _ajc_currentTime = value; }

double Animation::get_TIMER_RESOLUTION() {
    if (std::isnan(_ajc_TIMER_RESOLUTION)) _ajc_TIMER_RESOLUTION = 1000.0 / 60.0;
    return _ajc_TIMER_RESOLUTION;
}

Ref<VectorObject> Animation::get_activeAnimations() {
    if (!_ajc_activeAnimations) _ajc_activeAnimations = make<VectorObject>();
    // Callers get a list without holes, in which index and slot agree.
    if (s_holes > 0) compactActive();
    return _ajc_activeAnimations;
}

Ref<VectorObject> Animation::set_activeAnimations(const Ref<VectorObject>& value) {
    Ref<VectorObject> old = _ajc_activeAnimations;
    if (old) {
        // The old entries are cleared before the new ones are numbered, so an animation found in
        // both lists ends up with its new slot.
        for (const Dynamic& d : old->items)
            if (Animation* a = animationIn(d)) {
                a->_activeSlot = -1;
                a->_hold = Hold();
            }
    }
    _ajc_activeAnimations = value;
    s_live = 0;
    s_holes = 0;
    if (value) {
        for (size_t i = 0; i < value->items.size(); ++i) {
            if (Animation* a = animationIn(value->items[i])) {
                a->_activeSlot = int(i);
                a->holdCallbackObjects();
                ++s_live;
            } else {
                // Anything that is not an animation counts as a hole and is dropped by the next
                // compaction.
                ++s_holes;
            }
        }
    }
    if (s_inTick) s_cursor = _ajc_currentIntervalIndex;
    return value;
}

int Animation::activeCount() { return s_live; }

void Animation::compactActive() {
    VectorObject* list = _ajc_activeAnimations.get();
    if (!list) return;
    std::vector<Dynamic>& items = list->items;
    size_t out = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Animation* a = animationIn(items[i]);
        // Live entries move down in order: those at 0, 2 and 4 end up at 0, 1 and 2, and their
        // slots follow.
        if (!a) continue;
        a->_activeSlot = int(out);
        if (out != i) items[out] = std::move(items[i]);
        ++out;
    }
    items.resize(out);
    s_holes = 0;
    // After squeezing, the storage position of the stepped entry is its index.
    if (s_inTick) s_cursor = _ajc_currentIntervalIndex;
}

// Takes a snapshot: a callback assigned later is held only after addAnimation or
// set_activeAnimations runs this again.
void Animation::holdCallbackObjects() {
    const Ref<Function>* callbacks[5] = {&startFunction, &endFunction, &updateFunction, &repeatFunction,
                                         &stopFunction};
    for (int k = 0; k < 5; ++k) {
        const Ref<Function>& f = *callbacks[k];
        _hold.objects[k] = f ? f->boundObject() : nullptr;
    }
}

void Animation::addAnimation(Animation* animation) {
    if (!animation) throwFault(Fault::NullObjectReference);
    if (animation->_activeSlot >= 0) {
        animation->holdCallbackObjects();  // callbacks may have changed; nothing else happens
        return;
    }
    if (!_ajc_activeAnimations) _ajc_activeAnimations = make<VectorObject>();
    std::vector<Dynamic>& items = _ajc_activeAnimations->items;
    // Appended behind the cursor's position, so an animation added during a tick is still reached
    // by that tick.
    animation->_activeSlot = int(items.size());
    items.emplace_back(static_cast<Object*>(animation));
    ++s_live;
    animation->holdCallbackObjects();
    if (!timer) {
        timer = make<Timer>(get_TIMER_RESOLUTION(), 0);
        timer->addEventListener(TimerEvent::TIMER, closure([](const DynArgs& a) {
            timerHandler(a.empty() ? nullptr : a[0].as<Event>());
            return Dynamic();
        }));
    }
    // The timer is kept and restarted, having been stopped when the last animation left.
    if (!timer->get_running()) timer->start();
}

void Animation::removeAnimation(Animation* animation) {
    if (!animation) throwFault(Fault::NullObjectReference);
    Hold keep;
    animation->leaveClock(keep);
}

void Animation::resetPlayback(Hold& keep) {
    playedTimes = 0;
    _isPlaying = false;
    startTime = 0;
    _started = false;
    // _isReverse and currentValue are left as they are; play clears the direction itself.
    leaveClock(keep);
}

void Animation::leaveClock(Hold& keep) {
    int slot = _activeSlot;
    if (slot >= 0) {
        // Cleared first, so a second call finds nothing to remove.
        _activeSlot = -1;
        for (int k = 0; k < 5; ++k) keep.objects[k] = std::move(_hold.objects[k]);
        // Moved out so that the reference is dropped only at the end of this block, when slot,
        // counts and cursor agree again.
        Dynamic entry = std::move(_ajc_activeAnimations->items[size_t(slot)]);
        _ajc_activeAnimations->items[size_t(slot)] = Dynamic();
        --s_live;
        ++s_holes;
        // The index counts live entries, so it drops by one when the stepped entry or an earlier
        // one leaves, while the cursor stays put. If the first entry removes itself, the index
        // goes to -1 and the loop brings it back to 0.
        if (s_inTick) {
            // A step in progress continues with the entry that now follows.
            if (slot <= s_cursor) --_ajc_currentIntervalIndex;
        } else if (s_holes > 32 && s_holes > s_live) {
            // 33 holes beside 32 live entries are squeezed out here; beside 40 they wait.
            compactActive();
        }
    }
    if (s_live == 0 && timer && timer->get_running()) timer->stop();
}

int Animation::get_currentIntervalIndex() {
    if (_ajc_currentIntervalIndex == INT_MIN) _ajc_currentIntervalIndex = -1;
    return _ajc_currentIntervalIndex;
}

int Animation::set_currentIntervalIndex(int value) {
    _ajc_currentIntervalIndex = value;
    if (s_inTick) {
        // Moving the tick by hand: find the storage position of that index.
        if (s_holes > 0) compactActive();
        // The loop advances after the current step, so the next entry stepped is the one at value
        // + 1.
        s_cursor = value;
    }
    return value;
}

void Animation::timerHandler(Event* event) {
    set_currentTime(clockTime());
    _ajc_currentIntervalIndex = 0;
    s_cursor = 0;
    s_inTick = true;
    Dynamic firstError;
    bool errorPending = false;
    for (;;) {
        // Read afresh each round, because a callback may have replaced the list or made its
        // storage grow.
        VectorObject* list = _ajc_activeAnimations.get();
        if (!list || s_cursor < 0) break;
        const std::vector<Dynamic>& items = list->items;
        while (size_t(s_cursor) < items.size() && !animationIn(items[size_t(s_cursor)])) ++s_cursor;
        if (size_t(s_cursor) >= items.size()) break;
        // Keeps the animation alive if its own callback removes it.
        Ref<Animation> a(animationIn(items[size_t(s_cursor)]));
        try {
            a->doInterval();
        } catch (const DynamicException& ex) {
            // One failing callback must not stall every other animation.
            if (Stage* stage = KivGlobals::get_stage()) {
                stage->reportUncaught(ex.value());
            } else if (!errorPending) {
                // Kept until the walk and the clean-up are done; later errors are only traced.
                firstError = ex.value();
                errorPending = true;
            } else {
                trace("ui/effects/animation/Animation", __LINE__, "[Error] " + ex.value().toString());
            }
        }
        ++_ajc_currentIntervalIndex;
        ++s_cursor;
    }
    _ajc_currentIntervalIndex = -1;
    s_cursor = -1;
    // Cleared before compacting, which would otherwise move the cursor again.
    s_inTick = false;
    if (s_holes > 0) compactActive();
    // Needed for a list emptied through set_activeAnimations, which does not stop the timer
    // itself.
    if (s_live == 0 && timer && timer->get_running()) timer->stop();
    if (KivGlobals::useUpdateAfterEvent) {
        if (auto* te = dynamic_cast<TimerEvent*>(event)) te->updateAfterEvent();
    }
    // Without a framework stage the frame that fired the timer reports it.
    if (errorPending) throwValue(firstError);
}

RT_REGISTER_CLASS(Animation, "org.zavevuzo.kivUI.effects.animation.Animation", Object) {
    using A = Animation;
    b.ctor<Ref<Function>>({Dynamic()});
    // Both names go through the setter, so _easerImpl stays in step with the object.
    b.property("_easer", &A::get_easer, &A::set_easer);
    RT_ACCESSORS(easer);
    RT_PROP_READONLY(isPlaying);
    RT_PROP(duration);
    RT_PROP(startDelay);
    RT_PROP(repeatBehavior);
    RT_PROP(repeatCount);
    RT_PROP(repeatDelay);
    RT_PROP(motionPaths);
    b.readOnly("_currentValue", &A::get_currentValue);
    RT_GETTER(currentValue);
    RT_FIELD(startFunction);
    RT_FIELD(endFunction);
    RT_FIELD(updateFunction);
    RT_FIELD(repeatFunction);
    RT_FIELD(stopFunction);
    RT_METHOD(play);
    RT_PROP_READONLY(isReverse);
    RT_METHOD(reverse);
    RT_METHOD(seek);
    RT_METHOD(start);
    RT_METHOD(end);
    RT_METHOD(stop);
    RT_METHOD(stopAnimation);
    RT_FIELD(pauseTime);
    RT_PROP_READONLY(isPaused);
    RT_METHOD(pause);
    RT_METHOD(resume);
    RT_FIELD(startTime);
    RT_PROP_READONLY(started);
    RT_FIELD(playedTimes);
    RT_METHOD(doInterval);
    RT_METHOD(caculateCurrentValue);

    b.staticField("_ajc_defaultEaser", &A::_ajc_defaultEaser);
    b.staticMethod("get_defaultEaser", &A::get_defaultEaser);
    b.staticMethod("set_defaultEaser", &A::set_defaultEaser);
    b.staticProperty("defaultEaser", &A::get_defaultEaser, &A::set_defaultEaser);
    b.staticField("_ajc_currentTime", &A::_ajc_currentTime);
    b.staticMethod("get_currentTime", &A::get_currentTime);
    b.staticMethod("set_currentTime", &A::set_currentTime);
    b.staticProperty("currentTime", &A::get_currentTime, &A::set_currentTime);
    b.staticField("_ajc_TIMER_RESOLUTION", &A::_ajc_TIMER_RESOLUTION);
    b.staticMethod("get_TIMER_RESOLUTION", &A::get_TIMER_RESOLUTION);
    b.staticProperty("TIMER_RESOLUTION", &A::get_TIMER_RESOLUTION, nullptr);
    b.staticField("timer", &A::timer);
    // Bound to the accessors, not to the raw field, so that slots and counts follow a replaced
    // list.
    b.staticProperty("_ajc_activeAnimations", &A::get_activeAnimations, &A::set_activeAnimations);
    b.staticMethod("get_activeAnimations", &A::get_activeAnimations);
    b.staticMethod("set_activeAnimations", &A::set_activeAnimations);
    b.staticProperty("activeAnimations", &A::get_activeAnimations, &A::set_activeAnimations);
    b.staticMethod("addAnimation", &A::addAnimation);
    b.staticMethod("removeAnimation", &A::removeAnimation);
    b.staticField("_ajc_currentIntervalIndex", &A::_ajc_currentIntervalIndex);
    b.staticMethod("get_currentIntervalIndex", &A::get_currentIntervalIndex);
    b.staticMethod("set_currentIntervalIndex", &A::set_currentIntervalIndex);
    b.staticProperty("currentIntervalIndex", &A::get_currentIntervalIndex, &A::set_currentIntervalIndex);
    b.staticMethod("timerHandler", &A::timerHandler);
}
