/*
 * Extends the title window's look with a message label and a row of two buttons. The base class
 * builds its children first, then the new parts are placed around them. The parts are registered
 * by name next to the base class's own.
 */
#include "ui/skins/vector/AlertSkin.h"
#include "ui/components/Button.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/skins/vector/VectorLook.h"
#include "ui/text/Label.h"

AlertSkin::AlertSkin() {
    set_minHeight(100);
    set_minWidth(170);
    set_maxWidth(310);
}

void AlertSkin::createChildren() {
    TitleWindowSkin::createChildren();
    contentDisplay = make<Label>();
    contentDisplay->set_top(30);
    contentDisplay->set_left(1);
    contentDisplay->set_right(1);
    // Leaves room for the button row: with buttons 21 high, the minimum in ButtonSkin, the row
    // takes 10 + 21 = 31 pixels from the bottom, 5 short of the label's edge.
    contentDisplay->set_bottom(36);
    contentDisplay->set_verticalAlign("middle");
    contentDisplay->set_textAlign("center");
    contentDisplay->set_padding(10);
    contentDisplay->set_selectable(true);
    // Index 0 puts the message beneath what the title window has already added.
    addElementAt(contentDisplay.get(), 0);

    auto row = make<Group>();
    row->set_bottom(10);
    row->set_horizontalCenter(0);
    auto layout = make<HorizontalLayout>();
    layout->set_horizontalAlign("center");
    layout->set_gap(10);
    layout->set_paddingRight(20);
    layout->set_paddingLeft(20);
    row->set_layout(layout.get());
    addElement(row.get());

    firstButton = make<Button>();
    firstButton->set_label("确定");
    row->addElement(firstButton.get());
    secondButton = make<Button>();
    secondButton->set_label("取消");
    row->addElement(secondButton.get());
}

RT_REGISTER_CLASS(AlertSkin, "org.zavevuzo.kivUI.skins.vector.AlertSkin", TitleWindowSkin) {
    vectorlook::registerPart(b, "contentDisplay", &AlertSkin::contentDisplay);
    vectorlook::registerPart(b, "firstButton", &AlertSkin::firstButton);
    vectorlook::registerPart(b, "secondButton", &AlertSkin::secondButton);
    RT_METHOD(createChildren);
}
