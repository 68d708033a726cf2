#pragma once
// A list whose rows show in a drop-down that opens from a button. Its controller (joined
// to the skin parts openButton and dropDown) decides when it opens and closes; while open
// the highlighted row is the user-proposed index, committed as the selection when the
// drop-down closes with commit and put back when it closes as a cancel. The component's
// own "open" and "close" come after the next "updateComplete". The closed face's label is
// the subclasses' business (updateLabelDisplay), kept up to date here.
#include "kit/events/MouseEvent.h"
#include "ui/components/List.h"
#include "ui/components/supportClasses/ButtonBase.h"
#include "ui/components/supportClasses/DropDownController.h"

class DropDownListBase : public List {
    RT_CLASS(DropDownListBase)
public:
    DropDownListBase();

    // ---- Fields (reflection order) ----
    // Skin part: what shows while open.
    Ref<DisplayObject> dropDown;
    // Skin part: the button that opens it.
    Ref<ButtonBase> openButton;
    // Read by nothing in the framework.
    static int PAGE_SIZE;

    // ---- Open and close ----
    bool get_isDropDownOpen() const { return _dropDownController && _dropDownController->get_isOpen(); }
    void openDropDown();
    void closeDropDown(bool commit);
    Ref<DropDownController> get_dropDownController() const { return _dropDownController; }
    // Null is refused with an Error; a replaced controller is closed as a cancel and let go.
    Ref<DropDownController> set_dropDownController(const Ref<DropDownController>& value);

    double get_userProposedSelectedIndex() const { return _userProposedSelectedIndex; }
    virtual double set_userProposedSelectedIndex(double value);
    // Shows the item's label, or the selected item's for null; nothing here.
    virtual void updateLabelDisplay(const Dynamic& item = Dynamic()) {}
    // Moves the highlight only; the flag is not read.
    virtual void changeHighlightedSelection(int newIndex, bool scrollToTop = false);

    // ---- Overrides ----
    void commitProperties() override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    String getCurrentSkinState() override;
    // Each acts only on a new value: the label is then rebuilt.
    ICollection* set_dataProvider(ICollection* value) override;
    String set_labelField(const String& value) override;
    Ref<Function> set_labelFunction(const Ref<Function>& value) override;
    // The proposed row, not the committed one.
    bool isItemIndexSelected(int index) override;
    bool commitSelection(bool dispatchChangedEvents = true) override;
    void dataProvider_collectionChangeHandler(CollectionEvent* event) override;
    // A press on a row: "itemClick", then a committing close.
    void item_mouseDownHandler(MouseEvent* event) override;

    // ---- Controller events ----
    virtual void dropDownController_openHandler(Event* event);
    virtual void dropDownController_closeHandler(Event* event);
    void open_updateCompleteHandler(Event* event);
    void close_updateCompleteHandler(Event* event);

private:
    // The closed face's label is rebuilt in the next properties pass.
    bool labelChanged = false;
    Ref<DropDownController> _dropDownController;
    // The highlighted row while open: an index, -1, or CUSTOM_SELECTED_ITEM.
    double _userProposedSelectedIndex = NO_SELECTION;

    void hookController(DropDownController* controller, bool on);
};
