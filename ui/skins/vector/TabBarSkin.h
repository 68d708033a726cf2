#pragma once
// The tab bar's look: no drawing of its own, only the data group laying the tab buttons
// out in a row, neighbours overlapping by one pixel; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class DataGroup;

class TabBarSkin : public VectorSkin {
    RT_CLASS(TabBarSkin)
public:
    // At least 60 × 20, even without tabs.
    TabBarSkin();

    Ref<DataGroup> dataGroup;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
