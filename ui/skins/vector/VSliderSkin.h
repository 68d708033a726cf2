#pragma once
// The vertical slider's look: a track button over the whole skin, the highlight asset and
// the round thumb; the whole skin at half alpha when disabled.
#include "ui/skins/VectorSkin.h"

class Button;
class UIAsset;

class VSliderSkin : public VectorSkin {
    RT_CLASS(VSliderSkin)
public:
    VSliderSkin();

    // ---- Parts ----
    Ref<Button> thumb;
    Ref<Button> track;
    Ref<UIAsset> trackHighlight;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
