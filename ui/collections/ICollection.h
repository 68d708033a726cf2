#pragma once
// A read-only indexed list that reports every change of its content as a "collectionChange"
// CollectionEvent dispatched from itself. Extends the kit's event-dispatcher interface.
#include "runtime/ClassInfo.h"
#include "runtime/DynConv.h"
#include "ui/core/InterfaceTable.h"
#include "kit/events/EventDispatcher.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_COLLECTION_MEMBERS(X)                  \
    UI_EVENT_DISPATCHER_MEMBERS(X)                \
    X(int, get_length, ())                        \
    /* Outside 0 .. length - 1 the answer is the implementation's. */ \
    X(Dynamic, getItemAt, (int index))            \
    /* -1 when the item is not in the collection. */ \
    X(int, getItemIndex, (const Dynamic& item))

class ICollection {
    RT_INTERFACE_MEMBERS(UI_COLLECTION_MEMBERS)
    virtual ~ICollection() = default;
};

// Collections in reflection tables (a data group's dataProvider).
template <>
struct DynConv<ICollection*, void> {
    static Dynamic to(ICollection* v) { return Dynamic(dynamic_cast<Object*>(v)); }
    static ICollection* from(const Dynamic& d) {
        if (d.isNull()) return nullptr;
        auto* p = d.as<ICollection>();
        if (!p) throwFault("Invalid Cast");
        return p;
    }
    static bool fits(const Dynamic& d) { return d.as<ICollection>() != nullptr; }
};
