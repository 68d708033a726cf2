#include "kit/text/TextLineMetrics.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(TextLineMetrics, "kit.text.TextLineMetrics", Object) {
    b.ctor<double, double, double, double, double, double>(
        {Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0)});
    b.field("x", &TextLineMetrics::x);
    b.field("width", &TextLineMetrics::width);
    b.field("height", &TextLineMetrics::height);
    b.field("ascent", &TextLineMetrics::ascent);
    b.field("descent", &TextLineMetrics::descent);
    b.field("leading", &TextLineMetrics::leading);
}
