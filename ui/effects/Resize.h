#pragma once
// Resizes its targets, keeping the point at originX, originY (pixels of the current size;
// 0: the left and top edges) in its relative place. Positions are written rounded,
// sizes rounded up to whole pixels.
#include "ui/effects/supportClasses/Effect.h"

class Resize : public Effect {
    RT_CLASS(Resize)
public:
    explicit Resize(const Dynamic& target = Dynamic());

    double originX = 0;
    double originY = 0;
    double heightFrom = NAN;
    double heightTo = NAN;
    double heightBy = NAN;
    double widthFrom = NAN;
    double widthTo = NAN;
    double widthBy = NAN;

    void reset() override;
    Ref<VectorObject> createMotionPath() override;
    void animationUpdateHandler(Animation* animation) override;

private:
    Channel _x{"x"}, _y{"y"}, _width{"width"}, _height{"height"};
};
