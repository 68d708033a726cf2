#pragma once
// Turns a free-form skin name (a class, a URL, image bytes, a bitmap, a display object)
// into a skin, at once or after a load, and hands it back through a callback.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

class DisplayObject;
class Function;

// Declared once: the pure virtuals and the by-name table, in this order.
// compFunc(skin, skinName) runs exactly once per request; oldSkin may be reused.
#define UI_SKIN_ADAPTER_MEMBERS(X) \
    X(void, getSkin, (const Dynamic& skinName, const Ref<Function>& compFunc, DisplayObject* oldSkin))

class ISkinAdapter {
    RT_INTERFACE_MEMBERS(UI_SKIN_ADAPTER_MEMBERS)
    virtual ~ISkinAdapter() = default;
};
