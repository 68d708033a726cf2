#pragma once
// A drawing context of the kit's paint steps. Public kit headers name it by declaration
// only, so the layers above the kit never compile against Cairo; kit sources include this.
#include <cairo.h>

struct Painter {
    cairo_t* cr;
};
