/*
 * Registers the path's properties and a constructor whose defaults animate from 0 to 1.
 */
#include "ui/effects/animation/MotionPath.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(MotionPath, "org.zavevuzo.kivUI.effects.animation.MotionPath", Object) {
    b.ctor<std::optional<String>, double, double>({Dynamic(), Dynamic(0.0), Dynamic(1.0)}, CtorNulls::TakeDefault);
    RT_PROP(property);
    RT_PROP(valueFrom);
    RT_PROP(valueTo);
}
