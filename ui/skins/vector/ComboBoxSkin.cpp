/*
 * Assembles the combo box from a button and a text input, each given its own skin class, and
 * leaves the drop-down unbuilt until it is needed. State changes arrive in commitCurrentState(),
 * which lets dropdownlook::showState() decide whether to open or hide. The first opening goes
 * through createPopUp(), which fills the remaining part fields. From then on, resizing the
 * drop-down redraws its frame through onResize().
 */
#include "ui/skins/vector/ComboBoxSkin.h"
#include "runtime/Bind.h"
#include "ui/components/Button.h"
#include "ui/components/DataGroup.h"
#include "ui/components/PopUpAnchor.h"
#include "ui/components/Scroller.h"
#include "ui/components/TextInput.h"
#include "ui/skins/vector/ComboBoxButtonSkin.h"
#include "ui/skins/vector/ComboBoxTextInputSkin.h"
#include "ui/skins/vector/DropDownLook.h"
#include "ui/skins/vector/VectorLook.h"

ComboBoxSkin::ComboBoxSkin() {
    set_states(Array::of({Dynamic("normal"), Dynamic("open"), Dynamic("disabled")}));
}

void ComboBoxSkin::createChildren() {
    VectorSkin::createChildren();
    openButton = make<Button>();
    openButton->set_width(20);
    openButton->set_right(0);
    openButton->set_top(0);
    openButton->set_bottom(0);
    openButton->set_skinName(Dynamic(ComboBoxButtonSkin::staticClass()));
    addElement(openButton.get());

    // One pixel over the button, and drawn above it.
    textInput = make<TextInput>();
    textInput->set_skinName(Dynamic(ComboBoxTextInputSkin::staticClass()));
    textInput->set_left(0);
    textInput->set_right(19);
    textInput->set_top(0);
    textInput->set_bottom(0);
    addElement(textInput.get());
}

void ComboBoxSkin::commitCurrentState() {
    VectorSkin::commitCurrentState();
    dropdownlook::showState(this, popUp.get(), [this] {
        // Tests the field, not the pointer passed to showState(), which was read before this call
        // and is still null on the first opening. createPopUp() has filled the field by the time
        // it is used below.
        if (!popUp) createPopUp();
        popUp->set_displayPopUp(true);
    });
}

void ComboBoxSkin::createPopUp() {
    // The braces bind references to the fields, so the shared builder assigns this skin's parts
    // directly; their order must match dropdownlook::Parts. The null Dynamic means no scroller
    // skin is set.
    dropdownlook::createPopUp(this, {dataGroup, dropDown, popUp, scroller, backgroud}, Dynamic(),
                              bindMethod(this, &ComboBoxSkin::onResize));
}

// Ignores the event and reads the sizes from the drop-down itself, so it can also be called with
// null.
void ComboBoxSkin::onResize(Event*) { dropdownlook::drawFrame(this, dropDown.get(), backgroud.get()); }

RT_REGISTER_CLASS(ComboBoxSkin, "org.zavevuzo.kivUI.skins.vector.ComboBoxSkin", VectorSkin) {
    using C = ComboBoxSkin;
    vectorlook::registerPart(b, "dataGroup", &C::dataGroup);
    vectorlook::registerPart(b, "dropDown", &C::dropDown);
    vectorlook::registerPart(b, "openButton", &C::openButton);
    vectorlook::registerPart(b, "popUp", &C::popUp);
    vectorlook::registerPart(b, "scroller", &C::scroller);
    vectorlook::registerPart(b, "textInput", &C::textInput);
    vectorlook::registerPart(b, "backgroud", &C::backgroud);
    RT_METHOD(createChildren);
    RT_METHOD(commitCurrentState);
    RT_METHOD(createPopUp);
    RT_METHOD(onResize);
}
