#pragma once
// Measurements of one laid-out line of a text field, in pixels.
#include "runtime/Dynamic.h"

class TextLineMetrics : public Object {
    RT_CLASS(TextLineMetrics)
public:
    TextLineMetrics(double x = 0, double width = 0, double height = 0, double ascent = 0, double descent = 0,
                    double leading = 0)
        : x(x), width(width), height(height), ascent(ascent), descent(descent), leading(leading) {}
    double x, width, height, ascent, descent, leading;
};
