#pragma once
// Scales its targets about a point (originX, originY in unscaled pixels; NaN: the
// centre) that stays in place; x and y are written rounded, the scales as they are.
#include "ui/effects/supportClasses/Effect.h"

class Scale : public Effect {
    RT_CLASS(Scale)
public:
    explicit Scale(const Dynamic& target = Dynamic());

    double originX = NAN;
    double originY = NAN;
    double scaleYFrom = NAN;
    double scaleYTo = NAN;
    double scaleYBy = NAN;
    double scaleXFrom = NAN;
    double scaleXTo = NAN;
    double scaleXBy = NAN;

    void reset() override;
    Ref<VectorObject> createMotionPath() override;
    void animationUpdateHandler(Animation* animation) override;

private:
    Channel _x{"x"}, _y{"y"}, _scaleX{"scaleX"}, _scaleY{"scaleY"};
};
