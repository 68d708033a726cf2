/*
 * Spreads key and value pairs over several dictionaries. keyDic leads from a key to its group, and
 * the group's entry leads from the value back to the key, so a lookup needs both to agree. When a
 * value is no longer in its group, getValueByKey and refresh drop the key. lastValueDic is the
 * group open for new keys.
 */
#include "ui/display/SharedMap.h"
#include <algorithm>
#include "runtime/ClassBuilder.h"

SharedMap::SharedMap(int groupSize) : keyDic(make<StringMap>()), groupSize(std::max(1, groupSize)) {}

Ref<Dictionary> SharedMap::newGroup() {
    lastValueDic = make<Dictionary>(true);
    return lastValueDic;
}

void SharedMap::set(const String& key, const Dynamic& value) {
    Ref<Dictionary> g = keyDic->map.get(key).asRef<Dictionary>();
    if (g) {
        // The lookup may drop the key from keyDic, but g still holds the group and the key is
        // entered again below.
        Dynamic old = getValueByKey(key);
        if (!old.isNull()) g->remove(old);
    } else {
        // With groupSize 200 a group starts at totalKeys 0, 200, 400 and so on; the start at 0
        // ensures that lastValueDic exists.
        if (totalKeys % groupSize == 0) newGroup();
        g = lastValueDic;
        ++totalKeys;
    }
    // Writing here would overwrite the entry of the other key that holds this value. The new group
    // also becomes the one for later new keys.
    if (g->exists(value)) g = newGroup();
    keyDic->map.set(key, Dynamic(g));
    g->set(value, Dynamic(key));
}

Dynamic SharedMap::getValueByKey(const String& key) {
    Ref<Dictionary> g = keyDic->map.get(key).asRef<Dictionary>();
    if (!g) return Dynamic();
    Ref<Array> values = g->keys();
    // Groups are indexed by value, so finding a key means scanning its group; larger groups make
    // lookups slower.
    for (const Dynamic& v : values->items) {
        Dynamic k = g->get(v);
        if (k.isString() && k.asString() == key) return v;
    }
    keyDic->map.remove(key);
    return Dynamic();
}

bool SharedMap::has(const String& key) { return !getValueByKey(key).isNull(); }

bool SharedMap::remove(const String& key) {
    Dynamic v = getValueByKey(key);
    if (v.isNull()) return false;
    Ref<Dictionary> g = keyDic->map.get(key).asRef<Dictionary>();
    keyDic->map.remove(key);
    g->remove(v);
    return true;
}

// The pointers are not owning: they last only while keyDic holds the groups.
std::vector<Dictionary*> SharedMap::groups() {
    std::vector<Dictionary*> seen;
    keyDic->map.forEach([&](const String&, const Dynamic& gv) {
        auto* g = gv.as<Dictionary>();
        if (g && std::find(seen.begin(), seen.end(), g) == seen.end()) seen.push_back(g);
    });
    return seen;
}

Ref<VectorObject> SharedMap::get_keys() {
    Ref<VectorObject> out = make<VectorObject>();
    for (Dictionary* g : groups()) {
        Ref<Array> keys = g->values();
        for (const Dynamic& k : keys->items) out->push(k);
    }
    return out;
}

Ref<Array> SharedMap::get_values() {
    Ref<Array> out = make<Array>();
    for (Dictionary* g : groups()) {
        Ref<Array> values = g->keys();
        // A value stored under two keys sits in two groups and is listed twice.
        for (const Dynamic& v : values->items) out->push(v);
    }
    return out;
}

void SharedMap::refresh() {
    Ref<VectorObject> live = get_keys();
    for (const String& k : keyDic->map.keys()) {
        bool found = std::any_of(live->items.begin(), live->items.end(),
                                 [&](const Dynamic& d) { return d.isString() && d.asString() == k; });
        if (!found) keyDic->map.remove(k);
    }
}

RT_REGISTER_CLASS(SharedMap, "org.zavevuzo.kivUtils.SharedMap", Object) {
    b.ctor<int>({Dynamic(200)});
    RT_FIELD(keyDic);
    RT_FIELD(lastValueDic);
    RT_METHOD(getValueByKey);
    RT_FIELD(groupSize);
    RT_FIELD(totalKeys);
    RT_METHOD(set);
    RT_METHOD(get);
    RT_METHOD(has);
    RT_METHOD(remove);
    RT_METHOD(get_keys);
    RT_METHOD(get_values);
    RT_METHOD(refresh);
    RT_GETTER(keys);
    RT_GETTER(values);
}
