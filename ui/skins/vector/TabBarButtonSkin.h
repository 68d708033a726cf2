#pragma once
// The tab's look: the button box with rounded top corners only; the selected (or pressed)
// tab is white and open at the bottom, towards the content below it.
#include "ui/skins/VectorSkin.h"

class Label;

class TabBarButtonSkin : public VectorSkin {
    RT_CLASS(TabBarButtonSkin)
public:
    TabBarButtonSkin();

    // The part that shows the host's label.
    Ref<Label> labelDisplay;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
