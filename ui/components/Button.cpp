/*
 * Registers the push button and returns its class as the skin key.
 */
#include "ui/components/Button.h"
#include "runtime/ClassBuilder.h"

Dynamic Button::get_hostComponentKey() { return Dynamic(Button::staticClass()); }

RT_REGISTER_CLASS(Button, "org.zavevuzo.kivUI.components.Button", ButtonBase) { RT_METHOD(get_hostComponentKey); }
