/*
 * Keeps a list of elements in step with the display list of a host that can come and go. While a
 * host is attached, list changes pass through elementAdded and elementRemoved, which handle the
 * owner, the display list, the events and the host's invalidation. Without a host, adding or
 * removing touches only the list and the owner, and attaching a host later replays the whole list
 * through elementAdded. View states are left to the helper, whose pending change is committed once
 * a host is there.
 */
#include "ui/components/StateSkin.h"
#include <algorithm>
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/IVisualElementContainer.h"
#include "ui/core/UIComponent.h"
#include "ui/events/ElementExistenceEvent.h"

namespace {
Object* stateSkinObjectOf(IVisualElement* element) { return dynamic_cast<Object*>(element); }

void stateSkinRequireElement(IVisualElement* element) {
    if (!element) throwFault(Fault::NullObjectReference);
}
}  // namespace

StateSkin::StateSkin() : EventDispatcher(nullptr) { stateClientHelper = make<StateClientHelper>(this); }

Ref<Array> StateSkin::set_states(const Ref<Array>& value) {
    stateClientHelper->set_states(value);
    return value;
}

String StateSkin::set_currentState(const String& value) {
    // The helper keeps the name even without a host. The commit that counts is the helper's, since
    // this class's own commitCurrentState is empty.
    stateClientHelper->set_currentState(value);
    if (_hostComponent.lock() && stateClientHelper->get_currentStateChanged()) stateClientHelper->commitCurrentState();
    return value;
}

UIComponent* StateSkin::set_hostComponent(UIComponent* value) {
    Ref<UIComponent> old = _hostComponent.lock();
    if (old.get() == value) return value;
    // Listeners and the change of host may drop the last outside reference to this skin, so it
    // holds itself until the method ends.
    KeepAlive self(this);
    if (old)
        for (int i = get_numElements() - 1; i >= 0; --i) elementRemoved(elementAtUnchecked(i).get(), i);
    // The link changes only after the loop above, because elementRemoved looks up the host it has
    // to take the elements from.
    _hostComponent.reset(value);
    initialized = true;
    // Detaching ends here: the elements remain in the list without an owner, ready for the next
    // host.
    if (!value) return value;
    Ref<Array> held = _elementsContent;  // a listener may replace the list meanwhile
    for (int i = 0; i < held->length(); ++i) elementAdded(held->items[size_t(i)].as<IVisualElement>(), i);
    // States come after the elements, so a pending state is committed with the elements already in
    // the host.
    stateClientHelper->initializeStates();
    if (stateClientHelper->get_currentStateChanged()) stateClientHelper->commitCurrentState();
    return value;
}

Ref<Array> StateSkin::set_elementsContent(const Ref<Array>& value) {
    Ref<Array> list = value ? value : make<Array>();
    // Handing back the very array that getElementsContent returned changes nothing. A null value
    // counts as a new empty list and does clear the elements.
    if (list == _elementsContent) return value;
    KeepAlive self(this);
    Ref<UIComponent> host = _hostComponent.lock();
    if (!host) {
        // Without a host no owner is touched here; elementAdded sets the owners when a host
        // arrives.
        _elementsContent = make<Array>(list->items);
        return value;
    }
    // The old elements have to leave while the old list is still in place, since the loop reads
    // them from it.
    for (int i = get_numElements() - 1; i >= 0; --i) elementRemoved(elementAtUnchecked(i).get(), i);
    _elementsContent = make<Array>(list->items);
    Ref<Array> held = _elementsContent;
    for (int i = 0; i < held->length(); ++i) {
        // Holds the element while its previous container releases it.
        Dynamic keep = held->items[size_t(i)];
        IVisualElement* element = keep.as<IVisualElement>();
        if (!element) continue;
        // An element still placed elsewhere leaves its parent container, or else its owner. This
        // skin is excluded as owner because its removeElement would take the element out of the
        // list just installed. An element in both the old and the new list lost its owner in the
        // loop above.
        Object* parent = dynamic_cast<Object*>(element->get_parent());
        Ref<Object> owner = element->get_owner();
        if (auto* container = dynamic_cast<IVisualElementContainer*>(parent))
            container->removeElement(element);
        else if (auto* c = dynamic_cast<IContainer*>(owner.get()); c && c != static_cast<IContainer*>(this))
            c->removeElement(element);
        elementAdded(element, i);
    }
    return value;
}

ElementRef StateSkin::elementAtUnchecked(int index) const {
    // The caller vouches for the index. An entry that is not a visual element gives an empty
    // handle, which elementAdded and elementRemoved ignore.
    return ElementRef(_elementsContent->items[size_t(index)].as<IVisualElement>());
}

ElementRef StateSkin::getElementAt(int index) {
    checkForRangeError(index);
    return elementAtUnchecked(index);
}

void StateSkin::checkForRangeError(int index, bool addingElement) {
    // For an empty list the highest index is -1, so every index fails, except 0 when adding.
    int maxIndex = get_numElements() - 1;
    if (addingElement) ++maxIndex;
    if (index < 0 || index > maxIndex)
        RangeError::raise("索引:\"" + std::to_string(index) + "\"超出可视元素索引范围");
}

int StateSkin::getElementIndex(IVisualElement* element) {
    // Elements are compared as Object pointers, the form in which the list stores them; an
    // interface pointer to the same element can have another address.
    Object* o = stateSkinObjectOf(element);
    const auto& items = _elementsContent->items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].asObject() == o) return int(i);
    return -1;
}

// Membership, not only the owner, decides a move: a detached host leaves the elements
// listed but ownerless, and adding one again must not list it twice.
ElementRef StateSkin::addElement(const ElementRef& element) {
    stateSkinRequireElement(element.get());
    int index = get_numElements();
    // An element already listed moves to the last place and does not lengthen the list: with three
    // elements the target is 2, not 3.
    if (element->get_owner() == static_cast<Object*>(this) || getElementIndex(element.get()) != -1) --index;
    return addElementAt(element, index);
}

// The handle holds the element while its old container lets it go.
ElementRef StateSkin::addElementAt(const ElementRef& element, int index) {
    checkForRangeError(index, true);
    stateSkinRequireElement(element.get());
    Ref<Object> owner = element->get_owner();
    if (owner == static_cast<Object*>(this) || getElementIndex(element.get()) != -1) {
        // The check above allows the position after the end, but a move does not. With three
        // elements, index 3 becomes 2.
        setElementIndex(element.get(), std::min(index, get_numElements() - 1));
        return element;
    }
    // The old container goes first, because its removal may clear the owner and would undo the one
    // set below.
    if (auto* container = dynamic_cast<IContainer*>(owner.get())) container->removeElement(element.get());
    auto& items = _elementsContent->items;
    // The removal above can run listeners that shorten this list, so the index is limited again
    // before the insertion.
    size_t at = std::min(size_t(index), items.size());
    items.insert(items.begin() + ptrdiff_t(at), Dynamic(element.object()));
    if (_hostComponent.lock()) elementAdded(element.get(), int(at));
    else element->ownerChanged(this);
    return element;
}

// An element that is not listed gives -1, which ends in the RangeError of removeElementAt.
ElementRef StateSkin::removeElement(IVisualElement* element) { return removeElementAt(getElementIndex(element)); }

ElementRef StateSkin::removeElementAt(int index) {
    checkForRangeError(index);
    ElementRef element = elementAtUnchecked(index);  // the caller's once the list lets it go
    // The list still contains the element while "elementRemove" is sent, so listeners find it at
    // the index they are told.
    if (_hostComponent.lock()) elementRemoved(element.get(), index);
    else if (element) element->ownerChanged(nullptr);
    auto& items = _elementsContent->items;
    // A listener may have changed the list; take out this element wherever it now is.
    int now = getElementIndex(element.get());
    if (now >= 0) items.erase(items.begin() + now);
    return element;
}

void StateSkin::setElementIndex(IVisualElement* element, int index) {
    checkForRangeError(index);
    int oldIndex = getElementIndex(element);
    // Moving an unlisted element is silently ignored, unlike removing one, but a bad index has
    // already raised its error.
    if (oldIndex == -1 || oldIndex == index) return;
    // Keeps the element alive between leaving the list and entering it again.
    Dynamic held = _elementsContent->items[size_t(oldIndex)];
    bool hosted = bool(_hostComponent.lock());
    if (hosted) elementRemoved(element, oldIndex, false);
    auto& items = _elementsContent->items;
    items.erase(items.begin() + oldIndex);
    // The index means the final position, counted after the removal: moving A to 2 in A, B, C, D
    // gives B, C, D and then B, C, A, D.
    items.insert(items.begin() + ptrdiff_t(std::min(size_t(index), items.size())), held);
    if (hosted) elementAdded(element, index, false);
}

void StateSkin::elementAdded(IVisualElement* element, int index, bool notifyListeners) {
    if (!element) return;
    Ref<UIComponent> host = _hostComponent.lock();
    // The owner is set even without a host; the display list, the event and the invalidation need
    // one.
    element->ownerChanged(this);
    if (!host) return;
    // Elements that are not display objects take no place in the host, so it can have fewer
    // children than the list has entries. Index 3 with two children becomes 2.
    if (auto* d = dynamic_cast<DisplayObject*>(stateSkinObjectOf(element)))
        host->addToDisplayListAt(d, std::min(index, host->get_numChildren()));
    if (notifyListeners && hasEventListener(ElementExistenceEvent::ELEMENT_ADD))
        dispatchEvent(make<ElementExistenceEvent>(ElementExistenceEvent::ELEMENT_ADD, false, false,
                                                  Ref<Object>(stateSkinObjectOf(element)), index));
    host->invalidateSize();
    host->invalidateDisplayList();
}

void StateSkin::elementRemoved(IVisualElement* element, int index, bool notifyListeners) {
    if (!element) return;
    Ref<UIComponent> host = _hostComponent.lock();
    // The event goes out before the element leaves, so a listener still sees it in the host and
    // with its owner.
    if (notifyListeners && hasEventListener(ElementExistenceEvent::ELEMENT_REMOVE))
        dispatchEvent(make<ElementExistenceEvent>(ElementExistenceEvent::ELEMENT_REMOVE, false, false,
                                                  Ref<Object>(stateSkinObjectOf(element)), index));
    // The parent is checked after the event because a listener may already have moved the element
    // elsewhere.
    if (auto* d = dynamic_cast<DisplayObject*>(stateSkinObjectOf(element)); d && host && d->get_parent() == host.get())
        host->removeFromDisplayListAt(host->getChildIndex(d));
    element->ownerChanged(nullptr);
    if (!host) return;
    // The host has to measure and lay out again without this element.
    host->invalidateSize();
    host->invalidateDisplayList();
}

RT_REGISTER_CLASS(StateSkin, "org.zavevuzo.kivUI.components.StateSkin", EventDispatcher) {
    b.implements(IContainer::staticClass());
    b.implements(IStateClient::staticClass());
    b.implements(ISkin::staticClass());
    RT_FIELD(maxWidth);
    RT_FIELD(minWidth);
    RT_FIELD(maxHeight);
    RT_FIELD(minHeight);
    RT_FIELD(width);
    RT_FIELD(height);
    RT_FIELD(x);
    RT_FIELD(y);
    RT_FIELD(percentWidth);
    RT_FIELD(percentHeight);
    RT_FIELD(stateClientHelper);
    RT_ACCESSORS(states);
    RT_ACCESSORS(currentState);
    RT_METHOD(hasState);
    RT_METHOD(commitCurrentState);
    RT_FIELD(initialized);
    RT_METHOD(createChildren);
    // This reflects the bare back link: writing it moves no elements and commits no state, unlike
    // hostComponent.
    RT_PROP_ONLY(_hostComponent);
    RT_ACCESSORS(hostComponent);
    RT_FIELD(_elementsContent);
    RT_METHOD(getElementsContent);
    // The pair is named by hand because the getter is called getElementsContent and not
    // get_elementsContent.
    b.property("elementsContent", &StateSkin::getElementsContent, &StateSkin::set_elementsContent);
    RT_METHOD(set_elementsContent);
    RT_GETTER(numElements);
    RT_METHOD(getElementAt);
    RT_METHOD(checkForRangeError, {Dynamic(false)});
    RT_METHOD(addElement);
    RT_METHOD(addElementAt);
    RT_METHOD(removeElement);
    RT_METHOD(removeElementAt);
    RT_METHOD(getElementIndex);
    RT_METHOD(setElementIndex);
    RT_METHOD(elementAdded, {Dynamic(true)});
    RT_METHOD(elementRemoved, {Dynamic(true)});
}
