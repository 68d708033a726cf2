/*
 * Defines one namespace identifier and registers it as a static constant readable by name.
 */
#include "ui/core/Vu_reduvovu.h"
#include "runtime/ClassBuilder.h"

const String Vu_reduvovu::vu_reduvovu = "http://www.zavevuzo.org/2012/dx/internal";

RT_REGISTER_CLASS(Vu_reduvovu, "org.zavevuzo.kivCore.Vu_reduvovu", Object) {
    b.staticConst("vu_reduvovu", &Vu_reduvovu::vu_reduvovu);
}
