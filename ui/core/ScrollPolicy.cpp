/*
 * Defines the three scroll bar policies as lower-case texts and publishes them to reflection as
 * constants.
 */
#include "ui/core/ScrollPolicy.h"
#include "runtime/ClassBuilder.h"

const String ScrollPolicy::AUTO = "auto", ScrollPolicy::OFF = "off", ScrollPolicy::ON = "on";

RT_REGISTER_CLASS(ScrollPolicy, "org.zavevuzo.kivUI.core.ScrollPolicy", Object) {
    b.staticConst("AUTO", &ScrollPolicy::AUTO);
    b.staticConst("OFF", &ScrollPolicy::OFF);
    b.staticConst("ON", &ScrollPolicy::ON);
}
