#pragma once
// A container of visual elements with the whole set of element operations: every Group.
// Also the conversion of element pointers to and from dynamic values, for the reflection
// tables of the containers.
#include "runtime/DynConv.h"
#include "ui/core/IContainer.h"
#include "ui/core/IVisualElement.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_VISUAL_ELEMENT_CONTAINER_MEMBERS(X)                                   \
    X(void, removeAllElements, ())                                               \
    X(void, swapElements, (IVisualElement* element1, IVisualElement* element2))  \
    X(void, swapElementsAt, (int index1, int index2))                            \
    /* The element is this container or lies below it. */                        \
    X(bool, containsElement, (IVisualElement* element))

class IVisualElementContainer : public virtual IContainer {
    RT_INTERFACE_MEMBERS(UI_VISUAL_ELEMENT_CONTAINER_MEMBERS)
};

template <>
struct DynConv<IVisualElement*, void> {
    static Dynamic to(IVisualElement* v) { return Dynamic(dynamic_cast<Object*>(v)); }
    static IVisualElement* from(const Dynamic& d) {
        if (d.isNull()) return nullptr;
        auto* p = d.as<IVisualElement>();
        if (!p) throwFault("Invalid Cast");
        return p;
    }
    static bool fits(const Dynamic& d) { return d.as<IVisualElement>() != nullptr; }
};
