/*
 * Joins a list to a DropDownController, which decides when the drop-down opens and closes. While
 * it is open, _userProposedSelectedIndex holds the highlighted row apart from the real selection;
 * the controller's "close" then either commits that row or puts the highlight back. The list sends
 * its own "open" and "close" only after the next completed update, when the new skin state has
 * been through it. Changes that can alter the label's text set labelChanged, and commitProperties
 * refreshes the label once for all of them.
 */
#include "ui/components/supportClasses/DropDownListBase.h"
#include "kit/display/Error.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/SignOperation.h"
#include "ui/components/IItemRenderer.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/core/StaticReset.h"
#include "ui/events/UIEvent.h"

int DropDownListBase::PAGE_SIZE = 5;
UI_STATIC_RESET(DropDownListBase::PAGE_SIZE);

DropDownListBase::DropDownListBase() {
    captureItemRenderer = false;
    // Goes through the setter so that the handlers get hooked. The button and the drop-down follow
    // in partAdded once the skin supplies them.
    set_dropDownController(make<DropDownController>());
}

// ---- Open and close ----

void DropDownListBase::openDropDown() {
    if (_dropDownController) _dropDownController->openDropDown();
}

void DropDownListBase::closeDropDown(bool commit) {
    if (_dropDownController) _dropDownController->closeDropDown(commit);
}

// Adding and removing share one body, so the two always name the same pairs of event and handler.
void DropDownListBase::hookController(DropDownController* controller, bool on) {
    auto open = bindMethod(this, &DropDownListBase::dropDownController_openHandler);
    auto close = bindMethod(this, &DropDownListBase::dropDownController_closeHandler);
    if (on) {
        controller->addEventListener(UIEvent::OPEN, open);
        controller->addEventListener(UIEvent::CLOSE, close);
    } else {
        controller->removeEventListener(UIEvent::OPEN, open);
        controller->removeEventListener(UIEvent::CLOSE, close);
    }
}

Ref<DropDownController> DropDownListBase::set_dropDownController(const Ref<DropDownController>& value) {
    // Also keeps a repeated set from closing the drop-down and hooking the handlers twice.
    if (value == _dropDownController) return value;
    if (!value) Error::raise("dropDownController cannot be null: the drop-down keeps its controller");
    KeepAlive self(this);
    if (Ref<DropDownController> old = _dropDownController) {
        // Two controllers must never drive one drop-down: the old one closes as a cancel
        // while still heard, then lets go of the button and the drop-down.
        old->closeDropDown(false);
        // Only after the close above: unhooked earlier, the list would miss the cancel and keep
        // the open skin state and the moved highlight.
        hookController(old.get(), false);
        old->set_openButton(nullptr);
        old->set_dropDown(nullptr);
    }
    _dropDownController = value;
    hookController(value.get(), true);
    // Parts that are already there have had their partAdded call, so they are handed to the new
    // controller here.
    if (openButton) value->set_openButton(openButton.get());
    if (dropDown) value->set_dropDown(dropDown.get());
    return value;
}

double DropDownListBase::set_userProposedSelectedIndex(double value) { return _userProposedSelectedIndex = value; }

// Moves the highlight without touching the selection. With 4 proposed and 2 passed in, row 4 loses
// its mark, 2 is stored and row 2 gains it. The old index must be read before it is overwritten;
// when both are equal, the row ends up marked.
void DropDownListBase::changeHighlightedSelection(int newIndex, bool) {
    itemSelected(int(_userProposedSelectedIndex), false);
    set_userProposedSelectedIndex(newIndex);
    itemSelected(int(_userProposedSelectedIndex), true);
}

// ---- Overrides ----

void DropDownListBase::commitProperties() {
    // The base goes first, so that the label is built from the properties it has just committed.
    List::commitProperties();
    if (labelChanged) {
        labelChanged = false;
        updateLabelDisplay();
    }
}

void DropDownListBase::partAdded(const String& partName, const Dynamic& instance) {
    List::partAdded(partName, instance);
    if (!_dropDownController) return;
    // The part is recognised by comparing it with the fields, not by partName, so the fields must
    // be filled before this runs.
    if (openButton && SignOperation::equals(instance, Dynamic(openButton)))
        _dropDownController->set_openButton(openButton.get());
    else if (dropDown && SignOperation::equals(instance, Dynamic(dropDown)))
        _dropDownController->set_dropDown(dropDown.get());
}

void DropDownListBase::partRemoved(const String& partName, const Dynamic& instance) {
    // The controller lets go before the base does its own removal. This relies on the fields still
    // holding the part at that point.
    if (_dropDownController) {
        if (openButton && SignOperation::equals(instance, Dynamic(openButton)))
            _dropDownController->set_openButton(nullptr);
        if (dropDown && SignOperation::equals(instance, Dynamic(dropDown))) _dropDownController->set_dropDown(nullptr);
    }
    List::partRemoved(partName, instance);
}

String DropDownListBase::getCurrentSkinState() {
    // Disabled wins over open: a list disabled while its drop-down is showing gets the "disabled"
    // skin state.
    if (!get_enabled()) return "disabled";
    return get_isDropDownOpen() ? "open" : "normal";
}

ICollection* DropDownListBase::set_dataProvider(ICollection* value) {
    if (value == get_dataProvider()) return value;
    List::set_dataProvider(value);
    // A new source can put another item, and so another text, behind the same selected index.
    labelChanged = true;
    invalidateProperties();
    return value;
}

String DropDownListBase::set_labelField(const String& value) {
    if (value == get_labelField()) return value;
    List::set_labelField(value);
    labelChanged = true;
    invalidateProperties();
    return value;
}

Ref<Function> DropDownListBase::set_labelFunction(const Ref<Function>& value) {
    Ref<Function> current = get_labelFunction();
    // sameAs catches two function objects that stand for the same function, which a comparison of
    // the references alone would take for a change.
    if (value == current || (value && current && value->sameAs(current.get()))) return value;
    List::set_labelFunction(value);
    labelChanged = true;
    invalidateProperties();
    return value;
}

// Rows ask here whether to draw themselves selected, so the proposed index answers and not
// selectedIndex.
bool DropDownListBase::isItemIndexSelected(int index) { return _userProposedSelectedIndex == index; }

bool DropDownListBase::commitSelection(bool dispatchChangedEvents) {
    bool result = List::commitSelection(dispatchChangedEvents);
    // Refreshed at once rather than through labelChanged, so the label already fits the selection
    // when this returns.
    updateLabelDisplay();
    return result;
}

void DropDownListBase::dataProvider_collectionChangeHandler(CollectionEvent* event) {
    List::dataProvider_collectionChangeHandler(event);
    // An item may have been replaced or edited in place, which changes the text though the
    // selection stays.
    labelChanged = true;
    invalidateProperties();
}

void DropDownListBase::item_mouseDownHandler(MouseEvent* event) {
    // Listeners of "itemClick" and of the closing may release the list while this is still
    // running.
    KeepAlive self(this);
    List::item_mouseDownHandler(event);
    if (!event) return;
    dispatchListEvent(event, "itemClick", dynamic_cast<IItemRenderer*>(event->currentTarget.get()));
    // The commit below writes the proposed index into the selection. If the press has moved
    // selectedIndex from 0 to 3, a proposal still at 0 would undo it.
    set_userProposedSelectedIndex(get_selectedIndex());
    if (_dropDownController) _dropDownController->closeDropDown(true);
}

// ---- Controller events ----

void DropDownListBase::dropDownController_openHandler(Event*) {
    addEventListener(UIEvent::UPDATE_COMPLETE, bindMethod(this, &DropDownListBase::open_updateCompleteHandler));
    // Each opening starts with the highlight on the real selection, so closing without a move
    // commits the same index.
    set_userProposedSelectedIndex(get_selectedIndex());
    invalidateSkinState();
}

void DropDownListBase::open_updateCompleteHandler(Event*) {
    // Heard once per opening; left in place, it would send "open" again after each later update.
    removeEventListener(UIEvent::UPDATE_COMPLETE, bindMethod(this, &DropDownListBase::open_updateCompleteHandler));
    dispatchEvent(make<UIEvent>(UIEvent::OPEN));
}

void DropDownListBase::dropDownController_closeHandler(Event* event) {
    addEventListener(UIEvent::UPDATE_COMPLETE, bindMethod(this, &DropDownListBase::close_updateCompleteHandler));
    invalidateSkinState();
    // With row 2 selected and the highlight moved to 4, a cancel marks row 2 again and leaves the
    // selection alone, while a commit selects row 4.
    if (event && event->isDefaultPrevented())
        changeHighlightedSelection(get_selectedIndex());
    else
        setSelectedIndex(int(_userProposedSelectedIndex), true);
}

void DropDownListBase::close_updateCompleteHandler(Event*) {
    // Taken off before the dispatch, so a listener that reopens and closes the drop-down can
    // register it anew without losing it here.
    removeEventListener(UIEvent::UPDATE_COMPLETE, bindMethod(this, &DropDownListBase::close_updateCompleteHandler));
    dispatchEvent(make<UIEvent>(UIEvent::CLOSE));
}

RT_REGISTER_CLASS(DropDownListBase, "org.zavevuzo.kivUI.components.supportClasses.DropDownListBase", List) {
    using C = DropDownListBase;
    RT_FIELD(dropDown);
    RT_FIELD(openButton);
    RT_FIELD(labelChanged);
    RT_PROP(dropDownController);
    RT_PROP(userProposedSelectedIndex);
    b.staticField("PAGE_SIZE", &C::PAGE_SIZE);
    RT_PROP_ONLY_READONLY(isDropDownOpen);
    RT_METHOD(openDropDown);
    RT_METHOD(closeDropDown);
    RT_METHOD(updateLabelDisplay, {Dynamic()});
    RT_METHOD(changeHighlightedSelection, {Dynamic(false)});
    RT_METHOD(commitProperties);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(getCurrentSkinState);
    RT_METHOD(set_dataProvider);
    RT_METHOD(set_labelField);
    RT_METHOD(set_labelFunction);
    RT_METHOD(isItemIndexSelected);
    RT_METHOD(commitSelection, {Dynamic(true)});
    RT_METHOD(dataProvider_collectionChangeHandler);
    RT_METHOD(item_mouseDownHandler);
    RT_METHOD(dropDownController_openHandler);
    RT_METHOD(dropDownController_closeHandler);
    RT_METHOD(open_updateCompleteHandler);
    RT_METHOD(close_updateCompleteHandler);
    // The names must match the dropDown and openButton fields registered above, which partAdded
    // and partRemoved compare with.
    SkinPartUtil::declareSkinParts(b.info(), {"dropDown", "openButton"});
}
