#pragma once
// How the cycles after the first run: all forward, or alternating direction.
#include "runtime/Object.h"

class RepeatBehavior : public Object {
    RT_CLASS(RepeatBehavior)
public:
    static const String LOOP;
    static const String REVERSE;
};
