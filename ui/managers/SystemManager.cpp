/*
 * Keeps the elements of all layers in a single list, with four non-decreasing markers as the layer
 * boundaries, so an element that comes, goes or changes layer has to be matched by a marker
 * change. The public element calls find the marker to shift through leaveAt and enterAt, while the
 * raw_ calls go straight to Group and leave most of that to their caller. Entering the stage lists
 * the manager in KivGlobals and starts following the stage size; leaving undoes both. Capture
 * listeners swap some input events for cancelable copies sent from the same target.
 */
#include "ui/managers/SystemManager.h"
#include "kit/events/FullScreenEvent.h"
#include "kit/ui/Keyboard.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/KivGlobals.h"
#include "ui/layouts/BasicLayout.h"

namespace {
// Called before an element is dereferenced, so a null ends in a fault with the list and the
// markers still untouched.
void requireElement(IVisualElement* element) {
    if (!element) throwFault(Fault::NullObjectReference);
}

// The event's target dispatches the copy, asked by name.
void redispatch(Event* original, const Ref<Event>& copy) {
    // The copy starts from the original target, so it travels the same path again, back through
    // this manager's capture handlers; their cancelable test lets it pass.
    if (Object* target = original->target.get()) target->callMethod("dispatchEvent", {Dynamic(copy)});
}
}  // namespace

SystemManager::SystemManager() {
    set_mouseEnabledWhereTransparent(false);
    addEventListener(Event::ADDED_TO_STAGE, bindMethod(this, &SystemManager::onRightMouseClick));
    addEventListener(Event::REMOVED_FROM_STAGE, bindMethod(this, &SystemManager::onRemoveFromStage));
    // Capture with priority 1000 puts these handlers ahead of the target and of lower-priority
    // capture listeners here, so the original can be stopped before those see it.
    addEventListener(KeyboardEvent::KEY_DOWN, bindMethod(this, &SystemManager::keyDownHandler), true, 1000);
    addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &SystemManager::mouseEventHandler), true, 1000);
    addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &SystemManager::mouseEventHandler), true, 1000);
}

// ---- Stage ----

void SystemManager::onRightMouseClick(Event*) {
    Stage* stage = get_stage();
    // Without a stage there is nothing to configure, and the manager stays unlisted.
    if (!stage) return;
    Ref<VectorObject> managers = KivGlobals::get__systemManagers();
    // The first manager on the stage sets it up; later ones leave it alone.
    if (managers->items.empty()) {
        stage->scaleMode = "noScale";
        stage->align = "topLeft";
        stage->stageFocusRect = false;
    }
    // Being added twice must not list the manager twice: onRemoveFromStage erases a single entry.
    bool listed = false;
    for (const Dynamic& m : managers->items) listed = listed || m.asObject() == this;
    if (!listed) managers->push(Dynamic(static_cast<Object*>(this)));
    if (_autoResize) {
        addStageListeners(stage);
        // The size is taken at once, since a RESIZE event comes only with a later change. onResize
        // ignores its argument, so null will do.
        onResize(nullptr);
    }
}

void SystemManager::onRemoveFromStage(Event*) {
    Ref<VectorObject> managers = KivGlobals::get__systemManagers();
    auto& items = managers->items;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->asObject() == this) {
            // erase invalidates the iterator, so the loop has to end here.
            items.erase(it);
            break;
        }
    }
    if (_autoResize) {
        if (Stage* stage = get_stage()) removeStageListeners(stage);
    }
}

void SystemManager::onResize(Event*) {
    Stage* stage = get_stage();
    if (!stage) return;
    // The qualified calls skip this class's own setters, which drop the value while autoResize is
    // on.
    UIComponent::set_width(stage->get_stageWidth());
    UIComponent::set_height(stage->get_stageHeight());
}

void SystemManager::addStageListeners(Stage* stage) {
    stage->addEventListener(Event::RESIZE, bindMethod(this, &SystemManager::onResize));
    stage->addEventListener(FullScreenEvent::FULL_SCREEN, bindMethod(this, &SystemManager::onResize));
}

void SystemManager::removeStageListeners(Stage* stage) {
    // Type and method must pair up exactly as in addStageListeners, or a listener stays behind on
    // the stage.
    stage->removeEventListener(Event::RESIZE, bindMethod(this, &SystemManager::onResize));
    stage->removeEventListener(FullScreenEvent::FULL_SCREEN, bindMethod(this, &SystemManager::onResize));
}

void SystemManager::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture, int priority,
                                     bool useWeakReference) {
    Group::addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void SystemManager::mouseEventHandler(Event* event) {
    auto* e = dynamic_cast<MouseEvent*>(event);
    // Copies made below are cancelable, so this test also ends the recursion: a copy passing
    // through here again is left alone. Events that already bubble are past the point where a swap
    // would help.
    if (!e || e->cancelable || e->eventPhase == Event::BUBBLING_PHASE) return;
    // Stopping the original first means that listeners further along see one event, the copy, and
    // not both.
    e->stopImmediatePropagation();
    // The order is that of the MouseEvent constructor used below; the third value, cancelable, is
    // the one that differs from the original.
    DynArgs args{Dynamic(e->type),     Dynamic(e->bubbles),        Dynamic(true),
                 Dynamic(e->localX),   Dynamic(e->localY),         Dynamic(e->relatedObject),
                 Dynamic(e->ctrlKey),  Dynamic(e->altKey),         Dynamic(e->shiftKey),
                 Dynamic(e->buttonDown), Dynamic(e->delta)};
    Ref<Event> copy;
    // An event with click data needs the longer argument list, 14 values in place of 11, and is
    // created through the class object; the fields are read by name because the plain constructor
    // call below has no place for them.
    if (e->hasField("clickCount")) {
        args.push_back(e->getField("commandKey"));
        args.push_back(e->getField("controlKey"));
        args.push_back(e->getField("clickCount"));
        copy = Ref<Event>(dynamic_cast<Event*>(MouseEvent::staticClass()->create(args).get()));
    } else {
        copy = make<MouseEvent>(e->type, e->bubbles, true, e->localX, e->localY, e->relatedObject, e->ctrlKey,
                                e->altKey, e->shiftKey, e->buttonDown, e->delta);
    }
    redispatch(e, copy);
}

void SystemManager::keyDownHandler(Event* event) {
    auto* e = dynamic_cast<KeyboardEvent*>(event);
    // As with the mouse events, a cancelable event is either a copy or needs no copy.
    if (!e || e->cancelable) return;
    // Navigation and ENTER: the keys that components may want to cancel.
    for (int code : {Keyboard::UP, Keyboard::DOWN, Keyboard::PAGE_UP, Keyboard::PAGE_DOWN, Keyboard::HOME,
                     Keyboard::END, Keyboard::LEFT, Keyboard::RIGHT, Keyboard::ENTER}) {
        // A key outside the list falls through the whole loop and the original event goes on
        // unchanged.
        if (e->keyCode != code) continue;
        e->stopImmediatePropagation();
        redispatch(e, make<KeyboardEvent>(e->type, e->bubbles, true, e->charCode, e->keyCode, e->keyLocation,
                                          e->ctrlKey, e->altKey, e->shiftKey));
        return;
    }
}

// ---- Size and position ----

bool SystemManager::set_autoResize(bool value) {
    // An unchanged value stops here, so the stage listeners are not added or removed a second
    // time.
    if (!assign(_autoResize, value)) return value;
    // Off the stage only the flag changes; onRightMouseClick reads it on arrival and adds the
    // listeners then.
    if (Stage* stage = get_stage()) {
        if (value) addStageListeners(stage);
        else removeStageListeners(stage);
    }
    return value;
}

// This and the setters below drop the value silently while autoResize is on, so a caller that
// needs its own geometry must turn autoResize off first.
void SystemManager::set_x(double value) {
    if (!_autoResize) UIComponent::set_x(value);
}
void SystemManager::set_width(double value) {
    if (!_autoResize) UIComponent::set_width(value);
}
void SystemManager::set_height(double value) {
    if (!_autoResize) UIComponent::set_height(value);
}
void SystemManager::set_scaleX(double value) {
    if (!_autoResize) UIComponent::set_scaleX(value);
}
void SystemManager::set_scaleY(double value) {
    if (!_autoResize) UIComponent::set_scaleY(value);
}
void SystemManager::setActualSize(double w, double h) {
    if (!_autoResize) UIComponent::setActualSize(w, h);
}
void SystemManager::setLayoutBoundsPosition(double x, double y) {
    if (!_autoResize) UIComponent::setLayoutBoundsPosition(x, y);
}
void SystemManager::setLayoutBoundsSize(double layoutWidth, double layoutHeight) {
    if (!_autoResize) UIComponent::setLayoutBoundsSize(layoutWidth, layoutHeight);
}

LayoutBase* SystemManager::set_layout(LayoutBase* value) {
    // The cast gives null for a null value too, so the present layout cannot be cleared this way.
    // The return value is the argument even when it was refused.
    if (dynamic_cast<BasicLayout*>(value)) GroupBase::set_layout(value);
    return value;
}

// ---- Layer views ----

SystemContainer* SystemManager::get_popUpContainer() {
    // The strings name two marker properties, the layer's lower and upper bound: pop-ups hold the
    // indexes from noTopMostIndex up to, but not including, topMostIndex. They must match the
    // names registered at the end of the file.
    if (!_popUpContainer) _popUpContainer = make<SystemContainer>(this, "noTopMostIndex", "topMostIndex");
    return _popUpContainer.get();
}

SystemContainer* SystemManager::get_toolTipContainer() {
    // The lower bound is the upper bound of the pop-up layer, so the layers leave no gap between
    // them.
    if (!_toolTipContainer) _toolTipContainer = make<SystemContainer>(this, "topMostIndex", "toolTipIndex");
    return _toolTipContainer.get();
}

SystemContainer* SystemManager::get_cursorContainer() {
    if (!_cursorContainer) _cursorContainer = make<SystemContainer>(this, "toolTipIndex", "cursorIndex");
    return _cursorContainer.get();
}

// ---- Markers ----

int SystemManager::set_noTopMostIndex(int value) {
    // The difference is taken before the marker is overwritten. Shifting the higher markers by it
    // keeps the sizes of the upper layers: markers 2, 3, 3, 4 set to 3 here become 3, 4, 4, 5.
    int d = value - _noTopMostIndex;
    _topMostIndex += d;
    _toolTipIndex += d;
    _cursorIndex += d;
    _noTopMostIndex = value;
    return value;
}

int SystemManager::set_topMostIndex(int value) {
    // Only the markers above follow; the ordinary layer below keeps its bound, so the pop-up layer
    // is the one that grows or shrinks.
    int d = value - _topMostIndex;
    _toolTipIndex += d;
    _cursorIndex += d;
    _topMostIndex = value;
    return value;
}

int SystemManager::set_toolTipIndex(int value) {
    _cursorIndex += value - _toolTipIndex;
    _toolTipIndex = value;
    return value;
}

// The topmost marker has nothing above it to carry along.
int SystemManager::set_cursorIndex(int value) { return _cursorIndex = value; }

// Leaving compares with less-than, entering with less-or-equal: an insertion exactly at a
// marker joins the layer below it, at its top.
void SystemManager::leaveAt(int c) {
    // One layer loses an element and the setter shifts the rest. With markers 2, 3, 3, 4, index 2
    // is a pop-up and gives 2, 2, 2, 3, while index 3 is a cursor, the tool-tip layer being empty,
    // and gives 2, 3, 3, 3.
    if (c < _noTopMostIndex) set_noTopMostIndex(_noTopMostIndex - 1);
    else if (c < _topMostIndex) set_topMostIndex(_topMostIndex - 1);
    else if (c < _toolTipIndex) set_toolTipIndex(_toolTipIndex - 1);
    else set_cursorIndex(_cursorIndex - 1);
}

void SystemManager::enterAt(int i) {
    // With markers 2, 3, 3, 4, an insertion at 2 joins the ordinary layer and gives 3, 4, 4, 5;
    // one at 3 joins the pop-ups and gives 2, 4, 4, 5. An empty layer is therefore not reached
    // through its own index, as the layer below takes it.
    if (i <= _noTopMostIndex) set_noTopMostIndex(_noTopMostIndex + 1);
    else if (i <= _topMostIndex) set_topMostIndex(_topMostIndex + 1);
    else if (i <= _toolTipIndex) set_toolTipIndex(_toolTipIndex + 1);
    else set_cursorIndex(_cursorIndex + 1);
}

int SystemManager::listedIndex(IVisualElement* element) {
    // The parent is tested first, so the base lookup is asked only about direct elements.
    return element->get_parent() == this ? Group::getElementIndex(element) : -1;
}

// ---- Element operations ----

ElementRef SystemManager::addElement(const ElementRef& element) {
    requireElement(element.get());
    // With noTopMostIndex 3 and the element at 1, the index is 2: leaving lowers the marker to 2,
    // entering at 2 raises it to 3, and the element ends on top of its layer. A pop-up or a new
    // element goes to index 3 instead, and the marker becomes 4.
    int present = listedIndex(element.get());
    // The top of the ordinary layer once the element has left its present place.
    int index = (present >= 0 && present < _noTopMostIndex) ? _noTopMostIndex - 1 : _noTopMostIndex;
    return addElementAt(element, index);
}

ElementRef SystemManager::addElementAt(const ElementRef& element, int index) {
    // The manager cannot be its own element, so this request is answered with no change.
    if (element.object() == static_cast<Object*>(this)) return element;
    requireElement(element.get());
    int present = listedIndex(element.get());
    // The range check comes before any marker moves.
    checkForRangeError(index, present < 0);
    // A new element only enters, whereas a listed one also leaves its old place. The markers move
    // before the base class inserts, so they already count the element during that call.
    if (present < 0) {
        enterAt(index);
        return Group::addElementAt(element, index);
    }
    // Already in the list (any layer): the markers follow it once, and it moves in place
    // instead of being removed by the view that owned it.
    leaveAt(present);
    enterAt(index);
    // An element owned by a layer view is told that it has no owner now, so it changes hands
    // without a removal.
    if (element->get_owner() != static_cast<Object*>(this)) element->ownerChanged(nullptr);
    Group::setElementIndex(element.get(), index);
    return element;
}

ElementRef SystemManager::removeElementAt(int index) {
    // The base class removes first: if it throws on a bad index, the markers have not moved.
    ElementRef element = Group::removeElementAt(index);
    leaveAt(index);
    return element;
}

void SystemManager::removeAllElements() {
    // Each pass takes the bottom element and lowers the marker, which pulls the higher ones down
    // with it: markers 2, 3, 3, 4 end as 0, 1, 1, 2 and the upper layers keep their elements.
    while (_noTopMostIndex > 0) {
        Group::removeElementAt(0);
        set_noTopMostIndex(_noTopMostIndex - 1);
    }
}

bool SystemManager::containsElement(IVisualElement* element) {
    // The base test covers all layers, so a miss there settles the answer; the rest decides in
    // which layer the element lies.
    if (!GroupBase::containsElement(element)) return false;
    if (element->get_parent() == this) return Group::getElementIndex(element) < _noTopMostIndex;
    for (int i = 0; i < _noTopMostIndex; ++i) {
        // A deeper element counts when some container in the ordinary layer holds it. Elements
        // that are not containers give null here and are skipped.
        auto* container = dynamic_cast<IVisualElementContainer*>(Group::getElementAt(i).get());
        if (container && container->containsElement(element)) return true;
    }
    return false;
}

void SystemManager::elementRemoved(IVisualElement* element, int index, bool notifyListeners) {
    // The event goes out before the base class does its part of the removal.
    if (notifyListeners && element) element->dispatchEvent(make<Event>("removeFromSystemManager"));
    Group::elementRemoved(element, index, notifyListeners);
}

// ---- Primitives of the views ----

int SystemManager::get_raw_numElements() { return Group::get_numElements(); }
ElementRef SystemManager::raw_getElementAt(int index) { return Group::getElementAt(index); }
int SystemManager::raw_getElementIndex(IVisualElement* element) { return Group::getElementIndex(element); }
bool SystemManager::raw_containsElement(IVisualElement* element) { return GroupBase::containsElement(element); }

ElementRef SystemManager::raw_addElement(const ElementRef& element) {
    requireElement(element.get());
    int index = Group::get_numElements();
    // A listed element leaves its place before it is put back, so the last index is one lower:
    // with five elements it is 4, against 5 for a new one.
    if (element->get_parent() == this) --index;
    return raw_addElementAt(element, index);
}

ElementRef SystemManager::raw_addElementAt(const ElementRef& element, int index) {
    if (element.object() == static_cast<Object*>(this)) return element;
    requireElement(element.get());
    int present = listedIndex(element.get());
    // For a new element no marker moves here; the caller has to count it in.
    if (present < 0) return Group::addElementAt(element, index);
    checkForRangeError(index);
    // Only the leaving half is done here. The caller still has to count the element into its new
    // layer, as it does for a new one.
    leaveAt(present);
    if (element->get_owner() != static_cast<Object*>(this)) element->ownerChanged(nullptr);
    Group::setElementIndex(element.get(), index);
    return element;
}

ElementRef SystemManager::raw_removeElement(IVisualElement* element) {
    // The qualified call passes over this class's removeElementAt, which would shift a marker as
    // well.
    return Group::removeElementAt(Group::getElementIndex(element));
}

ElementRef SystemManager::raw_removeElementAt(int index) { return Group::removeElementAt(index); }

// Empties all layers, unlike removeAllElements, and leaves the markers at their old values.
void SystemManager::raw_removeAllElements() {
    while (Group::get_numElements() > 0) Group::removeElementAt(0);
}

void SystemManager::raw_setElementIndex(IVisualElement* element, int index) { Group::setElementIndex(element, index); }

void SystemManager::raw_swapElements(IVisualElement* element1, IVisualElement* element2) {
    // A swap leaves the number of elements in each layer as it was, so no marker has to move, even
    // when the two change layers.
    Group::swapElementsAt(Group::getElementIndex(element1), Group::getElementIndex(element2));
}

void SystemManager::raw_swapElementsAt(int index1, int index2) { Group::swapElementsAt(index1, index2); }

RT_REGISTER_CLASS(SystemManager, "org.zavevuzo.kivUI.managers.SystemManager", Group) {
    b.implements(ISystemManager::staticClass());
    RT_METHOD(onRightMouseClick);
    RT_METHOD(onRemoveFromStage);
    RT_METHOD(onResize);
    // Calls by name do not see the C++ default arguments, so they are repeated here and must agree
    // with the header.
    RT_METHOD(addEventListener, {Dynamic(false), Dynamic(0), Dynamic(true)});
    RT_METHOD(mouseEventHandler);
    RT_METHOD(keyDownHandler);
    RT_PROP(autoResize);
    // Guarded geometry, by name as well.
    RT_ACCESSORS(x);
    RT_ACCESSORS(width);
    RT_ACCESSORS(height);
    RT_ACCESSORS(scaleX);
    RT_ACCESSORS(scaleY);
    // y has no guard in this class, so its setter is the inherited one.
    RT_METHOD(set_y);
    RT_METHOD(setActualSize);
    RT_METHOD(setLayoutBoundsPosition);
    RT_METHOD(setLayoutBoundsSize);
    RT_METHOD(get_layout);
    RT_METHOD(set_layout);
    RT_ACCESSORS(layout);
    RT_PROP_READONLY(popUpContainer);
    RT_PROP_READONLY(toolTipContainer);
    RT_PROP_READONLY(cursorContainer);
    RT_METHOD(get_stage);  // the interface's member, called by name
    RT_PROP(noTopMostIndex);
    RT_PROP(topMostIndex);
    RT_PROP(toolTipIndex);
    RT_PROP(cursorIndex);
    // Marker writes by name go through the setters, so higher markers follow.
    RT_METHOD(addElement);
    RT_METHOD(addElementAt);
    RT_METHOD(removeElement);
    RT_METHOD(removeElementAt);
    RT_METHOD(removeAllElements);
    RT_METHOD(containsElement);
    RT_METHOD(elementRemoved, {Dynamic(true)});
    RT_METHOD(get_raw_numElements);
    RT_GETTER(raw_numElements);
    RT_METHOD(raw_getElementAt);
    RT_METHOD(raw_addElement);
    RT_METHOD(raw_addElementAt);
    RT_METHOD(raw_removeElement);
    RT_METHOD(raw_removeElementAt);
    RT_METHOD(raw_removeAllElements);
    RT_METHOD(raw_getElementIndex);
    RT_METHOD(raw_setElementIndex);
    RT_METHOD(raw_swapElements);
    RT_METHOD(raw_swapElementsAt);
    RT_METHOD(raw_containsElement);
}
