/*
 * Animates one alpha path per target. createMotionPath fixes both ends of each path, and
 * animationUpdateHandler writes the animator's current values back by target index, so the targets
 * must keep their order in between.
 */
#include "ui/effects/Fade.h"
#include "runtime/ClassBuilder.h"

Fade::Fade(const Dynamic& target) : Effect(target) {}

void Fade::reset() {
    KeepAlive self(this);
    Effect::reset();
    alphaFrom = alphaTo = NAN;
}

Ref<VectorObject> Fade::createMotionPath() {
    auto paths = make<VectorObject>();
    const std::vector<Dynamic>& targets = get_targets()->items;
    for (size_t i = 0; i < targets.size(); ++i) {
        // A missing end is read from each target separately: with alphaTo 1 alone, a target at 0.4
        // runs from 0.4 to 1.
        double from = std::isnan(alphaFrom) ? readNumber(targets[i], "alpha") : alphaFrom;
        double to = std::isnan(alphaTo) ? readNumber(targets[i], "alpha") : alphaTo;
        addPath(paths.get(), pathName("alpha", i), from, to);
    }
    return paths;
}

void Fade::animationUpdateHandler(Animation*) {
    Ref<Array> targets = get_targets();
    for (size_t i = 0; i < targets->items.size(); ++i)
        _alpha.write(targets->items[i], Dynamic(_alpha.current(*animator, i)));
}

RT_REGISTER_CLASS(Fade, "org.zavevuzo.kivUI.effects.Fade", Effect) {
    b.ctor<Dynamic>({Dynamic()});
    RT_FIELD(alphaFrom);
    RT_FIELD(alphaTo);
    RT_METHOD(reset);
    RT_METHOD(createMotionPath);
    RT_METHOD(animationUpdateHandler);
}
