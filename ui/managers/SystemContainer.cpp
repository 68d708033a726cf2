/*
 * Presents one stretch of the system manager's element list as a container of its own. Each
 * operation locks the weakly held manager, reads the markers by property name and turns layer
 * indices into list indices by adding the lower bound. Adding and removing also move the upper
 * marker, so that marker and list must change together. The element is told of its new owner last,
 * when both are settled.
 */
#include "ui/managers/SystemContainer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/managers/SystemManager.h"

SystemContainer::SystemContainer(Object* owner, String lowerBoundReference, String upperBoundReference)
    : owner(owner), lowerBoundReference(std::move(lowerBoundReference)),
      upperBoundReference(std::move(upperBoundReference)) {}

// Returns a strong reference, so the manager survives the operation even if a callback drops it.
// Throws when the owner is gone or is not a SystemManager.
Ref<SystemManager> SystemContainer::manager() const {
    Ref<SystemManager> sm(dynamic_cast<SystemManager*>(owner.lock().get()));
    if (!sm) throwFault(Fault::NullObjectReference);
    return sm;
}

// The bounds are the owner's marker properties, read and written by name so that raising
// one bound moves the higher markers with it.
int SystemContainer::lower() const { return manager()->getField(lowerBoundReference).toInt(); }
// The bound is exclusive: with lower 4 and upper 7 the layer holds list indices 4 to 6.
int SystemContainer::upper() const { return manager()->getField(upperBoundReference).toInt(); }
void SystemContainer::setUpper(int value) { manager()->setField(upperBoundReference, Dynamic(value)); }

int SystemContainer::get_numElements() { return upper() - lower(); }

ElementRef SystemContainer::getElementAt(int index) { return manager()->raw_getElementAt(lower() + index); }

// With lower 4, an element at list index 6 gives 2, and one at list index 2 gives -2.
int SystemContainer::getElementIndex(IVisualElement* element) {
    return manager()->raw_getElementIndex(element) - lower();
}

// No marker moves here, so the call is meant for reordering elements within the layer.
void SystemContainer::setElementIndex(IVisualElement* element, int index) {
    manager()->raw_setElementIndex(element, lower() + index);
}

ElementRef SystemContainer::addElement(const ElementRef& element) {
    if (!element) throwFault(Fault::NullObjectReference);
    Ref<SystemManager> sm = manager();
    // The parent is compared first; an element that belongs elsewhere counts as absent and is
    // inserted instead of moved.
    int present = element->get_parent() == sm.get() ? sm->raw_getElementIndex(element.get()) : -1;
    if (present >= 0) {
        // Already in the list: it leaves its place first, then the layer's top is known.
        sm->leaveAt(present);
        int index = upper();
        setUpper(index + 1);
        sm->raw_setElementIndex(element.get(), index);
    } else {
        // Read before the bound is raised: with upper 7 the new element goes to index 7 and the
        // layer then ends at 8.
        int index = upper();
        setUpper(index + 1);
        sm->raw_addElementAt(element, index);
    }
    element->ownerChanged(this);
    return element;
}

ElementRef SystemContainer::addElementAt(const ElementRef& element, int index) {
    if (!element) throwFault(Fault::NullObjectReference);
    Ref<SystemManager> sm = manager();
    int present = element->get_parent() == sm.get() ? sm->raw_getElementIndex(element.get()) : -1;
    int lo = lower();
    if (present >= 0) {
        // The layer's first index as it is once the element has left its place.
        int at = (present < lo ? lo - 1 : lo) + index;
        sm->checkForRangeError(at);  // before any marker moves
        sm->leaveAt(present);
        setUpper(upper() + 1);
        sm->raw_setElementIndex(element.get(), at);
    } else {
        sm->checkForRangeError(lo + index, true);
        setUpper(upper() + 1);
        sm->raw_addElementAt(element, lo + index);
    }
    element->ownerChanged(this);
    return element;
}

ElementRef SystemContainer::removeElement(IVisualElement* element) {
    if (!element) throwFault(Fault::NullObjectReference);
    Ref<SystemManager> sm = manager();
    ElementRef held(element);  // the list may have been its only owner
    int j = sm->raw_getElementIndex(element);
    // An element of another layer stays in the list and the marker stays put, yet the element is
    // still returned.
    if (lower() <= j && j < upper()) {
        sm->raw_removeElement(element);
        setUpper(upper() - 1);
    }
    element->ownerChanged(nullptr);
    return held;
}

ElementRef SystemContainer::removeElementAt(int index) {
    Ref<SystemManager> sm = manager();
    int j = lower() + index;
    // Unlike getElementAt, this checks both ends: with lower 4 and upper 7, index 2 removes list
    // index 6, while 3 and -1 return null.
    if (j < lower() || j >= upper()) return nullptr;
    ElementRef element = sm->raw_removeElementAt(j);
    setUpper(upper() - 1);
    if (element) element->ownerChanged(nullptr);
    return element;
}

RT_REGISTER_CLASS(SystemContainer, "org.zavevuzo.kivUI.managers.SystemContainer", Object) {
    b.implements(IContainer::staticClass());
    // A view created without an owner throws as soon as it needs the list, so owner and both
    // marker names must be set before use.
    b.ctor<Object*, String, String>({Dynamic(), Dynamic(""), Dynamic("")});
    RT_ACCESSORS(owner);
    RT_FIELD(lowerBoundReference);
    RT_FIELD(upperBoundReference);
    RT_METHOD(get_numElements);
    RT_METHOD(getElementAt);
    RT_METHOD(addElement);
    RT_METHOD(addElementAt);
    RT_METHOD(removeElement);
    RT_METHOD(removeElementAt);
    RT_METHOD(getElementIndex);
    RT_METHOD(setElementIndex);
}
