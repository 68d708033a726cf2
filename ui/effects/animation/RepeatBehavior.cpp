/*
 * Defines and registers the two repeat modes; Animation tests for "reverse" and treats other text
 * as a loop.
 */
#include "ui/effects/animation/RepeatBehavior.h"
#include "runtime/ClassBuilder.h"

const String RepeatBehavior::LOOP = "loop";
const String RepeatBehavior::REVERSE = "reverse";

RT_REGISTER_CLASS(RepeatBehavior, "org.zavevuzo.kivUI.effects.animation.RepeatBehavior", Object) {
    b.staticConst("LOOP", &RepeatBehavior::LOOP);
    b.staticConst("REVERSE", &RepeatBehavior::REVERSE);
}
