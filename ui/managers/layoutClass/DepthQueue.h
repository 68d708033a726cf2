#pragma once
// Priority queue of layout clients keyed by nest level: one bin per level, bounds widened
// on insertion and tightened lazily on removal.
#include "ui/managers/layoutClass/DepthBin.h"

class DepthQueue : public Object {
    RT_CLASS(DepthQueue)
public:
    // Indexed by nest level; a slot never filled is null.
    std::vector<Ref<DepthBin>> depthBins;
    int minDepth = 0;
    int maxDepth = -1;

    void insert(Object* client);
    // A client of the deepest non-empty level, or null.
    Ref<Object> pop();
    // A client of the shallowest non-empty level, or null.
    Ref<Object> shift();
    // The deepest (shallowest) queued member of the client's display subtree, the client
    // included, removed; or null.
    Ref<Object> removeLargestChild(Object* client);
    Ref<Object> removeSmallestChild(Object* client);
    // A negative level means the client's current nest level.
    Ref<Object> remove(Object* client, int level = -1);
    void removeAll();
    bool isEmpty() const { return maxDepth < minDepth; }

    // The nest level a client reports (0 for an object that is no layout client).
    static int levelOf(Object* client);
    Ref<Array> get_depthBins() const;

private:
    DepthBin* binAt(int level) const;
    // The first client of the bin that lies in the target's display subtree, or null.
    static Object* firstDescendant(DepthBin* bin, Object* target);
};
