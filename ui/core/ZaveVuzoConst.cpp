/*
 * Defines the default font family and registers it as a static constant.
 */
#include "ui/core/ZaveVuzoConst.h"
#include "runtime/ClassBuilder.h"

const String ZaveVuzoConst::DEFAULT_FONT = "宋体";

RT_REGISTER_CLASS(ZaveVuzoConst, "org.zavevuzo.ZaveVuzoConst", Object) {
    b.staticConst("DEFAULT_FONT", &ZaveVuzoConst::DEFAULT_FONT);
}
