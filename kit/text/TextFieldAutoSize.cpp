/*
 * Defines the four autoSize words and registers them as constants; they must match the strings
 * TextField::set_autoSize compares with, or setting one raises an error.
 */
#include "kit/text/TextFieldAutoSize.h"
#include "runtime/ClassBuilder.h"

const String TextFieldAutoSize::NONE = "none", TextFieldAutoSize::LEFT = "left", TextFieldAutoSize::CENTER = "center", TextFieldAutoSize::RIGHT = "right";

RT_REGISTER_CLASS(TextFieldAutoSize, "kit.text.TextFieldAutoSize", Object) {
    b.staticConst("NONE", &TextFieldAutoSize::NONE);
    b.staticConst("LEFT", &TextFieldAutoSize::LEFT);
    b.staticConst("CENTER", &TextFieldAutoSize::CENTER);
    b.staticConst("RIGHT", &TextFieldAutoSize::RIGHT);
}
