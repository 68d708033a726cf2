#pragma once
// The framework's default theme: the vector skin of each component class. The skins
// register here as they are built; the application container installs the theme.
#include "ui/core/Theme.h"

class VectorTheme : public Theme {
    RT_CLASS(VectorTheme)
};
