#pragma once
// Static front of the deferred-call queue.
#include "ui/core/DelayCall.h"

class CallLater : public Object {
    RT_CLASS(CallLater)
public:
    static void callLater(const Ref<Function>& method, const Ref<Array>& args = nullptr, int delayFrames = 0);
};
