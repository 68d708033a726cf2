#pragma once
// A collection whose rows are the visible nodes of a tree: each row knows its depth, whether
// it has children and whether it is open. Extends the collection protocol.
#include "ui/collections/ICollection.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_TREE_COLLECTION_MEMBERS(X)                  \
    X(bool, hasChildren, (const Dynamic& item))        \
    X(bool, isItemOpen, (const Dynamic& item))         \
    X(void, expandItem, (const Dynamic& item, bool open = true)) \
    /* The top rows have depth 0. */                   \
    X(int, getDepth, (const Dynamic& item))

class ITreeCollection : public virtual ICollection {
    RT_INTERFACE_MEMBERS(UI_TREE_COLLECTION_MEMBERS)
};
