#pragma once
// The vertical scroll bar's look: an up arrow at the top, a down arrow at the bottom, the
// track between them and the thumb in front, each a push button
// wearing its part skin. The skin draws nothing itself; disabled, it is half transparent.
#include "ui/components/Button.h"
#include "ui/skins/VectorSkin.h"

class VScrollBarSkin : public VectorSkin {
    RT_CLASS(VScrollBarSkin)
public:
    VScrollBarSkin();

    // ---- Skin parts ----
    Ref<Button> decrementButton;
    Ref<Button> incrementButton;
    Ref<Button> thumb;
    Ref<Button> track;

    // In stacking order: the track at the back, the thumb in front.
    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
