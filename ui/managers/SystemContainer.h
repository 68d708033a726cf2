#pragma once
// The view of one layer of a system manager's element list: the elements between two of
// the manager's markers, named by their property names. The pop-up and tool-tip managers
// add and remove through it without knowing the markers. Indices are relative to the
// layer's first index and are not checked against its end.
#include "runtime/Object.h"
#include "ui/core/IContainer.h"

class SystemManager;

class SystemContainer : public Object, public IContainer {
    RT_CLASS(SystemContainer)
public:
    SystemContainer(Object* owner = nullptr, String lowerBoundReference = "", String upperBoundReference = "");

    // ---- Fields (reflection order) ----
    WeakRef<Object> owner;  // the system manager, which owns this view
    String lowerBoundReference;
    String upperBoundReference;

    // ---- IContainer ----
    int get_numElements() override;
    // Past the layer's end this reaches the next layer.
    ElementRef getElementAt(int index) override;
    // At the top of the layer; an element of another layer moves here.
    ElementRef addElement(const ElementRef& element) override;
    ElementRef addElementAt(const ElementRef& element, int index) override;
    // Only an element inside the layer is removed; its owner is cleared in any case.
    ElementRef removeElement(IVisualElement* element) override;
    // Null when the index lies outside the layer.
    ElementRef removeElementAt(int index) override;
    // Negative for an element below the layer, -1 - lower for an absent one.
    int getElementIndex(IVisualElement* element) override;
    void setElementIndex(IVisualElement* element, int index) override;

    Ref<Object> get_owner() const { return owner.lock(); }
    void set_owner(Object* value) { owner.reset(value); }

private:
    Ref<SystemManager> manager() const;
    int lower() const;
    int upper() const;
    void setUpper(int value);
};
