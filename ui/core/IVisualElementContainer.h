#pragma once
// A container of visual elements with the whole set of element operations: every Group.
// Also the conversion of element pointers to and from dynamic values, for the reflection
// tables of the containers.
#include "runtime/DynConv.h"
#include "ui/core/IContainer.h"
#include "ui/core/IVisualElement.h"

// Declared once: the pure virtuals and the by-name table, in this order; as
// X(return type, name, (parameters), (arguments)).
#define UI_VISUAL_ELEMENT_CONTAINER_MEMBERS(X)                                                       \
    X(void, removeAllElements, (), ())                                                               \
    X(void, swapElements, (IVisualElement* element1, IVisualElement* element2), (element1, element2)) \
    X(void, swapElementsAt, (int index1, int index2), (index1, index2))                              \
    /* The element is this container or lies below it. */                                            \
    X(bool, containsElement, (IVisualElement* element), (element))

// Inside a class body: every element operation answered by another container,
// UI_VISUAL_ELEMENT_CONTAINER_FORWARD_TO(get_currentContentGroup()).
#define UI_FORWARD_TO_ELEMENT_TARGET(R, name, params, args) \
    R name params override { return elementTarget()->name args; }
#define UI_VISUAL_ELEMENT_CONTAINER_FORWARD_TO(target)                    \
    IVisualElementContainer* elementTarget() { return target; }          \
    UI_CONTAINER_MEMBERS(UI_FORWARD_TO_ELEMENT_TARGET)                    \
    UI_VISUAL_ELEMENT_CONTAINER_MEMBERS(UI_FORWARD_TO_ELEMENT_TARGET)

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
