#pragma once
// The framework's default theme: the vector skin of each component class. The application
// container installs it; its constructor maps every entry once.
#include "ui/core/Theme.h"

class VectorTheme : public Theme {
    RT_CLASS(VectorTheme)
public:
    VectorTheme();

    // Maps each component class path to its skin class, under the empty name; again
    // replaces the same keys.
    void apply();
};
