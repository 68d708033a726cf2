#pragma once
// What every effect offers: its targets, its play state and the operations that drive it.
#include "runtime/Containers.h"

class IEffect {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IEffect() = default;
    virtual Dynamic set_target(const Dynamic& value) = 0;
    virtual Dynamic get_target() = 0;
    virtual Ref<Array> set_targets(const Ref<Array>& value) = 0;
    virtual Ref<Array> get_targets() = 0;
    virtual bool get_started() = 0;
    virtual bool get_isReverse() = 0;
    virtual bool get_isPlaying() = 0;
    virtual bool get_isPaused() = 0;
    virtual double set_duration(double value) = 0;
    virtual double get_duration() = 0;
    // Replaces the targets when given, then plays from the start.
    virtual void play(const Ref<Array>& targets = nullptr) = 0;
    virtual void reverse() = 0;
    virtual void end() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void reset() = 0;
};
