#pragma once
// The vertical slider: the minimum at the bottom of the track, the maximum at the top. The
// highlight runs from the thumb's lower edge to the end of its travel.
#include "ui/components/supportClasses/SliderBase.h"

class VSlider : public SliderBase {
    RT_CLASS(VSlider)
public:
    VSlider() = default;

    Dynamic get_hostComponentKey() override;
    double pointToValue(double x, double y) override;
    void updateSkinDisplayList() override;
};
