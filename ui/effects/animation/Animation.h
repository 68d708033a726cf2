#pragma once
// A timed change of named values. Every play step turns the elapsed time into a fraction
// of the duration, eases it, writes each motion path's value into currentValue and calls
// the update callback. All running animations are stepped by one shared kit timer, which
// runs only while one of them is active.
//
// Callbacks are plain fields called with the animation as their only argument. While an
// animation is active it keeps the objects of its bound callbacks alive, so an effect that
// nobody else holds still finishes and reports its end.
#include <climits>
#include <cmath>
#include "runtime/Containers.h"

class Event;
class IEaser;
class MotionPath;
class Timer;

class Animation : public Object {
    RT_CLASS(Animation)
public:
    explicit Animation(const Ref<Function>& updateFunction = nullptr);
    ~Animation() override;

    // ---- Settings ----
    // An IEaser object; null means no easing.
    const Ref<Object>& get_easer() const { return _easer; }
    Ref<Object> set_easer(const Ref<Object>& value);
    bool get_isPlaying() const { return _isPlaying; }
    double get_duration() const { return _duration; }
    double set_duration(double value) { return _duration = value; }
    double get_startDelay() const { return _startDelay; }
    double set_startDelay(double value) { return _startDelay = value; }
    const String& get_repeatBehavior() const { return _repeatBehavior; }
    String set_repeatBehavior(const String& value) { return _repeatBehavior = value; }
    // 0: unlimited.
    int get_repeatCount() const { return _repeatCount; }
    int set_repeatCount(int value) { return _repeatCount = value; }
    double get_repeatDelay() const { return _repeatDelay; }
    double set_repeatDelay(double value) { return _repeatDelay = value; }
    // A vector of MotionPath; made empty on first read.
    const Ref<VectorObject>& get_motionPaths();
    Ref<VectorObject> set_motionPaths(const Ref<VectorObject>& value) { return _motionPaths = value; }
    // One field per motion path; a new object at every start.
    const Ref<DynamicObject>& get_currentValue() const { return _currentValue; }

    // ---- Callbacks ----
    Ref<Function> startFunction;
    Ref<Function> endFunction;
    Ref<Function> updateFunction;
    Ref<Function> repeatFunction;
    Ref<Function> stopFunction;

    // ---- Control ----
    void play();
    bool get_isReverse() const { return _isReverse; }
    void reverse();
    void seek(double time);
    // Begins a play keeping isReverse and the place in activeAnimations.
    void start();
    void end();
    void stop();
    void stopAnimation();
    double pauseTime = 0;
    bool get_isPaused() const { return _isPaused; }
    void pause();
    void resume();
    double startTime = 0;
    bool get_started() const { return _started; }
    int playedTimes = 0;
    // One step; true when it ended the play.
    bool doInterval();
    void caculateCurrentValue(double fraction);

    // ---- The shared clock ----
    static Ref<Object> _ajc_defaultEaser;
    static Ref<Object> get_defaultEaser();
    static Ref<Object> set_defaultEaser(const Ref<Object>& value);
    static double _ajc_currentTime;
    static double get_currentTime();
    static double set_currentTime(double value);
    static double _ajc_TIMER_RESOLUTION;
    static double get_TIMER_RESOLUTION();
    static Ref<Timer> timer;
    // Active animations in the order they were added.
    static Ref<VectorObject> _ajc_activeAnimations;
    static Ref<VectorObject> get_activeAnimations();
    static Ref<VectorObject> set_activeAnimations(const Ref<VectorObject>& value);
    static void addAnimation(Animation* animation);
    static void removeAnimation(Animation* animation);
    // Index of the animation being stepped; -1 outside a tick.
    static int _ajc_currentIntervalIndex;
    static int get_currentIntervalIndex();
    static int set_currentIntervalIndex(int value);
    static void timerHandler(Event* event);

    // Number of active animations, without building the vector view.
    static int activeCount();

private:
    // Objects of the bound callbacks, held while the animation is active.
    struct Hold {
        Ref<Object> objects[5];
    };
    static double clockTime();
    void call(const Ref<Function>& callback);
    // removeAnimation of this animation, handing the held objects to the caller so that
    // they outlive the callbacks that follow.
    void leaveClock(Hold& keep);
    // Back to not started, off the clock.
    void resetPlayback(Hold& keep);
    void holdCallbackObjects();
    static void compactActive();

    Ref<Object> _easer;
    bool _isPlaying = false;
    double _duration = 500;
    double _startDelay = 0;
    String _repeatBehavior = "loop";
    int _repeatCount = 1;
    double _repeatDelay = 0;
    Ref<VectorObject> _motionPaths;
    Ref<DynamicObject> _currentValue;
    bool _isReverse = false;
    bool _isPaused = false;
    bool _started = false;
    IEaser* _easerImpl = nullptr;
    // Position in the active list's storage; -1 when not active.
    int _activeSlot = -1;
    Hold _hold;
};
