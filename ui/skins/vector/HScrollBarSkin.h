#pragma once
// The horizontal scroll bar's look: a left arrow at the left end, a right arrow at the
// right end, the track between them and the thumb in front, each a push button
// wearing its part skin. The skin draws nothing itself; disabled, it is half transparent.
#include "ui/components/Button.h"
#include "ui/skins/VectorSkin.h"

class HScrollBarSkin : public VectorSkin {
    RT_CLASS(HScrollBarSkin)
public:
    HScrollBarSkin();

    // ---- Skin parts ----
    Ref<Button> decrementButton;
    Ref<Button> incrementButton;
    Ref<Button> thumb;
    Ref<Button> track;

    // In stacking order: the track at the back, the thumb in front.
    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
