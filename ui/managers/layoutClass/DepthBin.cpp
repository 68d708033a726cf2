/*
 * Keeps clients in a dense array plus a map from client to array slot, so lookup, insertion and
 * removal need no scan.
 */
#include "ui/managers/layoutClass/DepthBin.h"
#include "runtime/ClassBuilder.h"

void DepthBin::add(Object* client) {
    _index.emplace(client, _clients.size());
    _clients.emplace_back(client);
    ++length;
}

bool DepthBin::erase(Object* client) {
    auto it = _index.find(client);
    if (it == _index.end()) return false;
    size_t i = it->second;
    _index.erase(it);
    // The last client fills the freed slot: erasing A from A, B, C leaves C, B, with C's slot
    // rewritten to 0.
    if (i + 1 != _clients.size()) {
        _clients[i] = std::move(_clients.back());
        _index[_clients[i].get()] = i;
    }
    _clients.pop_back();
    --length;
    return true;
}

Ref<ObjectMap> DepthBin::get_items() const {
    auto m = make<ObjectMap>();
    for (const Ref<Object>& c : _clients) m->map.set(c, Dynamic(true));
    return m;
}

RT_REGISTER_CLASS(DepthBin, "org.zavevuzo.kivUI.managers.layoutClass.DepthBin", Object) {
    RT_FIELD(length);
    RT_GETTER(items);
}
