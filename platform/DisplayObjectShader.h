#pragma once
// The default shader of textured display objects: an optional weighted smoothing over
// a (2R+1) x (2R+1) neighbourhood with weights (1.1 - d/8)^2, then the colour transform
// (on unpremultiplied colour, clamped) and the object's alpha.
#include "platform/Shader.h"

class DisplayObjectShader : public Shader {
public:
    // The smoothing radius; nothing sets it, so it stays 0 (no smoothing).
    int useGaussian = 0;
    float alpha = 1;
    bool hasColorTransform = false;
    float multiplier[4] = {1, 1, 1, 1};  // r, g, b, a
    float offset[4] = {0, 0, 0, 0};      // in 0..255, as the colour transform holds them

    void apply(const ShaderTexture& src, ShaderTexture& dst) const override;
};
