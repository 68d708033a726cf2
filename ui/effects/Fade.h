#pragma once
// Fades its targets' alpha from alphaFrom to alphaTo (NaN: the target's current alpha).
#include "ui/effects/supportClasses/Effect.h"

class Fade : public Effect {
    RT_CLASS(Fade)
public:
    explicit Fade(const Dynamic& target = Dynamic());

    double alphaFrom = NAN;
    double alphaTo = NAN;

    void reset() override;
    Ref<VectorObject> createMotionPath() override;
    void animationUpdateHandler(Animation* animation) override;

private:
    Channel _alpha{"alpha"};
};
