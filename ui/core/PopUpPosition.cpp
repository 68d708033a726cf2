/*
 * Defines the placement texts and publishes them to reflection as constants.
 */
#include "ui/core/PopUpPosition.h"
#include "runtime/ClassBuilder.h"

// The texts cannot be derived from the constant names: TOP_LEFT is camel case, while RIGHT_TOP and
// RIGHT_ALIGN use underscores. Code that compares or stores a placement has to use these exact
// spellings.
const String PopUpPosition::ABOVE = "above", PopUpPosition::BELOW = "below", PopUpPosition::CENTER = "center",
             PopUpPosition::TOP_LEFT = "topLeft", PopUpPosition::LEFT = "left", PopUpPosition::RIGHT = "right",
             PopUpPosition::RIGHT_TOP = "right_above", PopUpPosition::RIGHT_ALIGN = "right_align";

RT_REGISTER_CLASS(PopUpPosition, "org.zavevuzo.kivUI.core.PopUpPosition", Object) {
    b.staticConst("ABOVE", &PopUpPosition::ABOVE);
    b.staticConst("BELOW", &PopUpPosition::BELOW);
    b.staticConst("CENTER", &PopUpPosition::CENTER);
    b.staticConst("TOP_LEFT", &PopUpPosition::TOP_LEFT);
    b.staticConst("LEFT", &PopUpPosition::LEFT);
    b.staticConst("RIGHT", &PopUpPosition::RIGHT);
    b.staticConst("RIGHT_TOP", &PopUpPosition::RIGHT_TOP);
    b.staticConst("RIGHT_ALIGN", &PopUpPosition::RIGHT_ALIGN);
}
