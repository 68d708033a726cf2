#pragma once
// What a tree row renderer shows beyond a list row: the node's open state, its icon, whether
// it has children (the disclosure toggle) and its depth (the indentation).
#include "ui/components/IItemRenderer.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_TREE_ITEM_RENDERER_MEMBERS(X)                   \
    X(bool, set_opened, (bool value))                      \
    X(bool, get_opened, ())                                \
    /* What the icon part takes as its skin name; null for none. */ \
    X(Dynamic, set_iconSkinName, (const Dynamic& value))   \
    X(Dynamic, get_iconSkinName, ())                       \
    X(bool, set_hasChildren, (bool value))                 \
    X(bool, get_hasChildren, ())                           \
    /* 0 for the top rows. */                              \
    X(int, set_depth, (int value))                         \
    X(int, get_depth, ())

class ITreeItemRenderer : public virtual IItemRenderer {
    RT_INTERFACE_MEMBERS(UI_TREE_ITEM_RENDERER_MEMBERS)
};
