/*
 * Joins a text input to a drop-down list, completing what is typed and turning it into a selection
 * on closing. A change of the text goes through textInput_changeHandler to processInputField,
 * which looks for a match, highlights it and fills in the rest of its label. When the list closes,
 * applySelection commits actualProposedSelectedIndex, either an index or the custom marker that
 * stands for the typed text. previousTextInputText tells typing from deleting, so code that sets
 * the text must update it too; userTypedIntoText decides how the list opens.
 */
#include "ui/components/ComboBox.h"
#include "kit/display/InteractiveObject.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utf8StringOperation.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/core/StaticReset.h"
#include "ui/events/UIEvent.h"
#include "ui/text/TextBase.h"
#include "ui/text/UITextField.h"

int ComboBox::CUSTOM_SELECTED_ITEM = ListBase::CUSTOM_SELECTED_ITEM;
UI_STATIC_RESET(ComboBox::CUSTOM_SELECTED_ITEM);

namespace {
// Lengths are in code points and not bytes: a letter such as 中, three bytes in UTF-8, counts as 1.
// Prefix cuts and text selections use the same unit.
int codePoints(const String& s) { return Utf8StringOperation::stringLength(s); }

// Only a to z change: every other byte, multi-byte letters included, stays as it is.
String upperAz(const String& s) {
    String out = s;
    // In UTF-8 the bytes of a multi-byte letter are all 0x80 or above, so none falls between a and
    // z.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool sameFunction(const Ref<Function>& a, const Ref<Function>& b) {
    // Binding one method twice can give two Function objects; sameAs keeps such a repeat from
    // counting as a change. Two nulls are equal by the first test.
    return a == b || (a && b && a->sameAs(b.get()));
}
}  // namespace

// applySelection may hand over an item made from typed text that the provider does not hold.
ComboBox::ComboBox() { allowCustomSelectedItem = true; }

Dynamic ComboBox::get_hostComponentKey() { return Dynamic(ComboBox::staticClass()); }

// ---- Properties ----

Ref<Function> ComboBox::set_labelToItemFunction(const Ref<Function>& value) {
    if (sameFunction(value, _labelToItemFunction)) return value;
    _labelToItemFunction = value;
    invalidateProperties();
    return value;
}

Dynamic ComboBox::set_prompt(const Dynamic& value) {
    if (SignOperation::equals(value, _prompt)) return value;
    _prompt = value;
    promptChanged = true;
    invalidateProperties();
    return value;
}

int ComboBox::set_maxChars(int value) {
    assign(_maxChars, value, maxCharsChanged, Invalidate::Properties);
    return value;
}

Dynamic ComboBox::set_restrict(const Dynamic& value) {
    if (SignOperation::equals(value, _restrict1)) return value;
    _restrict1 = value;
    restrictChanged = true;
    invalidateProperties();
    return value;
}

int ComboBox::set_selectedIndex(int value) {
    DropDownListBase::set_selectedIndex(value);
    // Kept in step with the base, so that closing the list commits this index and not one left
    // from earlier typing or highlighting.
    actualProposedSelectedIndex = value;
    return value;
}

double ComboBox::set_userProposedSelectedIndex(double value) {
    DropDownListBase::set_userProposedSelectedIndex(value);
    actualProposedSelectedIndex = value;
    return value;
}

void ComboBox::setFocus() {
    Stage* stage = get_stage();
    if (!stage || !textInput) return;
    // Null when the display cannot take focus; the focus then stays where it is.
    auto* target = dynamic_cast<InteractiveObject*>(textInput->textDisplay.get());
    // A text element takes typing through its inner field: focused itself, it would type nowhere.
    if (auto* text = dynamic_cast<TextBase*>(target); text && text->textField) target = text->textField.get();
    if (target) stage->set_focus(target);
}

// ---- Properties pass ----

void ComboBox::commitProperties() {
    // Saved first, because the next statement and the base commit may change the field while the
    // end of this method still needs the request.
    int requested = _proposedSelectedIndex;
    // A custom index without its item has nothing to commit.
    if (requested == CUSTOM_SELECTED_ITEM && _pendingSelectedItem.isNull()) _proposedSelectedIndex = NO_PROPOSED_SELECTION;
    DropDownListBase::commitProperties();
    // A flag is cleared only once a text input has taken the value, so a change made before the
    // skin supplies one is not lost.
    if (textInput) {
        if (promptChanged) {
            textInput->set_prompt(_prompt);
            promptChanged = false;
        }
        if (maxCharsChanged) {
            textInput->set_maxChars(_maxChars);
            maxCharsChanged = false;
        }
        if (restrictChanged) {
            textInput->set_restrict(_restrict1);
            restrictChanged = false;
        }
    }
    // A selection was asked for and none came of it, so the old label must go. Without a request
    // the text stays, which keeps half-typed input from being wiped by an unrelated properties
    // pass.
    if (requested != NO_PROPOSED_SELECTION && get_selectedIndex() == NO_SELECTION && textInput) {
        textInput->set_text("");
        previousTextInputText = "";
    }
}

// ---- Skin parts ----

void ComboBox::partAdded(const String& partName, const Dynamic& instance) {
    DropDownListBase::partAdded(partName, instance);
    if (!textInput || !SignOperation::equals(instance, Dynamic(textInput))) return;
    // The label is filled in before the listener is attached, so filling it cannot be mistaken for
    // typing.
    updateLabelDisplay();
    textInput->addEventListener(Event::CHANGE, bindMethod(this, &ComboBox::textInput_changeHandler));
    // Every text input the combo box gets shows its prompt, not only the first one.
    textInput->set_prompt(_prompt);
    promptChanged = false;
    textInput->set_maxChars(_maxChars);
    textInput->set_restrict(_restrict1);
}

void ComboBox::partRemoved(const String& partName, const Dynamic& instance) {
    DropDownListBase::partRemoved(partName, instance);
    if (textInput && SignOperation::equals(instance, Dynamic(textInput)))
        textInput->removeEventListener(Event::CHANGE, bindMethod(this, &ComboBox::textInput_changeHandler));
}

// ---- Label ----

void ComboBox::updateLabelDisplay(const Dynamic& item) {
    DropDownListBase::updateLabelDisplay(item);
    if (!textInput) return;
    Dynamic shown = item.isNull() ? get_selectedItem() : item;
    // With nothing selected the text is left alone, since it may be what the user is typing.
    if (shown.isNull()) return;
    String label = itemToLabel(shown);
    textInput->set_text(label);
    previousTextInputText = label;
}

void ComboBox::itemRemoved(int index) {
    // Compared before the base call, which may move the selected index.
    if (index == get_selectedIndex()) updateLabelDisplay(Dynamic(String()));
    DropDownListBase::itemRemoved(index);
}

void ComboBox::changeHighlightedSelection(int newIndex, bool scrollToTop) {
    // Writes the highlighted item's whole label into the input and selects all of it. The typing
    // code calls the base version directly instead, as this would overwrite the user's text and
    // lose the caret position. A negative index leaves the text as it is.
    DropDownListBase::changeHighlightedSelection(newIndex, scrollToTop);
    if (newIndex < 0 || !textInput) return;
    ICollection* dp = get_dataProvider();
    if (!dp) return;
    Dynamic item = dp->getItemAt(newIndex);
    if (item.isNull()) return;
    String label = itemToLabel(item);
    textInput->set_text(label);
    previousTextInputText = label;
    textInput->selectAll();
    userTypedIntoText = false;
}

// ---- Opening and closing ----

void ComboBox::dropDownController_openHandler(Event* event) {
    // The index set below also goes into actualProposedSelectedIndex, so a list closed without
    // further action commits the index it opened with.
    DropDownListBase::dropDownController_openHandler(event);
    // A drop-down opened by typing starts with no highlight.
    set_userProposedSelectedIndex(userTypedIntoText ? NO_SELECTION : get_selectedIndex());
}

void ComboBox::dropDownController_closeHandler(Event* event) {
    DropDownListBase::dropDownController_closeHandler(event);
    // A close event whose default was prevented commits nothing, and the pending index and typing
    // flag remain.
    if (event && !event->isDefaultPrevented()) applySelection();
}

void ComboBox::applySelection() {
    // If the typed text is to be the selection, "Pear" becomes the item "Pear", or whatever
    // labelToItemFunction makes of it. Empty text, or a null from that function, clears the
    // selection.
    if (actualProposedSelectedIndex == CUSTOM_SELECTED_ITEM) {
        Dynamic item = getCustomSelectedItem();
        if (!item.isNull())
            setSelectedItem(item, true);
        else
            setSelectedIndex(NO_SELECTION, true);
    } else {
        setSelectedIndex(int(actualProposedSelectedIndex), true);
    }
    if (textInput) textInput->setSelection(-1, -1);
    // The next opening then starts from the selected index again.
    userTypedIntoText = false;
}

Dynamic ComboBox::getCustomSelectedItem() {
    if (!textInput) return Dynamic();
    String text = textInput->get_text();
    if (text.empty()) return Dynamic();
    if (_labelToItemFunction) return _labelToItemFunction->call({Dynamic(text)});
    return Dynamic(text);
}

// ---- Typing and matching ----

void ComboBox::textInput_changeHandler(Event*) {
    if (!textInput) return;
    // Matching can run application functions, which may release the last outside reference to this
    // combo box.
    KeepAlive self(this);
    // Set before openDropDown, because the open handler reads it to choose the first highlight.
    userTypedIntoText = true;
    String text = textInput->get_text();
    // Say "a" was completed to "apple", so the previous length is 5. Typing p over the selected
    // tail gives "ap", length 2, which counts as a deletion and is not completed; the next p gives
    // "app", 3 against 2, and completes again.
    if (codePoints(previousTextInputText) > codePoints(text)) {
        // A deletion (typing over a completed tail counts as one): no completion.
        DropDownListBase::changeHighlightedSelection(CUSTOM_SELECTED_ITEM);
    } else if (text != previousTextInputText) {
        // With the list shut, matching waits for the OPEN event and is done by editingOpenHandler.
        if (openOnInput && !get_isDropDownOpen()) {
            openDropDown();
            addEventListener(UIEvent::OPEN, bindMethod(this, &ComboBox::editingOpenHandler));
            return;
        }
        processInputField();
    }
    // Read again because completion may have replaced the text.
    if (textInput) previousTextInputText = textInput->get_text();
}

void ComboBox::editingOpenHandler(Event*) {
    // Removed at once, so a later opening by other means does not run the matching.
    removeEventListener(UIEvent::OPEN, bindMethod(this, &ComboBox::editingOpenHandler));
    processInputField();
}

int ComboBox::firstMatch(const String& text) {
    ICollection* dp = get_dataProvider();
    int length = dp ? dp->get_length() : 0;
    if (!itemMatchingFunction) {
        Ref<VectorInt> found = findMatchingItems(text);
        return found->items.empty() ? -1 : found->items.front();
    }
    // Anything but a list whose first entry is an index of the provider is no match.
    Dynamic answer = itemMatchingFunction->call({Dynamic(this), Dynamic(text)});
    Dynamic first;
    if (auto* v = answer.as<VectorInt>()) {
        if (!v->items.empty()) first = Dynamic(v->items.front());
    } else if (auto* vo = answer.as<VectorObject>()) {
        if (!vo->items.empty()) first = vo->items.front();
    } else if (auto* vf = answer.as<VectorFloat>()) {
        if (!vf->items.empty()) first = Dynamic(vf->items.front());
    } else if (auto* a = answer.as<Array>()) {
        if (a->length() > 0) first = a->get(0);
    }
    if (!first.isNumber()) return -1;
    double index = first.toNumber();
    // Written as a negated range so that NaN fails too. A fraction in range is cut down: 2.7 gives
    // 2.
    if (!(index >= 0 && index < length)) return -1;
    return int(index);
}

void ComboBox::processInputField() {
    // Set ahead of the early returns, so that without a match the typed text itself is what
    // closing commits.
    actualProposedSelectedIndex = CUSTOM_SELECTED_ITEM;
    ICollection* dp = get_dataProvider();
    if (!dp || dp->get_length() <= 0 || !textInput) return;
    String text = textInput->get_text();
    // An empty input highlights nothing, while text that matches no item highlights the custom
    // marker and stays as typed.
    if (text.empty()) {
        DropDownListBase::changeHighlightedSelection(NO_SELECTION);
        return;
    }
    int match = firstMatch(text);
    if (match < 0) {
        DropDownListBase::changeHighlightedSelection(CUSTOM_SELECTED_ITEM);
        return;
    }
    DropDownListBase::changeHighlightedSelection(match, true);
    int typedLength = codePoints(text);
    Dynamic item = dp->getItemAt(match);
    if (item.isNull() || !textInput) return;
    String label = itemToLabel(item);
    // The whole label replaces the input, so the typed part takes on the label's upper and lower
    // case.
    textInput->set_text(label);
    previousTextInputText = label;
    // With "ap" typed and "apple" found, 2 to 5 selects "ple", and the next key replaces it.
    textInput->setSelection(typedLength, codePoints(label));
}

Ref<VectorInt> ComboBox::findMatchingItems(const String& input) {
    auto result = make<VectorInt>();
    ICollection* dp = get_dataProvider();
    // Gives one index at most, in the same list form that an itemMatchingFunction may return.
    int found = int(findStringLoop(input, 0, dp ? dp->get_length() : 0));
    if (found != -1) result->push(found);
    return result;
}

double ComboBox::findStringLoop(const String& str, int startIndex, int stopIndex) {
    ICollection* dp = get_dataProvider();
    if (!dp) return -1;
    int n = codePoints(str);
    String wanted = upperAz(str);
    // startIndex is included and stopIndex is not. The provider's length is a second bound, so a
    // stopIndex below startIndex searches to the end.
    for (int i = startIndex; i != stopIndex && i < dp->get_length(); ++i) {
        String label = itemToLabel(dp->getItemAt(i));
        // Cutting the label to the typed length makes this a prefix test: "AP" against "apple"
        // compares "AP" with "ap", equal once upper-cased. A shorter label is compared whole and
        // fails. Letters outside a to z must match exactly, so "É" does not find "é".
        String cut = codePoints(label) > n ? Utf8StringOperation::stringSubStr(label, 0, n) : label;
        if (cut == str || upperAz(cut) == wanted) return i;
    }
    return -1;
}

RT_REGISTER_CLASS(ComboBox, "org.zavevuzo.kivUI.components.ComboBox", DropDownListBase) {
    using C = ComboBox;
    RT_FIELD(textInput);
    RT_FIELD(actualProposedSelectedIndex);
    RT_FIELD(userTypedIntoText);
    RT_FIELD(previousTextInputText);
    RT_FIELD(itemMatchingFunction);
    RT_PROP(labelToItemFunction);
    RT_PROP(prompt);
    RT_FIELD(promptChanged);
    RT_PROP(maxChars);
    RT_FIELD(maxCharsChanged);
    RT_FIELD(openOnInput);
    RT_FIELD(_restrict1);
    RT_PROP_ONLY(restrict);
    RT_FIELD(restrictChanged);
    // Registered by address, so a value set through the runtime is the one the C++ code reads.
    b.staticField("CUSTOM_SELECTED_ITEM", &C::CUSTOM_SELECTED_ITEM);
    RT_METHOD(commitProperties);
    RT_METHOD(setFocus);
    RT_GETTER(hostComponentKey);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(set_selectedIndex);
    RT_METHOD(itemRemoved);
    RT_METHOD(set_userProposedSelectedIndex);
    // The default arguments listed here have to agree with those the C++ callers rely on.
    RT_METHOD(updateLabelDisplay, {Dynamic()});
    RT_METHOD(changeHighlightedSelection, {Dynamic(false)});
    RT_METHOD(dropDownController_openHandler);
    RT_METHOD(dropDownController_closeHandler);
    RT_METHOD(textInput_changeHandler);
    RT_METHOD(editingOpenHandler);
    RT_METHOD(processInputField);
    RT_METHOD(findMatchingItems);
    RT_METHOD(findStringLoop);
    RT_METHOD(applySelection);
    RT_METHOD(getCustomSelectedItem);
    SkinPartUtil::declareSkinParts(b.info(), {"textInput"});
}
