#pragma once
// What every item renderer offers its data group: the item, its index, the text to show
// and a selected state. The data group writes itemIndex, label and data; selection is the
// list's.
#include "runtime/ClassInfo.h"
#include "runtime/DynConv.h"
#include "ui/core/ILayoutElement.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_ITEM_RENDERER_MEMBERS(X)                   \
    X(bool, set_selected, (bool value))               \
    X(bool, get_selected, ())                         \
    X(String, set_label, (const String& value))       \
    X(String, get_label, ())                          \
    X(int, set_itemIndex, (int value))                \
    X(int, get_itemIndex, ())                         \
    X(Dynamic, set_data, (const Dynamic& value))      \
    X(Dynamic, get_data, ())

class IItemRenderer : public virtual ILayoutElement {
    RT_INTERFACE_MEMBERS(UI_ITEM_RENDERER_MEMBERS)
};

template <>
struct DynConv<IItemRenderer*, void> {
    static Dynamic to(IItemRenderer* v) { return Dynamic(dynamic_cast<Object*>(v)); }
    static IItemRenderer* from(const Dynamic& d) {
        if (d.isNull()) return nullptr;
        auto* p = d.as<IItemRenderer>();
        if (!p) throwFault("Invalid Cast");
        return p;
    }
    static bool fits(const Dynamic& d) { return d.as<IItemRenderer>() != nullptr; }
};
