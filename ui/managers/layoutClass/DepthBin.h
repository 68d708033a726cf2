#pragma once
// The queued clients of one nest level, each held once. Which client comes first is not
// fixed; removal is constant time.
#include <unordered_map>
#include <vector>
#include "runtime/Containers.h"

class DepthBin : public Object {
    RT_CLASS(DepthBin)
public:
    // Number of clients in the bin.
    int length = 0;

    bool has(Object* client) const { return _index.count(client) != 0; }
    // Adds a client that is not in the bin yet.
    void add(Object* client);
    // False when the client was not in the bin.
    bool erase(Object* client);
    // The client enumerated first, or null.
    Object* first() const { return _clients.empty() ? nullptr : _clients.front().get(); }
    const std::vector<Ref<Object>>& clients() const { return _clients; }
    // The clients as an identity map to true (reflection).
    Ref<ObjectMap> get_items() const;

private:
    std::vector<Ref<Object>> _clients;
    std::unordered_map<Object*, size_t> _index;
};
