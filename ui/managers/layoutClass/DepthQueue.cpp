/*
 * Queues clients in one bin per nest level and hands them out from the shallowest or deepest
 * level, or from within one client's display subtree. insert files a client and widens minDepth
 * and maxDepth; shift, pop and the two child searches use those bounds to limit their walk, step
 * over empty bins and take the client out through remove. The bounds may be wider than what is
 * queued but not narrower, and minDepth above maxDepth means empty.
 */
#include "ui/managers/layoutClass/DepthQueue.h"
#include "kit/display/DisplayObjectContainer.h"
#include "runtime/ClassBuilder.h"
#include "ui/managers/ILayoutManagerClient.h"

int DepthQueue::levelOf(Object* client) {
    auto* c = dynamic_cast<ILayoutManagerClient*>(client);
    return c ? c->get_nestLevel() : 0;
}

DepthBin* DepthQueue::binAt(int level) const {
    return (level >= 0 && size_t(level) < depthBins.size()) ? depthBins[size_t(level)].get() : nullptr;
}

void DepthQueue::insert(Object* client) {
    if (!client) return;
    int depth = levelOf(client);
    // An empty queue takes both bounds from the client: a first client at level 5 gives 5 and 5,
    // not 0 and 5.
    if (maxDepth < minDepth) {
        minDepth = maxDepth = depth;
    } else {
        if (depth < minDepth) minDepth = depth;
        if (depth > maxDepth) maxDepth = depth;
    }
    if (depth < 0) return;  // a negative level cannot index a bin
    DepthBin* bin = binAt(depth);
    if (bin && bin->has(client)) return;
    if (!bin) {
        // Growing leaves null slots below the new level: a first client at level 4 makes five
        // slots, four of them null.
        if (depthBins.size() <= size_t(depth)) depthBins.resize(size_t(depth) + 1);
        depthBins[size_t(depth)] = make<DepthBin>();
        bin = depthBins[size_t(depth)].get();
    }
    bin->add(client);
}

static bool emptyBin(DepthBin* b) { return !b || b->length == 0; }

Ref<Object> DepthQueue::shift() {
    if (maxDepth < minDepth) return nullptr;
    DepthBin* bin = binAt(minDepth);
    while (emptyBin(bin)) {
        ++minDepth;
        if (minDepth > maxDepth) return nullptr;
        bin = binAt(minDepth);
    }
    Ref<Object> client(bin->first());
    // Names the bin's level outright, as the client's own nest level may have changed since it was
    // queued.
    remove(client.get(), minDepth);
    // Tightening now lets isEmpty turn true with the last client: with one client each at levels 2
    // and 5, the first shift moves minDepth to 5 and the second to 6, past maxDepth.
    while (emptyBin(binAt(minDepth))) {
        ++minDepth;
        if (minDepth > maxDepth) break;
    }
    return client;
}

Ref<Object> DepthQueue::pop() {
    if (maxDepth < minDepth) return nullptr;
    DepthBin* bin = binAt(maxDepth);
    while (emptyBin(bin)) {
        --maxDepth;
        if (maxDepth < minDepth) return nullptr;
        bin = binAt(maxDepth);
    }
    Ref<Object> client(bin->first());
    remove(client.get(), maxDepth);
    while (emptyBin(binAt(maxDepth))) {
        --maxDepth;
        if (maxDepth < minDepth) break;
    }
    return client;
}

Ref<Object> DepthQueue::remove(Object* client, int level) {
    if (!client) return nullptr;
    // Only this one bin is searched, so the level must be the one the client was queued under.
    int l = level >= 0 ? level : levelOf(client);
    DepthBin* bin = binAt(l);
    if (!bin || !bin->has(client)) return nullptr;
    // The bin may hold the last reference, so this one keeps the client alive through erase and
    // for the caller.
    Ref<Object> keep(client);
    bin->erase(client);
    return keep;
}

Object* DepthQueue::firstDescendant(DepthBin* bin, Object* target) {
    auto* container = dynamic_cast<DisplayObjectContainer*>(target);
    if (!container) return nullptr;
    for (const Ref<Object>& c : bin->clients()) {
        auto* d = dynamic_cast<DisplayObject*>(c.get());
        if (d && container->contains(d)) return c.get();
    }
    return nullptr;
}

Ref<Object> DepthQueue::removeLargestChild(Object* client) {
    if (!client) return nullptr;
    int own = levelOf(client);
    int level = maxDepth;
    if (level < own) return nullptr;
    while (level >= own) {
        DepthBin* bin = binAt(level);
        if (emptyBin(bin)) {
            if (level == maxDepth) --maxDepth;
            --level;
            if (level < own) return nullptr;
            continue;
        }
        // At the client's own level only the client itself counts; its descendants are looked for
        // in deeper bins.
        if (level == own) {
            if (bin->has(client)) return remove(client, level);
        } else if (Object* found = firstDescendant(bin, client)) {
            return remove(found, level);
        }
        --level;
    }
    return nullptr;
}

Ref<Object> DepthQueue::removeSmallestChild(Object* client) {
    if (!client) return nullptr;
    // Walks from the client's own level towards maxDepth, so a queued client comes out before its
    // descendants.
    int own = levelOf(client);
    int level = own;
    if (maxDepth < level) return nullptr;
    for (;;) {
        DepthBin* bin = binAt(level);
        if (emptyBin(bin)) {
            if (level == minDepth) ++minDepth;
            ++level;
            if (level > maxDepth) return nullptr;
            continue;
        }
        if (level == own) {
            if (bin->has(client)) return remove(client, level);
        } else if (Object* found = firstDescendant(bin, client)) {
            return remove(found, level);
        }
        ++level;
        if (level > maxDepth) return nullptr;
    }
}

void DepthQueue::removeAll() {
    depthBins.clear();
    minDepth = 0;
    maxDepth = -1;
}

Ref<Array> DepthQueue::get_depthBins() const {
    auto a = make<Array>();
    for (const Ref<DepthBin>& b : depthBins) a->push(Dynamic(b));
    return a;
}

RT_REGISTER_CLASS(DepthQueue, "org.zavevuzo.kivUI.managers.layoutClass.DepthQueue", Object) {
    RT_GETTER(depthBins);
    RT_FIELD(minDepth);
    RT_FIELD(maxDepth);
    RT_METHOD(insert);
    RT_METHOD(pop);
    RT_METHOD(shift);
    RT_METHOD(removeLargestChild);
    RT_METHOD(removeSmallestChild);
    RT_METHOD(remove, {Dynamic(-1)});
    RT_METHOD(removeAll);
    RT_METHOD(isEmpty);
}
