#pragma once
// A drop-down list whose closed face is an editable text input. Typing opens the drop-down,
// finds the first item whose label starts with the typed text, completes the text with the
// rest of that label (selected, so further typing replaces it) and highlights the item;
// text that matches nothing stays as typed and, on a committing close, becomes a custom
// selected item. Its only input path is the text input's "change".
#include "ui/components/TextInput.h"
#include "ui/components/supportClasses/DropDownListBase.h"

class ComboBox : public DropDownListBase {
    RT_CLASS(ComboBox)
public:
    ComboBox();

    // ---- Fields (reflection order) ----
    // Skin part: the editable face.
    Ref<TextInput> textInput;
    // What a committing close commits; CUSTOM_SELECTED_ITEM for the typed text.
    double actualProposedSelectedIndex = NO_SELECTION;
    bool userTypedIntoText = false;
    // The text after the last change handled: a shorter text is a deletion.
    String previousTextInputText;
    // (comboBox, text) → the matching indices; replaces the built-in prefix match.
    Ref<Function> itemMatchingFunction;
    Ref<Function> get_labelToItemFunction() const { return _labelToItemFunction; }
    Ref<Function> set_labelToItemFunction(const Ref<Function>& value);
    Dynamic get_prompt() const { return _prompt; }
    Dynamic set_prompt(const Dynamic& value);
    int get_maxChars() const { return _maxChars; }
    int set_maxChars(int value);
    // Typing into a closed combo box opens it.
    bool openOnInput = true;
    Dynamic get_restrict() const { return _restrict1; }
    Dynamic set_restrict(const Dynamic& value);
    static int CUSTOM_SELECTED_ITEM;

    // ---- Overrides ----
    void commitProperties() override;
    // To the text element's field, where typing lands.
    void setFocus() override;
    Dynamic get_hostComponentKey() override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    int set_selectedIndex(int value) override;
    void itemRemoved(int index) override;
    double set_userProposedSelectedIndex(double value) override;
    void updateLabelDisplay(const Dynamic& item = Dynamic()) override;
    // Also writes the row's label into the text, all of it selected.
    void changeHighlightedSelection(int newIndex, bool scrollToTop = false) override;
    void dropDownController_openHandler(Event* event) override;
    void dropDownController_closeHandler(Event* event) override;

    // ---- Typing and matching ----
    void textInput_changeHandler(Event* event);
    void editingOpenHandler(Event* event);
    void processInputField();
    Ref<VectorInt> findMatchingItems(const String& input);
    // The first index in [startIndex, stopIndex) whose label starts with the text, -1 for none.
    double findStringLoop(const String& str, int startIndex, int stopIndex);
    void applySelection();
    // Null without a text input or for empty text.
    Dynamic getCustomSelectedItem();

private:
    // text → the custom item.
    Ref<Function> _labelToItemFunction;
    Dynamic _prompt;
    bool promptChanged = false;
    int _maxChars = 0;
    bool maxCharsChanged = false;
    Dynamic _restrict1;
    bool restrictChanged = false;

    // The candidates of the matching function, or -1 when it answered nothing usable.
    int firstMatch(const String& text);
};
