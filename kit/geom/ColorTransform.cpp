/*
 * Holds a multiplier and an offset for each of the four channels and folds two such transforms
 * into one. The colour property is no separate state: it is packed from the three colour offsets
 * and written back to them.
 */
#include "kit/geom/ColorTransform.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

ColorTransform::ColorTransform(double rm, double gm, double bm, double am, double ro, double go, double bo, double ao)
    : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am),
      redOffset(ro), greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

// Offsets lose their fraction and keep their low 8 bits, so 12.9 reads as 12, 256 as 0 and -1 as
// 255.
int ColorTransform::get_color() const {
    return (int(redOffset) & 0xFF) << 16 | (int(greenOffset) & 0xFF) << 8 | (int(blueOffset) & 0xFF);
}

// The alpha multiplier and offset stay as they were, so a tinted object keeps its transparency.
void ColorTransform::set_color(int rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

// The result equals applying s first and this transform second. With multiplier 0.5 and offset 10
// here, and 2 and 20 in s, the result is multiplier 1 and offset 20: a channel of 100 becomes 120
// either way.
void ColorTransform::concat(ColorTransform* s) {
    if (!s) throwFault(Fault::NullObjectReference);
    // Offsets go first because they need the multipliers from before the merge.
    redOffset += s->redOffset * redMultiplier;
    greenOffset += s->greenOffset * greenMultiplier;
    blueOffset += s->blueOffset * blueMultiplier;
    alphaOffset += s->alphaOffset * alphaMultiplier;
    redMultiplier *= s->redMultiplier;
    greenMultiplier *= s->greenMultiplier;
    blueMultiplier *= s->blueMultiplier;
    alphaMultiplier *= s->alphaMultiplier;
}

String ColorTransform::toString() {
    return "(redMultiplier=" + floatToText(redMultiplier) + ", greenMultiplier=" + floatToText(greenMultiplier) +
           ", blueMultiplier=" + floatToText(blueMultiplier) + ", alphaMultiplier=" + floatToText(alphaMultiplier) +
           ", redOffset=" + floatToText(redOffset) + ", greenOffset=" + floatToText(greenOffset) +
           ", blueOffset=" + floatToText(blueOffset) + ", alphaOffset=" + floatToText(alphaOffset) + ")";
}

RT_REGISTER_CLASS(ColorTransform, "kit.geom.ColorTransform", Object) {
    b.ctor<double, double, double, double, double, double, double, double>(
        {Dynamic(1), Dynamic(1), Dynamic(1), Dynamic(1), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0)});
    RT_FIELD(redMultiplier);
    RT_FIELD(greenMultiplier);
    RT_FIELD(blueMultiplier);
    RT_FIELD(alphaMultiplier);
    RT_FIELD(redOffset);
    RT_FIELD(greenOffset);
    RT_FIELD(blueOffset);
    RT_FIELD(alphaOffset);
    RT_PROP_ONLY(color);
    RT_METHOD(concat);
    RT_METHOD(toString);
}
