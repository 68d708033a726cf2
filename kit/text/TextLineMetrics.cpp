/*
 * Makes the line measurements known to reflection: a constructor whose six numbers each default to
 * 0, and six named fields.
 */
#include "kit/text/TextLineMetrics.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(TextLineMetrics, "kit.text.TextLineMetrics", Object) {
    b.ctor<double, double, double, double, double, double>(
        {Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0)});
    RT_FIELD(x);
    RT_FIELD(width);
    RT_FIELD(height);
    RT_FIELD(ascent);
    RT_FIELD(descent);
    RT_FIELD(leading);
}
