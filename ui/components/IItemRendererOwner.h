#pragma once
// The object that fills a data group's renderers in one place (a list fills its
// selection too): it answers the renderer it was given.
#include "runtime/ClassInfo.h"
#include "runtime/DynConv.h"
#include "ui/components/IItemRenderer.h"

// Declared once: the pure virtuals and the by-name table.
#define UI_ITEM_RENDERER_OWNER_MEMBERS(X) \
    X(IItemRenderer*, updateRenderer, (IItemRenderer* renderer, int itemIndex, const Dynamic& data))

class IItemRendererOwner {
    RT_INTERFACE_MEMBERS(UI_ITEM_RENDERER_OWNER_MEMBERS)
    virtual ~IItemRendererOwner() = default;
};

template <>
struct DynConv<IItemRendererOwner*, void> {
    static Dynamic to(IItemRendererOwner* v) { return Dynamic(dynamic_cast<Object*>(v)); }
    static IItemRendererOwner* from(const Dynamic& d) {
        if (d.isNull()) return nullptr;
        auto* p = d.as<IItemRendererOwner>();
        if (!p) throwFault("Invalid Cast");
        return p;
    }
    static bool fits(const Dynamic& d) { return d.as<IItemRendererOwner>() != nullptr; }
};
