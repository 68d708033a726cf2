#pragma once
// A premultiplied ARGB32 picture as the kit draws it (not owned). Public kit headers name
// it by declaration only, so the layers above the kit never compile against Cairo; kit
// sources include this.
#include <cairo.h>

struct PixelSurface {
    cairo_surface_t* cairo;  // null for no picture
};
