/*
 * Defines the two anti-aliasing names and registers them with the runtime as static constants.
 */
#include "kit/text/AntiAliasType.h"
#include "runtime/ClassBuilder.h"

const String AntiAliasType::NORMAL = "normal", AntiAliasType::ADVANCED = "advanced";

RT_REGISTER_CLASS(AntiAliasType, "kit.text.AntiAliasType", Object) {
    b.staticConst("NORMAL", &AntiAliasType::NORMAL);
    b.staticConst("ADVANCED", &AntiAliasType::ADVANCED);
}
