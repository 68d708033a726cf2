/*
 * Turns a scale change into four animated values per target: the two scales, and the x and y that
 * hold the origin still. createMotionPath reads each target's present size and place and computes
 * both ends of every path; animationUpdateHandler later writes the animated values back. Both find
 * a target's values by its index, so the order of the targets must not change in between.
 */
#include "ui/effects/Scale.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"

Scale::Scale(const Dynamic& target) : Effect(target) {}

void Scale::reset() {
    KeepAlive self(this);
    Effect::reset();
    // NaN marks a setting as not given; 0 could not, being a usable origin and scale.
    originX = originY = NAN;
    scaleYFrom = scaleYTo = scaleYBy = scaleXFrom = scaleXTo = scaleXBy = NAN;
}

Ref<VectorObject> Scale::createMotionPath() {
    auto paths = make<VectorObject>();
    FromTo sx(scaleXFrom, scaleXTo, scaleXBy), sy(scaleYFrom, scaleYTo, scaleYBy);
    const std::vector<Dynamic>& targets = get_targets()->items;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Dynamic& t = targets[i];
        double sxFrom, sxTo, syFrom, syTo;
        sx.ends(t, "scaleX", sxFrom, sxTo);
        addPath(paths.get(), pathName("scaleX", i), sxFrom, sxTo);
        sy.ends(t, "scaleY", syFrom, syTo);
        addPath(paths.get(), pathName("scaleY", i), syFrom, syTo);
        // The origin's screen position X + ox * scaleX stays where it is for every scale.
        double ox = std::isnan(originX) ? readNumber(t, "width") * 0.5 : originX;
        double X = readNumber(t, "x");
        double c = readNumber(t, "scaleX") - 1;
        // With X = 10, ox = 50 and a current scale of 1, c is 0. Scaling from 1 to 2 moves x from
        // 10 to -40, and the origin stays at 60: 10 + 50 * 1 and -40 + 50 * 2.
        addPath(paths.get(), pathName("x", i), (1 - sxFrom) * ox + (c * ox + X), (1 - sxTo) * ox + (c * ox + X));
        double oy = std::isnan(originY) ? readNumber(t, "height") * 0.5 : originY;
        double Y = readNumber(t, "y");
        double d = readNumber(t, "scaleY") - 1;
        addPath(paths.get(), pathName("y", i), (1 - syFrom) * oy + (d * oy + Y), (1 - syTo) * oy + (d * oy + Y));
    }
    return paths;
}

void Scale::animationUpdateHandler(Animation*) {
    Ref<Array> targets = get_targets();
    for (size_t i = 0; i < targets->items.size(); ++i) {
        Dynamic target = targets->items[i];
        _x.write(target, Dynamic(Utils::floatRound(_x.current(*animator, i))));
        _y.write(target, Dynamic(Utils::floatRound(_y.current(*animator, i))));
        _scaleX.write(target, Dynamic(_scaleX.current(*animator, i)));
        _scaleY.write(target, Dynamic(_scaleY.current(*animator, i)));
    }
}

RT_REGISTER_CLASS(Scale, "org.zavevuzo.kivUI.effects.Scale", Effect) {
    b.ctor<Dynamic>({Dynamic()});
    RT_FIELD(originX);
    RT_FIELD(originY);
    RT_FIELD(scaleYFrom);
    RT_FIELD(scaleYTo);
    RT_FIELD(scaleYBy);
    RT_FIELD(scaleXFrom);
    RT_FIELD(scaleXTo);
    RT_FIELD(scaleXBy);
    RT_METHOD(reset);
    RT_METHOD(createMotionPath);
    RT_METHOD(animationUpdateHandler);
}
