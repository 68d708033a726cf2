/*
 * Offers one set of operations over the three map kinds by trying the value as int, string and
 * object keyed in turn, and converting the key to the kind that fits. The caller's own map is read
 * and changed, never a copy. A value that is no map is tolerated by the lookups and edits but
 * faults when its keys or values are listed.
 */
#include "compat/avatar/DicOperation.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

// The functions below test for these same three kinds, so a further kind must be added to each of
// them.
bool DicOperation::isMap(const Dynamic& v) {
    return v.as<IntMap>() || v.as<StringMap>() || v.as<ObjectMap>();
}

// The key is converted to the map's key type first, so in a string-keyed map the number 7 and the
// text "7" find the same entry.
bool DicOperation::mapHas(const Dynamic& map, const Dynamic& key) {
    if (auto* m = map.as<IntMap>()) return m->map.has(key.toInt());
    if (auto* m = map.as<StringMap>()) return m->map.has(key.toString());
    if (auto* m = map.as<ObjectMap>()) return m->map.has(Ref<Object>(key.asObject()));
    return false;
}

// Null may also be a stored value, so use mapHas to tell the cases apart.
Dynamic DicOperation::mapGet(const Dynamic& map, const Dynamic& key) {
    if (auto* m = map.as<IntMap>()) return m->map.get(key.toInt());
    if (auto* m = map.as<StringMap>()) return m->map.get(key.toString());
    if (auto* m = map.as<ObjectMap>()) return m->map.get(Ref<Object>(key.asObject()));
    return Dynamic();
}

// Does nothing when the value is not a map; a caller that must not lose the write checks isMap
// first.
void DicOperation::mapSet(const Dynamic& map, const Dynamic& key, const Dynamic& value) {
    if (auto* m = map.as<IntMap>()) m->map.set(key.toInt(), value);
    else if (auto* m = map.as<StringMap>()) m->map.set(key.toString(), value);
    else if (auto* m = map.as<ObjectMap>()) m->map.set(Ref<Object>(key.asObject()), value);
}

bool DicOperation::mapRemove(const Dynamic& map, const Dynamic& key) {
    if (auto* m = map.as<IntMap>()) return m->map.remove(key.toInt());
    if (auto* m = map.as<StringMap>()) return m->map.remove(key.toString());
    if (auto* m = map.as<ObjectMap>()) return m->map.remove(Ref<Object>(key.asObject()));
    return false;
}

// Narrower than isMap: string and object keyed maps give null here.
Dynamic DicOperation::castToDictionary(const Dynamic& value) { return value.as<IntMap>() ? value : Dynamic(); }

// The array is a snapshot, so later changes to the map do not reach it.
Ref<Array> DicOperation::keysOfDic(const Dynamic& map) {
    auto r = make<Array>();
    if (auto* m = map.as<IntMap>()) m->map.forEach([&](int k, const Dynamic&) { r->push(Dynamic(k)); });
    else if (auto* m = map.as<StringMap>()) m->map.forEach([&](const String& k, const Dynamic&) { r->push(Dynamic(k)); });
    else if (auto* m = map.as<ObjectMap>()) m->map.forEach([&](const Ref<Object>& k, const Dynamic&) { r->push(Dynamic(k)); });
    else throwFault(Fault::NullObjectReference);
    return r;
}

// Visits entries as keysOfDic does, so while the map is unchanged, item i here belongs to key i
// there.
Ref<Array> DicOperation::valuesOfDic(const Dynamic& map) {
    auto r = make<Array>();
    if (auto* m = map.as<IntMap>()) m->map.forEach([&](int, const Dynamic& v) { r->push(v); });
    else if (auto* m = map.as<StringMap>()) m->map.forEach([&](const String&, const Dynamic& v) { r->push(v); });
    else if (auto* m = map.as<ObjectMap>()) m->map.forEach([&](const Ref<Object>&, const Dynamic& v) { r->push(v); });
    else throwFault(Fault::NullObjectReference);
    return r;
}

RT_REGISTER_CLASS(DicOperation, "avatar.DicOperation", Object) {
    b.noFactory();
    b.staticMethod("castToDictionary", &DicOperation::castToDictionary);
    b.staticMethod("keysOfDic", &DicOperation::keysOfDic);
    b.staticMethod("valuesOfDic", &DicOperation::valuesOfDic);
}
