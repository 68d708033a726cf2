/*
 * Creates the page stack and the tab bar, and draws the white, outlined page area behind them. The
 * positions set in createChildren and the rectangle in updateDisplayList depend on the same tab
 * height, so they must change together.
 */
#include "ui/skins/vector/TabNavigatorSkin.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"
#include "ui/components/TabBar.h"
#include "ui/components/ViewStack.h"

void TabNavigatorSkin::createChildren() {
    VectorSkin::createChildren();
    contentGroup = make<ViewStack>();
    // In a 200 by 100 skin the pages span x 1 to 199 and y 25 to 99, one pixel inside the
    // rectangle drawn from y 24, so they leave its outline visible.
    contentGroup->set_top(25);
    contentGroup->set_left(1);
    contentGroup->set_right(1);
    contentGroup->set_bottom(1);
    contentGroup->set_clipAndEnableScrolling(true);
    addElement(contentGroup.get());
    tabBar = make<TabBar>();
    tabBar->set_height(25);
    addElement(tabBar.get());
}

void TabNavigatorSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    g->beginFill(0xFFFFFF);
    g->lineStyle(1, Utils::parseInt(VectorSkin::get_borderColors()->get(0)), 1, false, "normal", "", "", 3);
    // The height loses the 24 pixels above the rectangle, so its lower edge stays at the skin's
    // bottom: 24 + 76 = 100.
    g->drawRect(0, 24, unscaledWidth, unscaledHeight - 24);
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(TabNavigatorSkin, "org.zavevuzo.kivUI.skins.vector.TabNavigatorSkin", VectorSkin) {
    RT_FIELD(contentGroup);
    RT_FIELD(tabBar);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
