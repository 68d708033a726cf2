#pragma once
// One deferred call: what to call, with which arguments, after how many frames.
#include "runtime/Containers.h"
#include "runtime/Function.h"

class MethodQueueElement : public Object {
    RT_CLASS(MethodQueueElement)
public:
    MethodQueueElement(Ref<Function> method, Ref<Array> args, int delayFrames = 0, bool onRender = true)
        : method(std::move(method)), args(std::move(args)), delayFrames(delayFrames), onRender(onRender) {}

    Ref<Function> method;
    // Null calls the method with no arguments.
    Ref<Array> args;
    // "enterFrame" events still to wait.
    int delayFrames;
    // May also run on "render"; its count is then never decremented.
    bool onRender;
};
