#pragma once
// The one queue of deferred calls. A call without delay runs at the next "render" (after
// the layout manager's) or "enterFrame", whichever comes first; a call with a delay of n
// runs at the n-th "enterFrame". Never on the display list: a shape hears "enterFrame"
// anyway.
#include "kit/display/Shape.h"
#include "ui/core/MethodQueueElement.h"

class DelayCall : public Shape {
    RT_CLASS(DelayCall)
public:
    static Ref<DelayCall> _instance;
    static DelayCall* getInstance();

    // Oldest first.
    std::vector<Ref<MethodQueueElement>> methodQueue;
    bool listenForEnterFrame = false;
    bool listenForRender = false;

    void callLater(const Ref<Function>& method, const Ref<Array>& args, int delayFrames = 0);
    void onCallBack(Event* event);
    void doCallBackFunction(Event* event);

    Ref<VectorObject> get_methodQueue() const;
};
