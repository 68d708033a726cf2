/*
 * Keeps a weak, display-ordered list of radio buttons and moves one selection among them. Joining
 * sorts and renumbers the list, then applies a selected value that is still waiting for its
 * button. A button taken off its parent leaves the group but is watched, so that adding it again
 * brings it back. Selection changes by button, value or press meet in changeSelection, where a
 * check function can refuse them; CHANGE is sent if the caller asks for it, VALUE_COMMIT also for
 * changes made by code.
 */
#include "ui/components/RadioButtonGroup.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/RadioButton.h"
#include "ui/core/IVisualElementContainer.h"
#include "ui/core/StaticReset.h"
#include "ui/events/UIEvent.h"

// Gives default names "radioButtonGroup0", "radioButtonGroup1" and so on. Automatic groups use up
// a number too, before RadioButton::get_group renames them.
int RadioButtonGroup::_ajc_groupCount = 0;
UI_STATIC_RESET(RadioButtonGroup::_ajc_groupCount);

namespace {
const String kNumRadioButtonsChanged = "numRadioButtonsChanged";

// A child's place under its parent: its element index where the parent manages elements.
int indexUnder(DisplayObjectContainer* parent, DisplayObject* child) {
    auto* container = dynamic_cast<IVisualElementContainer*>(parent);
    auto* element = dynamic_cast<IVisualElement*>(child);
    if (container && element) return container->getElementIndex(element);
    return parent->getChildIndex(child);
}
}  // namespace

RadioButtonGroup::RadioButtonGroup() : EventDispatcher(nullptr) {
    name = "radioButtonGroup" + std::to_string(_ajc_groupCount);
    ++_ajc_groupCount;
}

// ---- Members ----

void RadioButtonGroup::prune() {
    // Members are held weakly and can die without leaving, so code that counts or indexes the list
    // prunes first.
    std::erase_if(_radioButtons, [](const WeakRef<RadioButton>& w) { return w.expired(); });
}

void RadioButtonGroup::renumber() {
    for (size_t i = 0; i < _radioButtons.size(); ++i)
        if (Ref<RadioButton> rb = _radioButtons[i].lock()) rb->indexNumber = int(i);
}

void RadioButtonGroup::sortMembers() {
    // Insertion sort: a member off the display list compares equal to everything, which
    // the standard sorts do not allow.
    for (size_t i = 1; i < _radioButtons.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            Ref<RadioButton> a = _radioButtons[j - 1].lock(), b = _radioButtons[j].lock();
            // Stopping at equality keeps the order of members that cannot be compared. Appending B
            // to A, C, where B sits between them, swaps it with C and stops at A.
            if (breadthOrderCompare(a.get(), b.get()) <= 0) break;
            std::swap(_radioButtons[j - 1], _radioButtons[j]);
        }
    }
}

Ref<Array> RadioButtonGroup::get_radioButtons() {
    prune();
    // A new array of strong references: changing it does not change the group.
    auto list = make<Array>();
    for (const auto& w : _radioButtons) list->push(Dynamic(w.lock().get()));
    return list;
}

int RadioButtonGroup::get_numRadioButtons() {
    prune();
    return int(_radioButtons.size());
}

Ref<RadioButton> RadioButtonGroup::getRadioButtonAt(int index) {
    // The count prunes the list first, so an index in range meets a living member.
    if (index < 0 || index >= get_numRadioButtons()) return nullptr;
    return _radioButtons[size_t(index)].lock();
}

double RadioButtonGroup::breadthOrderCompare(DisplayObject* a, DisplayObject* b) {
    if (!a || !b) return 0;
    DisplayObjectContainer* aParent = a->get_parent();
    DisplayObjectContainer* bParent = b->get_parent();
    if (!aParent || !bParent) return 0;
    auto* aComponent = dynamic_cast<UIComponent*>(a);
    auto* bComponent = dynamic_cast<UIComponent*>(b);
    int aLevel = aComponent ? aComponent->get_nestLevel() : -1;
    int bLevel = bComponent ? bComponent->get_nestLevel() : -1;
    int aIndex = 0, bIndex = 0;
    // Child indexes mean something only under a common parent; otherwise both stay 0 and the nest
    // level decides alone.
    if (aParent == bParent) {
        aIndex = indexUnder(aParent, a);
        bIndex = indexUnder(bParent, b);
    }
    // Shallower comes first, then the lower index: siblings at 2 and 5 give -1. Members of equal
    // level under different parents are ordered by those parents, climbing until a level or index
    // differs. Reaching an object without a parent gives 0.
    if (aLevel > bLevel || aIndex > bIndex) return 1;
    if (aLevel < bLevel || bIndex > aIndex) return -1;
    if (a == b) return 0;
    return breadthOrderCompare(aParent, bParent);
}

void RadioButtonGroup::addInstance(RadioButton* instance) {
    if (!instance) return;
    KeepAlive self(this);
    instance->addEventListener(Event::REMOVED, bindMethod(this, &RadioButtonGroup::radioButton_removedHandler));
    prune();
    // The button must be in the list before the selection steps below, which look it up there.
    _radioButtons.emplace_back(instance);
    sortMembers();
    renumber();
    // A selectedValue that matched no button is kept and tried again on each join. With "b" set on
    // an empty group, the button whose value is "b" is selected when it joins, unless the check
    // function refuses.
    if (!_selectedValue.isNull()) set_selectedValue(_selectedValue);
    // A button that arrives selected takes over the selection, without a CHANGE event.
    if (instance->get_selected() && instance != _selection.lock().get()) setSelection(instance, false);
    instance->radioButtonGroup.reset(this);
    // The group's enabled flag now counts for the button, which can change its skin state.
    instance->invalidateSkinState();
    dispatchEvent(make<Event>(kNumRadioButtonsChanged));
}

void RadioButtonGroup::removeInstance(RadioButton* instance) { doRemoveInstance(instance, false); }

void RadioButtonGroup::doRemoveInstance(RadioButton* instance, bool addListener) {
    if (!instance) return;
    KeepAlive self(this);
    Ref<RadioButton> held(instance);
    prune();
    bool found = false;
    for (size_t i = 0; i < _radioButtons.size();) {
        Ref<RadioButton> rb = _radioButtons[i].lock();
        if (found) {
            // Members after the removed one move up: removing index 1 of 0, 1, 2, 3 leaves the
            // last two with 1 and 2. The erase does not advance i, so the next member is not
            // skipped.
            if (rb) --rb->indexNumber;
            ++i;
            continue;
        }
        if (rb.get() != instance) {
            ++i;
            continue;
        }
        // Set when the button left the display list rather than the group: the listener lets it
        // rejoin later.
        if (addListener)
            instance->addEventListener(Event::ADDED, bindMethod(this, &RadioButtonGroup::radioButton_addedHandler));
        // The button's own selected flag is left alone, so a selected button that rejoins can
        // become the selection again through addInstance.
        if (_selection.lock().get() == instance) _selection.reset(nullptr);
        instance->radioButtonGroup.reset(nullptr);
        instance->invalidateSkinState();
        _radioButtons.erase(_radioButtons.begin() + ptrdiff_t(i));
        found = true;
    }
    if (found) dispatchEvent(make<Event>(kNumRadioButtonsChanged));
}

void RadioButtonGroup::radioButton_removedHandler(Event* event) {
    auto* rb = dynamic_cast<RadioButton*>(event->target.get());
    if (!rb) return;
    rb->removeEventListener(Event::REMOVED, bindMethod(this, &RadioButtonGroup::radioButton_removedHandler));
    // Swaps the REMOVED listener for an ADDED one; radioButton_addedHandler swaps them back.
    doRemoveInstance(rb, true);
}

void RadioButtonGroup::radioButton_addedHandler(Event* event) {
    auto* rb = dynamic_cast<RadioButton*>(event->target.get());
    if (!rb) return;
    rb->removeEventListener(Event::ADDED, bindMethod(this, &RadioButtonGroup::radioButton_addedHandler));
    // Joining anew sorts the list again, as the button may return at another place.
    addInstance(rb);
}

// ---- Selection ----

Ref<RadioButton> RadioButtonGroup::get_selection() { return _selection.lock(); }

RadioButton* RadioButtonGroup::set_selection(RadioButton* value) {
    // No CHANGE event for a selection made by code; a press goes through setSelection with
    // fireChange set.
    if (value != _selection.lock().get()) setSelection(value, false);
    return value;
}

bool RadioButtonGroup::set_enabled(bool value) {
    if (!::assign(_enabled, value)) return value;
    KeepAlive self(this);
    prune();
    // Works on a copy, so the loop stays valid if a call on a member alters the list.
    for (const auto& w : std::vector<WeakRef<RadioButton>>(_radioButtons)) {
        Ref<RadioButton> rb = w.lock();
        if (!rb) continue;
        rb->invalidateSkinState();
        // The members' enabled flag just changed: a held press stops repeating.
        rb->checkButtonDownConditions();
    }
    return value;
}

Dynamic RadioButtonGroup::get_selectedValue() {
    Ref<RadioButton> s = _selection.lock();
    if (!s) return Dynamic();
    Dynamic v = s->get_value();
    // A member without a value answers with its label: a button labelled "Small" gives "Small".
    return v.isNull() ? Dynamic(s->get_label()) : v;
}

Dynamic RadioButtonGroup::set_selectedValue(const Dynamic& value) {
    KeepAlive self(this);
    // Remembered until a member accepts it; addInstance tries it again.
    _selectedValue = value;
    if (value.isNull()) {
        setSelection(nullptr, false);
        return value;
    }
    int n = get_numRadioButtons();
    for (int i = 0; i < n; ++i) {
        Ref<RadioButton> rb = getRadioButtonAt(i);
        if (!rb) continue;
        // The value must match strictly, the label loosely. Members are tried in list order, and
        // if the check function refuses one, the search goes on to the next match.
        if (!Dynamic::strictEquals(rb->get_value(), value) && !Dynamic::looseEquals(Dynamic(rb->get_label()), value))
            continue;
        if (changeSelection(i, false)) {
            _selectedValue = Dynamic();
            dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
            break;
        }
    }
    return value;
}

void RadioButtonGroup::setSelection(RadioButton* value, bool fireChange) {
    KeepAlive self(this);
    Ref<RadioButton> old = _selection.lock();
    if (value == old.get()) return;
    if (!value) {
        if (old) {
            old->set_selected(false);
            _selection.reset(nullptr);
            if (fireChange) dispatchEvent(make<Event>(Event::CHANGE));
        }
    } else {
        int n = get_numRadioButtons();
        for (int i = 0; i < n; ++i) {
            if (getRadioButtonAt(i).get() == value) {
                changeSelection(i, fireChange);
                break;
            }
        }
    }
    // Sent last, when the selection has settled. A refused change gets here too, so listeners
    // should read the selection instead of assuming it moved.
    dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
}

bool RadioButtonGroup::changeSelection(int index, bool fireChange) {
    KeepAlive self(this);
    Ref<RadioButton> rb = getRadioButtonAt(index);
    if (checkSelectionFunction) {
        // Asked before anything changes, so a refusal leaves both buttons and the selection as
        // they were.
        Dynamic answer = checkSelectionFunction->call({Dynamic(rb.get())});
        if (!answer.toBool()) return false;
    }
    Ref<RadioButton> old = _selection.lock();
    if (rb && rb != old) {
        // When a press moves the selection from A to B, A is deselected and sends CHANGE while it
        // is still the group's selection; then B is selected and the group sends its own CHANGE.
        if (old) {
            old->set_selected(false);
            if (fireChange) old->dispatchEvent(make<Event>(Event::CHANGE));
        }
        _selection.reset(rb.get());
        rb->set_selected(true);
        if (fireChange) dispatchEvent(make<Event>(Event::CHANGE));
    }
    // True also if the button was already selected, so set_selectedValue counts that as a match.
    return true;
}

RT_REGISTER_CLASS(RadioButtonGroup, "org.zavevuzo.kivUI.components.RadioButtonGroup", EventDispatcher) {
    using C = RadioButtonGroup;
    RT_FIELD(checkSelectionFunction);
    RT_FIELD(name);
    RT_GETTER(radioButtons);
    RT_FIELD(_enabled);
    RT_FIELD(_selectedValue);
    RT_PROP_ONLY(_selection);
    b.staticProperty("groupCount", &C::get_groupCount, &C::set_groupCount);
    RT_GETTER(numRadioButtons);
    RT_ACCESSORS(selection);
    RT_ACCESSORS(selectedValue);
    RT_ACCESSORS(enabled);
    RT_METHOD(getRadioButtonAt);
    RT_METHOD(addInstance);
    RT_METHOD(removeInstance);
    RT_METHOD(doRemoveInstance, {Dynamic(true)});
    RT_METHOD(setSelection, {Dynamic(true)});
    RT_METHOD(changeSelection, {Dynamic(true)});
    RT_METHOD(breadthOrderCompare);
    RT_METHOD(radioButton_addedHandler);
    RT_METHOD(radioButton_removedHandler);
}
