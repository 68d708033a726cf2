/*
 * Defines the shares an ease-in part can take: 1 is the whole play, 0 none and 0.5 half.
 */
#include "ui/effects/easing/EasingFraction.h"
#include "runtime/ClassBuilder.h"

const double EasingFraction::IN = 1.0;
const double EasingFraction::OUT = 0.0;
const double EasingFraction::IN_OUT = 0.5;

RT_REGISTER_CLASS(EasingFraction, "org.zavevuzo.kivUI.effects.easing.EasingFraction", Object) {
    b.staticConst("IN", &EasingFraction::IN);
    b.staticConst("OUT", &EasingFraction::OUT);
    b.staticConst("IN_OUT", &EasingFraction::IN_OUT);
}
