/*
 * Animates width, height, x and y together, so that a target grows or shrinks around its origin.
 * createMotionPath adds four paths per target, deriving the position paths from the size paths,
 * and the update handler writes the current values back by target index.
 */
#include "ui/effects/Resize.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"

namespace {
// Where the edge goes for a size, keeping the origin's relative place. A target of size 0
// has no relative place to keep: it stays where it is instead of going to NaN, so that a
// panel growing from nothing keeps its position.
double edge(double origin, double current, double size, double position) {
    if (current == 0) return position;
    // With origin 50, width 100 and x 10, growing to 200 gives 50 * (100 - 200) / 100 + 10 = -40.
    // The origin, halfway across, stays at 60 on the parent: 10 + 50 before, -40 + 100 after.
    return origin * (current - size) / current + position;
}
}  // namespace

Resize::Resize(const Dynamic& target) : Effect(target) {}

void Resize::reset() {
    KeepAlive self(this);
    Effect::reset();
    // An origin of 0 leaves x and y where they are.
    originX = originY = 0;
    heightFrom = heightTo = heightBy = widthFrom = widthTo = widthBy = NAN;
}

Ref<VectorObject> Resize::createMotionPath() {
    auto paths = make<VectorObject>();
    FromTo w(widthFrom, widthTo, widthBy), h(heightFrom, heightTo, heightBy);
    const std::vector<Dynamic>& targets = get_targets()->items;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Dynamic& t = targets[i];
        double wFrom, wTo, hFrom, hTo;
        w.ends(t, "width", wFrom, wTo);
        addPath(paths.get(), pathName("width", i), wFrom, wTo);
        h.ends(t, "height", hFrom, hTo);
        addPath(paths.get(), pathName("height", i), hFrom, hTo);
        // The position is worked out from the size the target has now, not from wFrom. If the two
        // differ, the x path already starts away from the present x.
        double W = readNumber(t, "width"), X = readNumber(t, "x");
        addPath(paths.get(), pathName("x", i), edge(originX, W, wFrom, X), edge(originX, W, wTo, X));
        double H = readNumber(t, "height"), Y = readNumber(t, "y");
        addPath(paths.get(), pathName("y", i), edge(originY, H, hFrom, Y), edge(originY, H, hTo, Y));
    }
    return paths;
}

void Resize::animationUpdateHandler(Animation*) {
    Ref<Array> targets = get_targets();
    for (size_t i = 0; i < targets->items.size(); ++i) {
        Dynamic target = targets->items[i];
        _x.write(target, Dynamic(Utils::floatRound(_x.current(*animator, i))));
        _y.write(target, Dynamic(Utils::floatRound(_y.current(*animator, i))));
        // Sizes round up, so 10.2 is written as 11 and a target is not cut below its animated
        // size; positions go through floatRound instead.
        _width.write(target, Dynamic(truncateToInt(std::ceil(_width.current(*animator, i)))));
        _height.write(target, Dynamic(truncateToInt(std::ceil(_height.current(*animator, i)))));
    }
}

RT_REGISTER_CLASS(Resize, "org.zavevuzo.kivUI.effects.Resize", Effect) {
    b.ctor<Dynamic>({Dynamic()});
    RT_FIELD(originX);
    RT_FIELD(originY);
    RT_FIELD(heightFrom);
    RT_FIELD(heightTo);
    RT_FIELD(heightBy);
    RT_FIELD(widthFrom);
    RT_FIELD(widthTo);
    RT_FIELD(widthBy);
    RT_METHOD(reset);
    RT_METHOD(createMotionPath);
    RT_METHOD(animationUpdateHandler);
}
