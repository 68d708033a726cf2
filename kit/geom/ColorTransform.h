#pragma once
// Colour adjustment: each channel multiplied, then offset.
#include "runtime/Dynamic.h"

class ColorTransform : public Object {
    RT_CLASS(ColorTransform)
public:
    explicit ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                            double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0,
                            double blueOffset = 0, double alphaOffset = 0);
    double redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier;
    double redOffset, greenOffset, blueOffset, alphaOffset;

    // The RGB colour of the offsets; setting it clears the colour multipliers.
    int get_color() const;
    void set_color(int rgb);
    // Applies second after this transform.
    void concat(ColorTransform* second);
    String toString() override;
};
