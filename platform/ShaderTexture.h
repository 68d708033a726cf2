#pragma once
// A texture for the CPU shaders: premultiplied RGBA floats (0..1) as the GPU textures
// of the hardware renderer hold them, with the two ways the shaders read it.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

struct ShaderTexel {
    float r = 0, g = 0, b = 0, a = 0;
};

struct ShaderTexture {
    int width = 0, height = 0;
    std::vector<ShaderTexel> texels;

    ShaderTexture() = default;
    ShaderTexture(int w, int h) : width(w), height(h), texels(size_t(w) * size_t(h)) {}
    ShaderTexel& at(int x, int y) { return texels[size_t(y) * size_t(width) + size_t(x)]; }
    const ShaderTexel& at(int x, int y) const { return texels[size_t(y) * size_t(width) + size_t(x)]; }

    // Bilinear read at a pixel position (pixel centres at +0.5); transparent outside.
    ShaderTexel sample(double px, double py) const;
    // Nearest texel, clamped to the edge.
    const ShaderTexel& clamped(int x, int y) const;

    // From and to Cairo ARGB32 (premultiplied) image surfaces of the same size.
    static ShaderTexture fromSurface(cairo_surface_t* s);
    // Colours above their alpha (an unpremultiplied output) are clamped to it.
    void toSurface(cairo_surface_t* s) const;
};
