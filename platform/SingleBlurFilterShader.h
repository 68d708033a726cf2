#pragma once
// The 13-sample cross blur that also colours the shadow: three samples each way at 0.75,
// 0.5 and 0.25 of uRadius plus the centre. A transparent centre takes the shadow colour
// with alpha (sum of the 13 alphas) / 13 * 0.6, plus uStrength when that is above
// 0.00001; a covered centre keeps its colour with 0.9 of its alpha.
#include "platform/BitmapFilterShader.h"

class SingleBlurFilterShader : public BitmapFilterShader {
public:
    void apply(const ShaderTexture& src, ShaderTexture& dst) const override;
};
