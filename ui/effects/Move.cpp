/*
 * Animates two paths per target, one for x and one for y. The index in the path name ties a path
 * to its target, and the update handler reads the values by that same index.
 */
#include "ui/effects/Move.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"

Move::Move(const Dynamic& target) : Effect(target) {}

void Move::reset() {
    KeepAlive self(this);
    Effect::reset();
    yBy = yFrom = yTo = xBy = xFrom = xTo = NAN;
}

Ref<VectorObject> Move::createMotionPath() {
    auto paths = make<VectorObject>();
    // One set of limits serves all targets; ends works out the actual start and end for each of
    // them.
    FromTo x(xFrom, xTo, xBy), y(yFrom, yTo, yBy);
    const std::vector<Dynamic>& targets = get_targets()->items;
    for (size_t i = 0; i < targets.size(); ++i) {
        double from, to;
        x.ends(targets[i], "x", from, to);
        addPath(paths.get(), pathName("x", i), from, to);
        y.ends(targets[i], "y", from, to);
        addPath(paths.get(), pathName("y", i), from, to);
    }
    return paths;
}

void Move::animationUpdateHandler(Animation*) {
    Ref<Array> targets = get_targets();
    for (size_t i = 0; i < targets->items.size(); ++i) {
        Dynamic target = targets->items[i];
        // Only the written number is rounded. The next step starts from the animator's value, not
        // the target's, so rounding errors do not add up.
        _x.write(target, Dynamic(Utils::floatRound(_x.current(*animator, i))));
        _y.write(target, Dynamic(Utils::floatRound(_y.current(*animator, i))));
    }
}

RT_REGISTER_CLASS(Move, "org.zavevuzo.kivUI.effects.Move", Effect) {
    b.ctor<Dynamic>({Dynamic()});
    RT_FIELD(yBy);
    RT_FIELD(yFrom);
    RT_FIELD(yTo);
    RT_FIELD(xBy);
    RT_FIELD(xFrom);
    RT_FIELD(xTo);
    RT_METHOD(reset);
    RT_METHOD(createMotionPath);
    RT_METHOD(animationUpdateHandler);
}
