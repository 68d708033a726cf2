#pragma once
// What every effect offers: its targets, its play state and the operations that drive it.
#include "runtime/Containers.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_EFFECT_MEMBERS(X)                                      \
    X(Dynamic, set_target, (const Dynamic& value))                \
    X(Dynamic, get_target, ())                                    \
    X(Ref<Array>, set_targets, (const Ref<Array>& value))         \
    X(Ref<Array>, get_targets, ())                                \
    X(bool, get_started, ())                                      \
    X(bool, get_isReverse, ())                                    \
    X(bool, get_isPlaying, ())                                    \
    X(bool, get_isPaused, ())                                     \
    X(double, set_duration, (double value))                       \
    X(double, get_duration, ())                                   \
    /* Replaces the targets when given, then plays from the start. */ \
    X(void, play, (const Ref<Array>& targets = nullptr))          \
    X(void, reverse, ())                                          \
    X(void, end, ())                                              \
    X(void, stop, ())                                             \
    X(void, pause, ())                                            \
    X(void, resume, ())                                           \
    X(void, reset, ())

class IEffect {
    RT_INTERFACE_MEMBERS(UI_EFFECT_MEMBERS)
    virtual ~IEffect() = default;
};
