#pragma once
// The horizontal slider: the minimum at the left end of the track. The highlight runs from
// the track's left edge to the thumb.
#include "ui/components/supportClasses/SliderBase.h"

class HSlider : public SliderBase {
    RT_CLASS(HSlider)
public:
    HSlider() = default;

    Dynamic get_hostComponentKey() override;
    double pointToValue(double x, double y) override;
    void updateSkinDisplayList() override;
};
