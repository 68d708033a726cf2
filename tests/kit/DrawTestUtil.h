#pragma once
// Helpers of the drawing tests: a Cairo surface to draw into, pixel reads, colour
// comparisons with a tolerance, and PNGs of what was drawn in <build>/test-output/.
#include <cairo.h>
#include <sys/stat.h>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace drawtest {

struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
    Canvas(int w, int h, uint32_t background = 0xFFFFFFFF) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
        cairo_set_source_rgba(cr, ((background >> 16) & 255) / 255.0, ((background >> 8) & 255) / 255.0,
                              (background & 255) / 255.0, (background >> 24) / 255.0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Unpremultiplied 0xAARRGGBB.
    uint32_t at(int x, int y) const {
        cairo_surface_flush(surface);
        const unsigned char* d = cairo_image_surface_get_data(surface);
        uint32_t p = *reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(surface) + x * 4);
        uint32_t a = p >> 24;
        if (a == 0 || a == 255) return p;
        auto un = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
        return (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
    void save(const std::string& name) const { savePng(surface, name); }

    static void savePng(cairo_surface_t* s, const std::string& name);
};

// Where a test's picture of that name goes: <build>/test-output/<name>.png.
inline std::string pngPath(const std::string& name) {
    std::string dir = std::string(ORVANA_BINARY_DIR) + "/test-output";
    mkdir(dir.c_str(), 0755);
    return dir + "/" + name + ".png";
}

inline void Canvas::savePng(cairo_surface_t* s, const std::string& name) {
    cairo_surface_write_to_png(s, pngPath(name).c_str());
}

// Every channel within tol.
inline bool near(uint32_t a, uint32_t b, int tol = 8) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > tol) return false;
    return true;
}

}  // namespace drawtest
