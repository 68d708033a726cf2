#pragma once
// A shader of the bitmap filters, with the uniforms the filters set before each pass.
#include "platform/Shader.h"

class BitmapFilterShader : public Shader {
public:
    // Distance in pixels, horizontal and vertical.
    float uRadius[2] = {0, 0};
    // Alpha added to shadow texels.
    float uStrength = 0;
    // Shadow colour as fractions of 1; the fourth component is set but unused.
    float uColor[4] = {0, 0, 0, 0};
};
