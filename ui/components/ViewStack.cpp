/*
 * Keeps one element of a group showing and reports selection and list changes to listeners. A
 * selection is first only a request: setSelectedIndex stores it in proposedSelectedIndex, and the
 * next commitProperties pass carries it out through commitSelection, which hides the old element,
 * shows the new one and adds it to the display list if needed. The same pass then restores the
 * display order and sends "IndexChanged". Adding or removing elements corrects the index through
 * the same request path, and the collection event goes out after that correction.
 */
#include "ui/components/ViewStack.h"
#include <algorithm>
#include "runtime/ClassBuilder.h"
#include "ui/events/CollectionEvent.h"
#include "ui/events/CollectionEventKind.h"
#include "ui/events/ElementExistenceEvent.h"
#include "ui/events/UIEvent.h"
#include "ui/layouts/BasicLayout.h"

namespace {
Object* viewStackObjectOf(IVisualElement* element) { return dynamic_cast<Object*>(element); }
DisplayObject* viewStackDisplayOf(IVisualElement* element) { return dynamic_cast<DisplayObject*>(viewStackObjectOf(element)); }

void showElement(IVisualElement* element, bool shown) {
    element->set_visible(shown);
    element->set_includeInLayout(shown);
}

// Collection events carry names, not elements, to agree with getItemAt. A null element gives an
// array holding one null.
Ref<Array> nameOf(IVisualElement* element) {
    return Array::of({element ? Dynamic(element->get_name()) : Dynamic()});
}
}  // namespace

// Calls the base setter directly, because the stack's own set_layout ignores its argument.
ViewStack::ViewStack() { GroupBase::set_layout(make<BasicLayout>().get()); }

bool ViewStack::isOwnChild(DisplayObject* d) const {
    return d && d->get_parent() == static_cast<const DisplayObjectContainer*>(this);
}

// The component-level addChild: the kit's own would come back to the refusal.
void ViewStack::toTop(DisplayObject* d) {
    // Moving a child does not raise the count, adding one does: with three children an existing
    // one goes to index 2, a new one in at 3.
    if (isOwnChild(d)) DisplayObjectContainer::setChildIndex(d, get_numChildren() - 1);
    else addToDisplayListAt(d, get_numChildren());
}

// ---- Selection ----

bool ViewStack::set_createAllChildren(bool value) {
    if (!assign(_createAllChildren, value)) return value;
    if (value) {
        Ref<Array> held = getElementsContent();  // a child's creation may change the list
        for (const Dynamic& item : std::vector<Dynamic>(held->items)) {
            DisplayObject* d = viewStackDisplayOf(item.as<IVisualElement>());
            if (!d || isOwnChild(d)) continue;
            // Elements added late land on top, out of order: if only element 2 was in the list,
            // adding 0 and 1 leaves 2, 0, 1 until commitProperties sorts them.
            childOrderingChanged = true;
            toTop(d);
        }
    }
    if (childOrderingChanged) invalidateProperties();
    return value;
}

ElementRef ViewStack::get_selectedChild() {
    // Goes by the pending index, so right after a request this already returns the element that
    // the next commit will show.
    int index = get_selectedIndex();
    if (index < 0 || index >= get_numElements()) return nullptr;
    return getElementAt(index);
}

IVisualElement* ViewStack::set_selectedChild(IVisualElement* value) {
    int index = getElementIndex(value);
    if (index >= 0 && index < get_numElements()) setSelectedIndex(index, true);
    return value;
}

int ViewStack::get_selectedIndex() {
    return proposedSelectedIndex != NO_PROPOSED_SELECTION ? proposedSelectedIndex : _selectedIndex;
}

int ViewStack::set_selectedIndex(int value) {
    setSelectedIndex(value, true);
    return value;
}

void ViewStack::setSelectedIndex(int value, bool notifyListeners) {
    // Compares with the pending request if there is one, otherwise with the committed index. A
    // repeated request ends here, and its notifyListeners has no effect.
    if (value == get_selectedIndex()) return;
    proposedSelectedIndex = value;
    invalidateProperties();
    // The request is stored before this event, so a listener that reads selectedIndex gets the new
    // value although the element on show has not changed yet.
    dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
    notifyTabBar = notifyTabBar || notifyListeners;
}

void ViewStack::commitSelection(int newIndex) {
    if (newIndex >= 0 && newIndex < get_numElements()) {
        _selectedIndex = newIndex;
        // Hiding must come before showing, since both can concern the same element: when an
        // insertion at 0 moves the selection from 1 to 2, the element already showing is hidden
        // here and shown again below.
        if (Ref<Object> shown = _shownChild.lock()) {
            auto* old = dynamic_cast<IVisualElement*>(shown.get());
            // One that has left the stack meanwhile is somebody else's now.
            if (old && isOwnChild(dynamic_cast<DisplayObject*>(shown.get()))) showElement(old, false);
        }
        ElementRef child = getElementAt(newIndex);
        _selectedChild.reset(child.object());
        _shownChild.reset(child.object());
        showElement(child.get(), true);
        DisplayObject* d = viewStackDisplayOf(child.get());
        if (d && !isOwnChild(d)) {
            toTop(d);  // a deferred element is created here
            // commitProperties tests this flag after calling commitSelection, so the new child is
            // put into its place within the same pass.
            childOrderingChanged = true;
        }
    } else {
        _selectedChild.reset(nullptr);
        // Any index outside the elements is stored as -1: a request for 7 among three elements
        // reads back as 7 until the commit and as -1 after it.
        _selectedIndex = -1;
    }
    invalidateSize();
    invalidateDisplayList();
}

// ---- Collection ----

Dynamic ViewStack::getItemAt(int index) {
    ElementRef element = getElementAt(index);
    return element ? Dynamic(element->get_name()) : Dynamic(String());
}

int ViewStack::getItemIndex(const Dynamic& item) {
    const auto& items = getElementsContent()->items;
    // The first match wins, so of two elements with the same name the later one cannot be found
    // this way.
    for (size_t i = 0; i < items.size(); ++i) {
        IVisualElement* element = items[i].as<IVisualElement>();
        if (element && Dynamic::looseEquals(Dynamic(element->get_name()), item)) return int(i);
    }
    return -1;
}

void ViewStack::dispatchCoEvent(const String& kind, int location, int oldLocation, const Ref<Array>& items,
                                const Ref<Array>& oldItems) {
    dispatchEvent(make<CollectionEvent>(CollectionEvent::COLLECTION_CHANGE, false, false, kind, location,
                                        oldLocation, items, oldItems));
}

// ---- Passes and hooks ----

void ViewStack::commitProperties() {
    Group::commitProperties();
    if (proposedSelectedIndex != NO_PROPOSED_SELECTION) {
        commitSelection(proposedSelectedIndex);
        proposedSelectedIndex = NO_PROPOSED_SELECTION;
    }
    if (childOrderingChanged) {
        childOrderingChanged = false;
        Ref<Array> held = getElementsContent();
        // Raising each display child in element order leaves the last on top: 2, 0, 1 becomes 2,
        // 1, 0, then 2, 0, 1, then 0, 1, 2. Elements not yet in the display list are passed over
        // and stay deferred.
        for (const Dynamic& item : std::vector<Dynamic>(held->items)) {
            DisplayObject* d = viewStackDisplayOf(item.as<IVisualElement>());
            if (isOwnChild(d)) toTop(d);  // ends in element order
        }
    }
    if (notifyTabBar) {
        // Cleared before the dispatch, so a listener that selects another page can ask for a
        // further "IndexChanged" in the next pass.
        notifyTabBar = false;
        dispatchEvent(make<Event>("IndexChanged"));
    }
}

void ViewStack::elementAdded(IVisualElement* element, int index, bool notifyListeners) {
    if (_createAllChildren) {
        // Deferred siblings are not display children: the element index may lie past them.
        if (DisplayObject* d = viewStackDisplayOf(element)) addToDisplayListAt(d, std::min(index, get_numChildren()));
    }
    if (notifyListeners && hasEventListener(ElementExistenceEvent::ELEMENT_ADD))
        dispatchEvent(make<ElementExistenceEvent>(ElementExistenceEvent::ELEMENT_ADD, false, false,
                                                  Ref<Object>(viewStackObjectOf(element)), index));
    showElement(element, false);
    // With nothing selected the added element becomes the selection, without "IndexChanged".
    // Otherwise an insertion at or before the selected index moves it up by one to stay on the
    // same element: selected 2, insertion at 1, now 3. Before initialization the index keeps its
    // number instead.
    if (get_selectedIndex() == -1) setSelectedIndex(index, false);
    else if (index <= get_selectedIndex() && get_initialized()) setSelectedIndex(get_selectedIndex() + 1, true);
    dispatchCoEvent(CollectionEventKind::ADD, index, -1, nameOf(element));
}

void ViewStack::elementRemoved(IVisualElement* element, int index, bool notifyListeners) {
    Group::elementRemoved(element, index, notifyListeners);
    showElement(element, true);
    int selected = get_selectedIndex();
    if (index == selected) {
        if (get_numElements() > 0) {
            // Index 0 is already the current value, so setSelectedIndex(0) would return at its
            // equality test and no commit would follow. The request is therefore written directly.
            if (index == 0) {
                // No "valueCommit": the commit re-reads index 0, the next element by then.
                proposedSelectedIndex = 0;
                invalidateProperties();
            } else {
                // Removing the selected element falls back to the first one, without
                // "IndexChanged".
                setSelectedIndex(0, false);
            }
        } else {
            setSelectedIndex(-1, true);
        }
    } else if (index < selected) {
        // An element before the selected one has gone, so the index drops by one to stay on the
        // same element: selected 3, removed 1, now 2.
        setSelectedIndex(selected - 1, true);
    }
    dispatchCoEvent(CollectionEventKind::REMOVE, index, -1, nameOf(element));
}

void ViewStack::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture, int priority,
                                 bool useWeakReference) {
    Group::addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void ViewStack::removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture) {
    Group::removeEventListener(type, listener, useCapture);
}

RT_REGISTER_CLASS(ViewStack, "org.zavevuzo.kivUI.components.ViewStack", Group) {
    b.implements(IViewStack::staticClass());
    b.implements(ICollection::staticClass());
    using C = ViewStack;
    b.staticConst("NO_PROPOSED_SELECTION", &C::NO_PROPOSED_SELECTION);
    RT_FIELD(_createAllChildren);
    RT_PROP_ONLY(_selectedChild);
    RT_FIELD(proposedSelectedIndex);
    RT_FIELD(_selectedIndex);
    RT_FIELD(notifyTabBar);
    RT_FIELD(childOrderingChanged);
    RT_ACCESSORS(layout);
    RT_ACCESSORS(createAllChildren);
    RT_ACCESSORS(selectedChild);
    RT_ACCESSORS(selectedIndex);
    RT_GETTER(length);
    // New virtual operation, then the overrides.
    RT_METHOD(getItemAt);
    RT_METHOD(commitProperties);
    // The defaults in braces here and below repeat those of the header and must change together
    // with them.
    RT_METHOD(elementAdded, {Dynamic(true)});
    RT_METHOD(elementRemoved, {Dynamic(true)});
    // Plain members.
    RT_METHOD(setSelectedIndex, {Dynamic(true)});
    RT_METHOD(commitSelection);
    RT_METHOD(getItemIndex);
    RT_METHOD(dispatchCoEvent, {Dynamic(-1), Dynamic(-1), Dynamic(), Dynamic()});
}
