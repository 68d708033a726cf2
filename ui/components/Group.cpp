/*
 * Keeps the ordered element array and the display list in step. Adding, removing or moving an
 * element checks the index, edits the array through insertElement and eraseElement, and calls
 * elementAdded or elementRemoved, which do the display work, send the events and invalidate size
 * and layout. An array assigned before createChildren is only stored; while elementsContentChanged
 * is set, those operations edit the array without calling the hooks, and createChildren then
 * applies the result through setElementsContent. Separately, the listener overrides count mouse
 * registrations, which decide whether updateDisplayList paints the mouse background.
 */
#include "ui/components/Group.h"
#include <algorithm>
#include <iterator>
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/StaticReset.h"
#include "ui/events/ElementExistenceEvent.h"
#include "ui/layouts/supportClasses/LayoutBase.h"

// The shared middle of the refusal messages: each refused operation puts its own name in front and
// the replacement's name behind. It is read when the error is raised, so a changed value shows in
// later errors.
String Group::errorStr = "在此组件中不可用，若此组件为容器类，请使用";
UI_STATIC_RESET(Group::errorStr);

namespace {
// Elements arrive as interface pointers, while the list stores and compares Object pointers. A
// null element gives null.
Object* objectOf(IVisualElement* element) { return dynamic_cast<Object*>(element); }

void requireElement(IVisualElement* element) {
    if (!element) throwFault(Fault::NullObjectReference);
}

// "click" to "mouseWheel" count both ways; the drag types only when added.
constexpr const char* kMouseTypes[] = {"click",     "doubleClick", "mouseDown", "mouseMove", "mouseOver",
                                       "mouseOut",  "rollOut",     "rollOver",  "mouseUp",   "mouseWheel",
                                       "dragEnter", "dragOver",    "dragDrop",  "dragExit"};
// Index of the first drag type in kMouseTypes. It has to match the number of entries before
// "dragEnter", so a type added to or taken from that part of the table changes this too.
constexpr int kRemovalCounted = 10;

// The position matters, not just the match: removeEventListener compares it with kRemovalCounted.
// -1 means the type is not counted at all.
int mouseTypeIndex(const String& type) {
    for (int i = 0; i < int(std::size(kMouseTypes)); ++i)
        if (type == kMouseTypes[i]) return i;
    return -1;
}
}  // namespace

Group::Group() : _elementsContent(make<Array>()) {}

// ---- Element access ----

ElementRef Group::elementAtUnchecked(int index) const {
    // The index must already be in range, since the array access has no check. The handle carries
    // both the owning reference and the interface pointer, so the element outlives its removal
    // from the list.
    const Dynamic& d = _elementsContent->items[size_t(index)];
    return ElementRef(Ref<Object>(d.asObject()), d.as<IVisualElement>());
}

// Edits the list only; the display list and the events are left to the hooks. A negative index
// becomes 0 before the cast to size_t, which would otherwise turn it into a huge number. With
// three elements, index 5 inserts at 3.
void Group::insertElement(IVisualElement* element, int index) {
    auto& items = _elementsContent->items;
    // A listener may have shortened the list meanwhile; never insert past its end.
    size_t at = std::min(size_t(std::max(index, 0)), items.size());
    items.insert(items.begin() + ptrdiff_t(at), Dynamic(objectOf(element)));
}

// An index outside the list is ignored, because removal listeners run before the erase and may
// already have changed the list.
void Group::eraseElement(int index) {
    auto& items = _elementsContent->items;
    if (index >= 0 && size_t(index) < items.size()) items.erase(items.begin() + index);
}

int Group::get_numElements() { return _elementsContent->length(); }

ElementRef Group::getElementAt(int index) {
    checkForRangeError(index);
    return elementAtUnchecked(index);
}

// Compares by identity and returns the first match. The -1 for a missing element is passed on
// unchecked by removeElement and swapElements, where the range check turns it into a RangeError.
int Group::getElementIndex(IVisualElement* element) {
    Object* o = objectOf(element);
    const auto& items = _elementsContent->items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].asObject() == o) return int(i);
    return -1;
}

// With three elements the valid range is 0 to 2, or 0 to 3 when adding. On an empty list only
// index 0 with addingElement passes.
void Group::checkForRangeError(int index, bool addingElement) {
    int maxIndex = _elementsContent->length() - 1;
    if (addingElement) ++maxIndex;
    if (index < 0 || index > maxIndex)
        RangeError::raise("索引:\"" + std::to_string(index) + "\"超出可视元素索引范围");
}

// ---- Element changes ----

ElementRef Group::addElement(const ElementRef& element) {
    requireElement(element.get());
    int index = get_numElements();
    // An element already here takes the setElementIndex route, whose last valid index is one
    // lower. With three elements, a new one goes to 3 and a present one moves to 2.
    if (element->get_parent() == this) index = get_numElements() - 1;
    return addElementAt(element, index);
}

// The handle holds the element while its old container lets it go.
ElementRef Group::addElementAt(const ElementRef& element, int index) {
    // A group cannot contain itself: the call returns the handle and changes nothing, even when
    // the index is out of range.
    if (element.object() == static_cast<Object*>(this)) return element;
    // The index is checked before anything moves, so a bad index leaves the element in its old
    // container.
    checkForRangeError(index, true);
    requireElement(element.get());
    Ref<Object> host = element->get_owner();
    // An element this group owns is only moved. setElementIndex checks again without the extra
    // append slot, so an index equal to numElements raises here.
    if (host == static_cast<Object*>(this)) {
        setElementIndex(element.get(), index);
        return element;
    }
    if (auto* container = dynamic_cast<IContainer*>(host.get())) container->removeElement(element.get());
    // The list is updated before the hook runs, so listeners to the add event find the element
    // already in place.
    insertElement(element.get(), index);
    if (!elementsContentChanged) elementAdded(element.get(), index);
    return element;
}

// An element that is not in the list gives index -1 and so raises a RangeError.
ElementRef Group::removeElement(IVisualElement* element) { return removeElementAt(getElementIndex(element)); }

ElementRef Group::removeElementAt(int index) {
    checkForRangeError(index);
    ElementRef element = elementAtUnchecked(index);  // the caller's once the list lets it go
    // The hook runs before the erase, so listeners to the removal still find the element at its
    // index.
    if (!elementsContentChanged) elementRemoved(element.get(), index);
    eraseElement(index);
    return element;
}

void Group::removeAllElements() {
    // Going backwards means that no erase shifts the elements still to be removed.
    for (int i = get_numElements() - 1; i >= 0; --i) removeElementAt(i);
}

void Group::setElementIndex(IVisualElement* element, int index) {
    checkForRangeError(index);
    int oldIndex = getElementIndex(element);
    // An element that is not in the list is ignored, unlike in removeElement, which raises.
    if (oldIndex == -1 || oldIndex == index) return;
    // Keeps the element alive between the erase and the insert, when the list no longer holds it.
    Dynamic held = _elementsContent->items[size_t(oldIndex)];
    if (!elementsContentChanged) elementRemoved(element, oldIndex, false);
    eraseElement(oldIndex);
    // The index is the final position, counted after the erase. Moving A to 2 in A B C leaves B C,
    // and the insert at 2 gives B C A.
    insertElement(element, index);
    if (!elementsContentChanged) elementAdded(element, index, false);
}

void Group::swapElements(IVisualElement* element1, IVisualElement* element2) {
    // If either element is missing, its -1 fails the range check and nothing is swapped.
    swapElementsAt(getElementIndex(element1), getElementIndex(element2));
}

void Group::swapElementsAt(int index1, int index2) {
    checkForRangeError(index1);
    checkForRangeError(index2);
    // The lower index goes first, as the order of erases and inserts below depends on it.
    if (index1 > index2) std::swap(index1, index2);
    else if (index1 == index2) return;
    Dynamic held1 = _elementsContent->items[size_t(index1)];
    Dynamic held2 = _elementsContent->items[size_t(index2)];
    IVisualElement* element1 = held1.as<IVisualElement>();
    IVisualElement* element2 = held2.as<IVisualElement>();
    if (!elementsContentChanged) {
        elementRemoved(element1, index1, false);
        elementRemoved(element2, index2, false);
    }
    // The higher index is erased first so that the lower one stays valid, and the inserts run the
    // other way. Swapping 1 and 3 in A B C D leaves A C, then A D C, then A D C B.
    eraseElement(index2);
    eraseElement(index1);
    insertElement(element2, index1);
    insertElement(element1, index2);
    if (!elementsContentChanged) {
        elementAdded(element2, index1, false);
        elementAdded(element1, index2, false);
    }
}

// Null stands for an empty list. Assigning the very array the group holds does nothing, so edits
// made directly in that array are not picked up this way.
Ref<Array> Group::set_elementsContent(const Ref<Array>& value) {
    Ref<Array> list = value ? value : make<Array>();
    if (list == _elementsContent) return list;
    if (createChildrenCalled) {
        setElementsContent(list);
        return list;
    }
    // From here until createChildren the element operations skip their hooks. The old elements
    // leave the display now, while the new ones wait.
    elementsContentChanged = true;
    Ref<Array> old = _elementsContent;
    for (int i = old->length() - 1; i >= 0; --i) elementRemoved(old->items[size_t(i)].as<IVisualElement>(), i);
    _elementsContent = list;
    return list;
}

void Group::setElementsContent(const Ref<Array>& value) {
    Ref<Array> old = _elementsContent;
    for (int i = old->length() - 1; i >= 0; --i) elementRemoved(old->items[size_t(i)].as<IVisualElement>(), i);
    // Works on a copy, so later element operations do not alter the caller's array. The old array
    // stays referenced while its elements are taken off the display.
    _elementsContent = make<Array>(value ? value->items : std::vector<Dynamic>());
    Ref<Array> list = _elementsContent;
    int n = list->length();
    // The length is read again on each turn because the removals and listeners called in the loop
    // can shorten the list.
    for (int j = 0; j < n && j < list->length(); ++j) {
        Dynamic held = list->items[size_t(j)];
        IVisualElement* element = held.as<IVisualElement>();
        // An entry that is null or not a visual element raises here, after the entries before it
        // have been added.
        requireElement(element);
        // The element leaves its previous holder before it is shown here. Its parent is asked
        // first if that is an element container; otherwise its owner is asked.
        if (auto* parent = dynamic_cast<IVisualElementContainer*>(element->get_parent()))
            parent->removeElement(element);
        else if (auto* owner = dynamic_cast<IContainer*>(element->get_owner().get()))
            owner->removeElement(element);
        elementAdded(element, j);
    }
}

// ---- Hooks ----

void Group::elementAdded(IVisualElement* element, int index, bool notifyListeners) {
    // Elements that are not display objects skip this block but still cause the event and the
    // invalidation.
    if (auto* d = dynamic_cast<DisplayObject*>(objectOf(element))) {
        // The qualified call reaches the kit's version; the group's own setChildIndex would raise.
        if (d->get_parent() == this) DisplayObjectContainer::setChildIndex(d, index);
        else addToDisplayListAt(d, index);
    }
    // Checking for a listener first avoids building an event that nobody receives. It goes out
    // after the display work, so listeners see the element already shown.
    if (notifyListeners && hasEventListener(ElementExistenceEvent::ELEMENT_ADD))
        dispatchEvent(make<ElementExistenceEvent>(ElementExistenceEvent::ELEMENT_ADD, false, false,
                                                  Ref<Object>(objectOf(element)), index));
    invalidateSize();
    invalidateDisplayList();
}

void Group::elementRemoved(IVisualElement* element, int index, bool notifyListeners) {
    // Sent before the display child goes, so listeners still find the element on the display list.
    if (notifyListeners && hasEventListener(ElementExistenceEvent::ELEMENT_REMOVE))
        dispatchEvent(make<ElementExistenceEvent>(ElementExistenceEvent::ELEMENT_REMOVE, false, false,
                                                  Ref<Object>(objectOf(element)), index));
    if (auto* d = dynamic_cast<DisplayObject*>(objectOf(element))) {
        // By index: the kit's removeChild would come back to the refusal below.
        if (d->get_parent() == this) removeFromDisplayListAt(getChildIndex(d));
    }
    invalidateSize();
    invalidateDisplayList();
}

// ---- Mouse background ----

void Group::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture, int priority,
                             bool useWeakReference) {
    GroupBase::addEventListener(type, listener, useCapture, priority, useWeakReference);
    if (mouseTypeIndex(type) >= 0) {
        // The count follows calls of this method, not distinct listeners.
        ++mouseEventReferenceCount;
        if (mouseEventReferenceCount > 0) set_hasMouseListeners(true);
    }
}

void Group::removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture) {
    GroupBase::removeEventListener(type, listener, useCapture);
    int i = mouseTypeIndex(type);
    if (i >= 0 && i < kRemovalCounted) {
        --mouseEventReferenceCount;
        if (mouseEventReferenceCount == 0) set_hasMouseListeners(false);
    }
}

bool Group::set_hasMouseListeners(bool value) {
    // Asks for a redraw on each call, even with an unchanged value, but only while the transparent
    // area is enabled; otherwise drawBackground would paint nothing.
    if (_mouseEnabledWhereTransparent) invalidateDisplayListExceptLayout();
    _hasMouseListeners = value;
    return value;
}

bool Group::set_mouseEnabledWhereTransparent(bool value) {
    if (!assign(_mouseEnabledWhereTransparent, value)) return value;
    if (_hasMouseListeners) invalidateDisplayListExceptLayout();
    return value;
}

void Group::drawBackground() {
    if (!_mouseEnabledWhereTransparent || !_hasMouseListeners) return;
    Graphics* g = get_graphics();
    // Clearing comes before the size test, so a group that shrinks to zero width or height loses
    // its earlier background.
    g->clear();
    double w = get_width(), h = get_height();
    if (w == 0 || h == 0) return;
    // Alpha 0 keeps the fill invisible while its shape can still be hit by the mouse.
    g->beginFill(0xFFFFFF, 0);
    LayoutBase* layout = _layout.get();
    if (layout && layout->get_clipAndEnableScrolling()) {
        // A clipped, scrolled group shows a window into its content, so the rectangle is shifted
        // by the scroll position to stay under that window.
        g->drawRect(layout->get_horizontalScrollPosition(), layout->get_verticalScrollPosition(), w, h);
    } else {
        // Tiles keep each rectangle within the renderer's comfortable coordinate range.
        constexpr double kTile = 4096;
        // The last tile in each direction takes what is left: a width of 10000 gives tiles of
        // 4096, 4096 and 1808.
        for (double x = 0; x < w; x += kTile) {
            for (double y = 0; y < h; y += kTile)
                g->drawRect(x, y, int(std::min(kTile, w - x)), int(std::min(kTile, h - y)));
        }
    }
    g->endFill();
}

// ---- Passes ----

void Group::createChildren() {
    GroupBase::createChildren();
    // Set before the stored array is applied, so a listener that assigns elementsContent meanwhile
    // takes the immediate route.
    createChildrenCalled = true;
    if (elementsContentChanged) {
        // Cleared first: element operations triggered while the array is applied must call their
        // hooks again.
        elementsContentChanged = false;
        setElementsContent(_elementsContent);
    }
}

void Group::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    GroupBase::updateDisplayList(unscaledWidth, unscaledHeight);
    drawBackground();
}

// ---- Refused kit operations ----

DisplayObject* Group::addChild(DisplayObject*) { Error::raise("addChild()" + errorStr + "addElement()代替"); }
// Error::raise does not return, which is why the refused operations have no return statement. The
// group's own code gets past them through the qualified kit call and the display-list helpers.
DisplayObject* Group::addChildAt(DisplayObject*, int) {
    Error::raise("addChildAt()" + errorStr + "addElementAt()代替");
}
Ref<DisplayObject> Group::removeChild(DisplayObject*) {
    Error::raise("removeChild()" + errorStr + "removeElement()代替");
}
Ref<DisplayObject> Group::removeChildAt(int) { Error::raise("removeChildAt()" + errorStr + "removeElementAt()代替"); }
void Group::setChildIndex(DisplayObject*, int) { Error::raise("setChildIndex()" + errorStr + "setElementIndex()代替"); }
void Group::swapChildren(DisplayObject*, DisplayObject*) {
    Error::raise("swapChildren()" + errorStr + "swapElements()代替");
}
void Group::swapChildrenAt(int, int) { Error::raise("swapChildrenAt()" + errorStr + "swapElementsAt()代替"); }

RT_REGISTER_CLASS(Group, "org.zavevuzo.kivUI.components.Group", GroupBase) {
    b.implements(IVisualElementContainer::staticClass());
    using C = Group;
    RT_PROP(hasMouseListeners);
    RT_FIELD(mouseEventReferenceCount);
    RT_PROP(mouseEnabledWhereTransparent);
    RT_FIELD(createChildrenCalled);
    RT_FIELD(elementsContentChanged);
    RT_FIELD(_elementsContent);
    b.staticField("errorStr", &Group::errorStr);
    RT_GETTER(numElements);
    // Written through their setters; a read gives the stored value.
    b.property("elementsContent", &C::getElementsContent, &C::set_elementsContent);
    // New virtual operations, in slot order.
    RT_METHOD(drawBackground);
    RT_METHOD(addElement);
    RT_METHOD(addElementAt);
    RT_METHOD(removeElement);
    RT_METHOD(removeElementAt);
    RT_METHOD(removeAllElements);
    // The braces hold the defaults for the trailing parameters and have to agree with those in the
    // header, here notifyListeners = true.
    RT_METHOD(elementAdded, {Dynamic(true)});
    RT_METHOD(elementRemoved, {Dynamic(true)});
    // Overrides.
    RT_METHOD(addEventListener, {Dynamic(false), Dynamic(0), Dynamic(false)});
    RT_METHOD(removeEventListener, {Dynamic(false)});
    RT_METHOD(addChild);
    RT_METHOD(addChildAt);
    RT_METHOD(removeChild);
    RT_METHOD(removeChildAt);
    RT_METHOD(setChildIndex);
    RT_METHOD(swapChildren);
    RT_METHOD(swapChildrenAt);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
    RT_METHOD(getElementAt);
    RT_METHOD(getElementIndex);
    // Plain members.
    RT_METHOD(getElementsContent);
    RT_METHOD(set_elementsContent);
    RT_METHOD(setElementsContent);
    RT_METHOD(checkForRangeError, {Dynamic(false)});
    RT_METHOD(setElementIndex);
    RT_METHOD(swapElements);
    RT_METHOD(swapElementsAt);
    RT_METHOD(containsElement);
}
