#pragma once
// A container of visual elements seen through its element operations only; the system
// manager's layer views and every Group answer it.
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

class IVisualElement;

class IContainer {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IContainer() = default;
    virtual int get_numElements() = 0;
    virtual IVisualElement* getElementAt(int index) = 0;
    // The container owns what it is given; the element is answered back.
    virtual IVisualElement* addElement(IVisualElement* element) = 0;
    virtual IVisualElement* addElementAt(IVisualElement* element, int index) = 0;
    virtual IVisualElement* removeElement(IVisualElement* element) = 0;
    virtual IVisualElement* removeElementAt(int index) = 0;
    virtual int getElementIndex(IVisualElement* element) = 0;
    virtual void setElementIndex(IVisualElement* element, int index) = 0;
};

#define UI_CONTAINER_MEMBERS                                                                              \
    "get_numElements", "getElementAt", "addElement", "addElementAt", "removeElement", "removeElementAt", \
        "getElementIndex", "setElementIndex"
