#include "ui/skins/themes/VectorTheme.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(VectorTheme, "org.zavevuzo.kivUI.skins.themes.VectorTheme", Theme) {}
