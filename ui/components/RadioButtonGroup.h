#pragma once
// The exclusive selection among radio buttons: its members in breadth order of the display
// list (shallower first, then by position under one parent), the selected member and its
// value, a group-wide enabled flag and an optional veto on selections.
#include <vector>
#include "kit/events/EventDispatcher.h"
#include "runtime/Containers.h"

class DisplayObject;
class RadioButton;

class RadioButtonGroup : public EventDispatcher {
    RT_CLASS(RadioButtonGroup)
public:
    RadioButtonGroup();

    // ---- Fields (reflection order) ----
    // Called with the button about to be selected; a falsy answer vetoes.
    Ref<Function> checkSelectionFunction;
    // "radioButtonGroup" and the creation count; a group made for a name takes that name.
    String name;

    // The members in order, as a new array.
    Ref<Array> get_radioButtons();
    int get_numRadioButtons();
    // Null outside the members.
    Ref<RadioButton> getRadioButtonAt(int index);

    Ref<RadioButton> get_selection();
    // No "change": a selection made by code.
    RadioButton* set_selection(RadioButton* value);
    // The selection's value, else its label; null without a selection.
    Dynamic get_selectedValue();
    // Selects the first member whose value or label matches and is not vetoed; unmatched,
    // the request waits for members that join later.
    Dynamic set_selectedValue(const Dynamic& value);
    bool get_enabled() { return _enabled; }
    bool set_enabled(bool value);

    // ---- Membership ----
    void addInstance(RadioButton* instance);
    void removeInstance(RadioButton* instance);
    // With addListener the button rejoins when it is added to a parent again.
    void doRemoveInstance(RadioButton* instance, bool addListener = true);
    void radioButton_addedHandler(Event* event);
    void radioButton_removedHandler(Event* event);
    // -1, 0 or 1: shallower first, then by index under a common parent; 0 for a member off
    // the display list.
    double breadthOrderCompare(DisplayObject* a, DisplayObject* b);

    // ---- Selection ----
    // "valueCommit" unless value already is the selection; "change" when fireChange and
    // the selection changed.
    void setSelection(RadioButton* value, bool fireChange = true);
    // False when vetoed.
    bool changeSelection(int index, bool fireChange = true);

    // ---- Statics ----
    static int _ajc_groupCount;
    static int get_groupCount() { return _ajc_groupCount; }
    static int set_groupCount(int value) { return _ajc_groupCount = value; }

    // Reflection of the weak field.
    Ref<RadioButton> get__selection() const { return _selection.lock(); }
    void set__selection(RadioButton* value) { _selection.reset(value); }

private:
    // The members are held by their display parents: a group that outlives a dropped
    // container must not keep its buttons, nor a button's own group them.
    std::vector<WeakRef<RadioButton>> _radioButtons;
    bool _enabled = true;
    // A requested value that no member has matched yet.
    Dynamic _selectedValue;
    WeakRef<RadioButton> _selection;

    // Drops members that have died since.
    void prune();
    // Stable, and safe with a comparison that is not transitive (off-list members).
    void sortMembers();
    void renumber();
};
