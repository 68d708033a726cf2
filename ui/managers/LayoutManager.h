#pragma once
// Deferred validation of every component: clients queue themselves per phase, and at the
// stage's next "enterFrame" or "render" one cycle runs the properties pass (shallowest
// first), the size pass (deepest first) and the display-list pass (shallowest first).
// A cycle that leaves nothing dirty tells its clients, deepest first, that their update
// is complete.
#include <climits>
#include "kit/events/EventDispatcher.h"
#include "ui/managers/ILayoutManagerClient.h"
#include "ui/managers/layoutClass/DepthQueue.h"

class LayoutManager : public EventDispatcher {
    RT_CLASS(LayoutManager)
public:
    LayoutManager();

    // Nest level of the outermost validateClient target; INT_MAX when none runs.
    int targetLevel = INT_MAX;
    Ref<DepthQueue> updateCompleteQueue;
    Ref<DepthQueue> invalidatePropertiesQueue;
    Ref<DepthQueue> invalidateSizeQueue;
    Ref<DepthQueue> invalidateDisplayListQueue;
    void invalidateProperties(ILayoutManagerClient* client);
    void invalidateSize(ILayoutManagerClient* client);
    void invalidateDisplayList(ILayoutManagerClient* client);
    // Validates the target and its queued descendants at once.
    void validateClient(ILayoutManagerClient* target, bool skipDisplayList = false);
    // Runs scheduled cycles at once, at most 100.
    void validateNow();

    void validateProperties();
    void validateSize();
    void validateDisplayList();
    void attachListeners();
    // Takes a scheduled cycle off a stage that outlives this manager (the framework reset).
    void removeListenersFrom(Stage* stage);
    void doPhasedInstantiationCallBack(Event* event);
    void doPhasedInstantiation();

private:
    // A cycle is scheduled on the stage.
    bool listenersAttached = false;
    // A phase has queued work; the client flags, that a client at or below the level of a
    // running validateClient target was queued meanwhile.
    bool invalidatePropertiesFlag = false;
    bool invalidateClientPropertiesFlag = false;
    bool invalidateSizeFlag = false;
    bool invalidateClientSizeFlag = false;
    bool invalidateDisplayListFlag = false;

    // Enters a validated client into the update-complete queue once.
    void markValidated(Object* obj, ILayoutManagerClient* client);
    enum class Phase { Properties, Size, DisplayList };
    void validateQueued(Object* obj, Phase phase);
    // Whether a client below the target waits in the queue again (it stays queued).
    static bool stillQueued(DepthQueue& queue, Object* target, bool smallest);
    void completeClient(ILayoutManagerClient* client);
    // After an exception: flags follow the queues again and leftover work is scheduled,
    // so that one failure does not stop later cycles.
    void restoreScheduling();
};
