#pragma once
// A container of visual elements seen through its element operations only; the system
// manager's layer views and every Group answer it.
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "ui/core/IVisualElement.h"

// Declared once: the pure virtuals and the by-name table, in this order.
// As X(return type, name, (parameters), (arguments)).
#define UI_CONTAINER_MEMBERS(X)                                                         \
    X(int, get_numElements, (), ())                                                     \
    X(ElementRef, getElementAt, (int index), (index))                                   \
    /* The container owns what it is given; the element is answered back; a */          \
    /* removal answers an owning reference, the container may have been the */          \
    /* only owner. */                                                                   \
    X(ElementRef, addElement, (const ElementRef& element), (element))                   \
    X(ElementRef, addElementAt, (const ElementRef& element, int index), (element, index)) \
    X(ElementRef, removeElement, (IVisualElement* element), (element))                  \
    X(ElementRef, removeElementAt, (int index), (index))                                \
    X(int, getElementIndex, (IVisualElement* element), (element))                       \
    X(void, setElementIndex, (IVisualElement* element, int index), (element, index))

class IContainer {
    RT_INTERFACE_MEMBERS(UI_CONTAINER_MEMBERS)
    virtual ~IContainer() = default;
};

