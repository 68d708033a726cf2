#pragma once
// A map from string keys to object values in which each value is stored as a key of a
// shared identity dictionary (a group) whose entry holds the string key. A group takes
// `groupSize` new keys before the next one is started, and a value that a group already
// holds under another key goes into a new group.
#include "kit/utils/Dictionary.h"
#include "runtime/Containers.h"

class SharedMap : public Object {
    RT_CLASS(SharedMap)
public:
    // A size below 1 counts as 1.
    explicit SharedMap(int groupSize = 200);

    // Key -> the group that holds its value.
    Ref<StringMap> keyDic;
    // The group new keys go into.
    Ref<Dictionary> lastValueDic;
    // The value stored under key, or null; a key whose value left its group is dropped.
    Dynamic getValueByKey(const String& key);
    int groupSize;
    // Keys ever added without a group; never decreases.
    int totalKeys = 0;

    void set(const String& key, const Dynamic& value);
    Dynamic get(const String& key) { return getValueByKey(key); }
    bool has(const String& key);
    // True when a value was stored under key and is removed.
    bool remove(const String& key);
    // The keys that still have a value, group by group.
    Ref<VectorObject> get_keys();
    Ref<Array> get_values();
    // Drops every key that no longer has a value.
    void refresh();

private:
    Ref<Dictionary> newGroup();
    // Each group once, in the order of the keys that lead to it.
    std::vector<Dictionary*> groups();
};
