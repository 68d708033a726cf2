#pragma once
// Rounded rectangles with four corner radii, and colours as text.
#include "runtime/Dynamic.h"

class Graphics;

class GraphicsUtil : public Object {
    RT_CLASS(GraphicsUtil)
public:
    // Adds the outline to graphics' path (the caller fills or strokes it). The left and top
    // edges sit 1 pixel in and move out by half a pixel for odd stroke weights.
    static void drawRoundRectComplex(Graphics* graphics, double x, double y, double width, double height,
                                     double topLeftRadius, double topRightRadius, double bottomLeftRadius,
                                     double bottomRightRadius, double strokeWeight = 2);
    static void drawRoundRectComplexOriginal(Graphics* graphics, double x, double y, double width, double height,
                                             double topLeftRadius, double topRightRadius, double bottomLeftRadius,
                                             double bottomRightRadius);
    // value in lowercase hexadecimal, left-padded with "0" to at least digits characters.
    static String getHex(double value, int digits = 0);
    // "#rrggbb".
    static String getColorHex24(double red, double green, double blue);
};
