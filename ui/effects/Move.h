#pragma once
// Moves its targets: x and y from, to or by the given amounts (NaN: not given); the
// positions are written rounded to whole pixels.
#include "ui/effects/supportClasses/Effect.h"

class Move : public Effect {
    RT_CLASS(Move)
public:
    explicit Move(const Dynamic& target = Dynamic());

    double yBy = NAN;
    double yFrom = NAN;
    double yTo = NAN;
    double xBy = NAN;
    double xFrom = NAN;
    double xTo = NAN;

    void reset() override;
    Ref<VectorObject> createMotionPath() override;
    void animationUpdateHandler(Animation* animation) override;

private:
    Channel _x{"x"}, _y{"y"};
};
