#pragma once
// The open nodes of a tree collection: the collection's own array, in the order the nodes
// were opened, with a count per identity key so that "is it open" is one hash lookup (the
// tree asks it for every row it shows). Items without a key are found by strict equality.
#include <unordered_map>
#include "runtime/Containers.h"
#include "ui/collections/TreeRowList.h"

class TreeOpenNodes {
public:
    explicit TreeOpenNodes(TreeRowList::KeyFn key);

    // The live array (its keys are recounted when it was edited from outside).
    Ref<Array> array();
    // A shallow copy.
    Ref<Array> copy();
    // A shallow copy of value becomes the open nodes (null: none).
    void assignCopy(const Ref<Array>& value);
    // Takes value itself as the array (null: a new empty one).
    void assign(const Ref<Array>& value);

    bool has(const Dynamic& item);
    bool hasKey(const void* key);
    // First position of item, by key or else by strict equality; -1 when absent.
    int indexOf(const Dynamic& item);
    void add(const Dynamic& item);
    void removeAt(int index);

private:
    void sync();
    TreeRowList::KeyFn _key;
    Ref<Array> _items;
    std::unordered_map<const void*, int> _counts;
    size_t _counted = 0;  // length of _items when _counts was made
};
