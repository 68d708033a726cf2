#pragma once
// The progress bar's look: a grey track across the whole width, the blue thumb the bar
// sizes and places over it, and the label centred 14 px from the top. It draws nothing
// itself; the two bars are assets with their own part skins.
#include "ui/skins/VectorSkin.h"

class Label;
class UIAsset;

class ProgressBarSkin : public VectorSkin {
    RT_CLASS(ProgressBarSkin)
public:
    ProgressBarSkin();

    Ref<UIAsset> thumb;
    Ref<UIAsset> track;
    Ref<Label> labelDisplay;

    void createChildren() override;
};
