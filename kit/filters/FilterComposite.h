#pragma once
// The last step the shadow and glow filters share: the filtered image, with the source
// drawn over it (unless hidden) or cut out of it (knockout), written back to the surface.
#include "platform/ShaderTexture.h"

class FilterComposite {
public:
    static void finish(const ShaderTexture& source, const ShaderTexture& effect, bool hideObject, bool knockout,
                       cairo_surface_t* out);
};
