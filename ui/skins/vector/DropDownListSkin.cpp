/*
 * Puts a label over a full-size open button and builds the drop-down on demand. Two paths of state
 * run through it. The skin's own state reaches commitCurrentState(), which opens or hides the
 * drop-down through the helpers in dropdownlook. The button's state reaches onStateChange(), which
 * recolours the label, since the label is a sibling of the button and not part of its skin.
 */
#include "ui/skins/vector/DropDownListSkin.h"
#include "runtime/Bind.h"
#include "ui/components/Button.h"
#include "ui/components/DataGroup.h"
#include "ui/components/PopUpAnchor.h"
#include "ui/components/Scroller.h"
#include "ui/core/IStateClient.h"
#include "ui/skins/vector/DropDownListButtonSkin.h"
#include "ui/skins/vector/DropDownLook.h"
#include "ui/skins/vector/VectorLook.h"
#include "ui/text/Label.h"

DropDownListSkin::DropDownListSkin() {
    set_states(Array::of({Dynamic("normal"), Dynamic("open"), Dynamic("disabled")}));
}

void DropDownListSkin::createChildren() {
    VectorSkin::createChildren();
    openButton = make<Button>();
    openButton->set_left(0);
    openButton->set_right(0);
    openButton->set_top(0);
    openButton->set_bottom(0);
    // Keeps the inner button from being a tab stop of its own.
    openButton->set_tabEnabled(false);
    openButton->set_skinName(Dynamic(DropDownListButtonSkin::staticClass()));
    // Attached before the label exists, which is why onStateChange() checks for both parts.
    openButton->addEventListener("stateChanged", bindMethod(this, &DropDownListSkin::onStateChange));
    addElement(openButton.get());

    labelDisplay = make<Label>();
    labelDisplay->set_verticalAlign("middle");
    labelDisplay->set_maxDisplayedLines(1);
    // The pointer goes through to the open button beneath.
    labelDisplay->set_mouseEnabled(false);
    labelDisplay->set_mouseChildren(false);
    labelDisplay->set_left(5);
    // Keeps the text out of the button's 21-pixel arrow zone, with 4 pixels to spare.
    labelDisplay->set_right(25);
    labelDisplay->set_top(2);
    labelDisplay->set_bottom(2);
    labelDisplay->set_width(75);
    addElement(labelDisplay.get());
}

void DropDownListSkin::commitCurrentState() {
    VectorSkin::commitCurrentState();
    dropdownlook::showState(this, popUp.get(), [this] {
        // The field is tested here because the pointer given to showState() was taken before the
        // drop-down existed. Later openings reuse the one already built.
        if (!popUp) createPopUp();
        popUp->set_displayPopUp(true);
    });
}

void DropDownListSkin::createPopUp() {
    // The part references must be listed in the order of dropdownlook::Parts. The builder writes
    // through them, so the popUp field is set when this returns.
    dropdownlook::createPopUp(this, {dataGroup, dropDown, popUp, scroller, backgroud}, scrollerSkinName,
                              bindMethod(this, &DropDownListSkin::onResize));
}

void DropDownListSkin::onResize(Event*) { dropdownlook::drawFrame(this, dropDown.get(), backgroud.get()); }

void DropDownListSkin::onStateChange(Event*) {
    if (!openButton || !labelDisplay) return;
    String state;
    // The state is read from the button's skin, not from the event. If that skin is missing or is
    // no IStateClient, the state stays empty and the label gets text colour 0.
    if (auto* client = dynamic_cast<IStateClient*>(openButton->get_skin())) state = client->get_currentState();
    // The same choice of text colour as the arrow in DropDownListButtonSkin, so label and arrow
    // change together.
    labelDisplay->set_textColor(unsigned(vectorlook::textColor(state == "over" || state == "down" ? 1 : 0)));
    labelDisplay->applyTextFormatNow();
}

RT_REGISTER_CLASS(DropDownListSkin, "org.zavevuzo.kivUI.skins.vector.DropDownListSkin", VectorSkin) {
    using C = DropDownListSkin;
    vectorlook::registerPart(b, "dataGroup", &C::dataGroup);
    vectorlook::registerPart(b, "dropDown", &C::dropDown);
    vectorlook::registerPart(b, "openButton", &C::openButton);
    vectorlook::registerPart(b, "popUp", &C::popUp);
    vectorlook::registerPart(b, "scroller", &C::scroller);
    RT_FIELD(scrollerSkinName);
    vectorlook::registerLabelDisplay(b, &C::labelDisplay);
    vectorlook::registerPart(b, "backgroud", &C::backgroud);
    RT_METHOD(createChildren);
    RT_METHOD(commitCurrentState);
    RT_METHOD(createPopUp);
    RT_METHOD(onResize);
    RT_METHOD(onStateChange);
}
