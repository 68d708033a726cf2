#pragma once
// The list's and the tree's look: a scroller over a vertically laid-out data group of item
// renderers, inside a one-pixel square frame; the rows paint their own backgrounds.
#include "ui/skins/VectorSkin.h"

class DataGroup;
class Scroller;

class ListSkin : public VectorSkin {
    RT_CLASS(ListSkin)
public:
    ListSkin();

    // ---- Parts (reflection order) ----
    // The scroller's viewport.
    Ref<DataGroup> dataGroup;
    // The skin's only element.
    Ref<Scroller> scroller;

    void createChildren() override;
    // The frame is drawn at the skin's own x, y, not at its origin.
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
