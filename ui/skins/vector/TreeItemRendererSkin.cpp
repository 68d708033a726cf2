/*
 * Extends the list row's skin with a horizontal strip and fills it with a toggle button, an icon
 * and the inherited label. The order in which they join the strip is their order on screen. All of
 * the work is in createChildren; this class adds no drawing.
 */
#include "ui/skins/vector/TreeItemRendererSkin.h"
#include "ui/components/Group.h"
#include "ui/components/ToggleButton.h"
#include "ui/components/UIAsset.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/skins/vector/TreeDisclosureButtonSkin.h"
#include "ui/skins/vector/VectorLook.h"

TreeItemRendererSkin::TreeItemRendererSkin() { set_minHeight(22); }

void TreeItemRendererSkin::createChildren() {
    // Must run first: the label moved at the end is not made here but comes from the base class.
    ItemRendererSkin::createChildren();
    contentGroup = make<Group>();
    contentGroup->set_top(0);
    contentGroup->set_bottom(0);
    auto strip = make<HorizontalLayout>();
    strip->set_gap(1);
    strip->set_verticalAlign("middle");
    contentGroup->set_layout(strip.get());
    addElement(contentGroup.get());

    disclosureButton = make<ToggleButton>();
    // Names the disclosure skin explicitly, so the toggle button wears the triangle and not a look
    // chosen elsewhere.
    disclosureButton->set_skinName(Dynamic(TreeDisclosureButtonSkin::staticClass()));
    contentGroup->addElement(disclosureButton.get());

    iconDisplay = make<UIAsset>();
    // Added without a source, so the icon has its place between button and label before it has a
    // picture.
    contentGroup->addElement(iconDisplay.get());

    // Moves the label out of the skin into the strip, after the icon.
    contentGroup->addElement(labelDisplay.get());
}

RT_REGISTER_CLASS(TreeItemRendererSkin, "org.zavevuzo.kivUI.skins.vector.TreeItemRendererSkin", ItemRendererSkin) {
    vectorlook::registerPart(b, "iconDisplay", &TreeItemRendererSkin::iconDisplay);
    vectorlook::registerPart(b, "disclosureButton", &TreeItemRendererSkin::disclosureButton);
    vectorlook::registerPart(b, "contentGroup", &TreeItemRendererSkin::contentGroup);
    RT_METHOD(createChildren);
}
