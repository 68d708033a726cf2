#pragma once
// A container of visual elements seen through its element operations only; the system
// manager's layer views and every Group answer it.
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_CONTAINER_MEMBERS(X)                                               \
    X(int, get_numElements, ())                                               \
    X(IVisualElement*, getElementAt, (int index))                             \
    /* The container owns what it is given; the element is answered back. */  \
    X(IVisualElement*, addElement, (IVisualElement* element))                 \
    X(IVisualElement*, addElementAt, (IVisualElement* element, int index))    \
    X(IVisualElement*, removeElement, (IVisualElement* element))              \
    X(IVisualElement*, removeElementAt, (int index))                          \
    X(int, getElementIndex, (IVisualElement* element))                        \
    X(void, setElementIndex, (IVisualElement* element, int index))

class IVisualElement;

class IContainer {
    RT_INTERFACE_MEMBERS(UI_CONTAINER_MEMBERS)
    virtual ~IContainer() = default;
};

