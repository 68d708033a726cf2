/*
 * Defines the two type names and registers them with the runtime as static constants of the class.
 */
#include "kit/text/TextFieldType.h"
#include "runtime/ClassBuilder.h"

const String TextFieldType::DYNAMIC = "dynamic", TextFieldType::INPUT = "input";

RT_REGISTER_CLASS(TextFieldType, "kit.text.TextFieldType", Object) {
    b.staticConst("DYNAMIC", &TextFieldType::DYNAMIC);
    b.staticConst("INPUT", &TextFieldType::INPUT);
}
