#pragma once
// Base of the kit's shaders, run here as CPU code over textures: one pass reads the
// source texture and writes every texel of the destination (same size).
#include "platform/ShaderTexture.h"

class Shader {
public:
    virtual ~Shader() = default;
    virtual void apply(const ShaderTexture& src, ShaderTexture& dst) const = 0;
};
