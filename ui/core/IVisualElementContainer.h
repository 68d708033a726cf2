#pragma once
// A container of visual elements with the whole set of element operations: every Group.
// Also the conversion of element pointers to and from dynamic values, for the reflection
// tables of the containers.
#include "runtime/DynConv.h"
#include "ui/core/IContainer.h"
#include "ui/core/IVisualElement.h"

class IVisualElementContainer : public virtual IContainer {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual void removeAllElements() = 0;
    virtual void swapElements(IVisualElement* element1, IVisualElement* element2) = 0;
    virtual void swapElementsAt(int index1, int index2) = 0;
    // The element is this container or lies below it.
    virtual bool containsElement(IVisualElement* element) = 0;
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
