/*
 * Builds the one part of the tab bar, a data group that fills the skin and shows its items as
 * TabBarButton, and dims the whole bar by alpha.
 */
#include "ui/skins/vector/TabBarSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/DataGroup.h"
#include "ui/components/TabBarButton.h"
#include "ui/layouts/HorizontalLayout.h"

TabBarSkin::TabBarSkin() {
    set_minWidth(60);
    set_minHeight(20);
}

void TabBarSkin::createChildren() {
    VectorSkin::createChildren();
    dataGroup = make<DataGroup>();
    dataGroup->set_percentWidth(100);
    dataGroup->set_percentHeight(100);
    dataGroup->set_itemRenderer(TabBarButton::staticClass());
    auto layout = make<HorizontalLayout>();
    // A gap of -1 makes neighbours share a border column: after a tab 50 wide at x 0, the next
    // starts at 49, not 50.
    layout->set_gap(-1);
    layout->set_horizontalAlign("justify");
    layout->set_verticalAlign("contentJustify");
    dataGroup->set_layout(layout.get());
    addElement(dataGroup.get());
}

void TabBarSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // Set on every update, so the bar turns opaque again once it leaves "disabled".
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(TabBarSkin, "org.zavevuzo.kivUI.skins.vector.TabBarSkin", VectorSkin) {
    RT_FIELD(dataGroup);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
