/*
 * Defines the alignment names and registers them as static constants. TextLayout compares a
 * format's align with the same spellings as literals; "start" matches none of its cases and is
 * placed like "left".
 */
#include "kit/text/TextFormatAlign.h"
#include "runtime/ClassBuilder.h"

const String TextFormatAlign::LEFT = "left", TextFormatAlign::CENTER = "center", TextFormatAlign::RIGHT = "right", TextFormatAlign::JUSTIFY = "justify", TextFormatAlign::START = "start", TextFormatAlign::END = "end";

RT_REGISTER_CLASS(TextFormatAlign, "kit.text.TextFormatAlign", Object) {
    b.staticConst("LEFT", &TextFormatAlign::LEFT);
    b.staticConst("CENTER", &TextFormatAlign::CENTER);
    b.staticConst("RIGHT", &TextFormatAlign::RIGHT);
    b.staticConst("JUSTIFY", &TextFormatAlign::JUSTIFY);
    b.staticConst("START", &TextFormatAlign::START);
    b.staticConst("END", &TextFormatAlign::END);
}
