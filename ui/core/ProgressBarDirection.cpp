/*
 * Defines the four fill directions as texts and publishes them to reflection as constants.
 */
#include "ui/core/ProgressBarDirection.h"
#include "runtime/ClassBuilder.h"

// Each text is the camel-case form of its constant's name, so LEFT_TO_RIGHT reads "leftToRight";
// comparisons depend on that exact case.
const String ProgressBarDirection::LEFT_TO_RIGHT = "leftToRight", ProgressBarDirection::RIGHT_TO_LEFT = "rightToLeft",
             ProgressBarDirection::TOP_TO_BOTTOM = "topToBottom", ProgressBarDirection::BOTTOM_TO_TOP = "bottomToTop";

RT_REGISTER_CLASS(ProgressBarDirection, "org.zavevuzo.kivUI.components.ProgressBarDirection", Object) {
    b.staticConst("LEFT_TO_RIGHT", &ProgressBarDirection::LEFT_TO_RIGHT);
    b.staticConst("RIGHT_TO_LEFT", &ProgressBarDirection::RIGHT_TO_LEFT);
    b.staticConst("TOP_TO_BOTTOM", &ProgressBarDirection::TOP_TO_BOTTOM);
    b.staticConst("BOTTOM_TO_TOP", &ProgressBarDirection::BOTTOM_TO_TOP);
}
