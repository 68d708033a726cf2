#pragma once
// The hard, offset silhouette: the source's own covered texels keep their alpha in the
// shadow colour; a transparent texel whose partner uRadius up and left is covered gets
// uStrength as its alpha.
#include "platform/BitmapFilterShader.h"

class DropShadowShader : public BitmapFilterShader {
public:
    void apply(const ShaderTexture& src, ShaderTexture& dst) const override;
};
