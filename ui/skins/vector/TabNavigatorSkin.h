#pragma once
// The tab navigator's look: a white page area framed by a one-pixel line from y 24 down,
// so the 25-pixel tab bar at the top stands on the frame; the pages sit inside the frame
// below the tabs, clipped to it. Half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class TabBar;
class ViewStack;

class TabNavigatorSkin : public VectorSkin {
    RT_CLASS(TabNavigatorSkin)
public:
    TabNavigatorSkin() = default;

    // Bottom to top: the pages, then the tabs.
    Ref<ViewStack> contentGroup;
    Ref<TabBar> tabBar;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
