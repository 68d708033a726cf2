/*
 * Keeps one list of raw object pointers per broadcast type; a type's position in kTypes selects
 * its list. Changes for an unknown type are ignored, and its count is zero. A dispatch round works
 * from a snapshot of retained references, so listeners can come and go meanwhile.
 */
#include "kit/events/BroadcastList.h"
#include <algorithm>
#include <array>
#include "kit/display/DisplayObject.h"

namespace {
const std::array<const char*, 5> kTypes = {"enterFrame", "exitFrame", "render", "activate", "deactivate"};
std::array<std::vector<DisplayObject*>, 5>& lists() {
    // Never destroyed: objects that die during exit still unregister.
    static auto* l = new std::array<std::vector<DisplayObject*>, 5>;
    return *l;
}
int indexOf(const String& type) {
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (type == kTypes[i]) return int(i);
    return -1;
}
}  // namespace

bool BroadcastList::isBroadcastType(const String& type) { return indexOf(type) >= 0; }

void BroadcastList::add(const String& type, DisplayObject* o) {
    int i = indexOf(type);
    if (i < 0) return;
    auto& l = lists()[size_t(i)];
    // Refusing duplicates keeps the order of first registration and lets both removers stop after
    // one erase.
    if (std::find(l.begin(), l.end(), o) == l.end()) l.push_back(o);
}

void BroadcastList::remove(const String& type, DisplayObject* o) {
    int i = indexOf(type);
    if (i < 0) return;
    auto& l = lists()[size_t(i)];
    auto it = std::find(l.begin(), l.end(), o);
    if (it != l.end()) l.erase(it);
}

void BroadcastList::removeAll(DisplayObject* o) {
    for (auto& l : lists()) {
        auto it = std::find(l.begin(), l.end(), o);
        if (it != l.end()) l.erase(it);
    }
}

void BroadcastList::snapshot(const String& type, std::vector<Ref<DisplayObject>>& out) {
    // Emptied before the lookup, so an unknown type leaves no listeners from the previous round.
    out.clear();
    int i = indexOf(type);
    if (i < 0) return;
    for (DisplayObject* o : lists()[size_t(i)]) {
        // An object whose last owner is letting go right now is skipped.
        if (o->tryRetain()) {
            // The new reference takes its own count before release gives back the one from
            // tryRetain.
            out.emplace_back(o);
            o->release();
        }
    }
}

void BroadcastList::clear() {
    for (auto& l : lists()) l.clear();
}

size_t BroadcastList::count(const String& type) {
    int i = indexOf(type);
    return i < 0 ? 0 : lists()[size_t(i)].size();
}
