#pragma once
// Turns a Graphics command list into Cairo paths: each fill block (begin to end of a
// fill) is one even-odd fill, lines are stroked on top of their block with the line
// style in force when they were drawn. Odd-width lines sit on pixel centres, so that a
// one-pixel line at integer coordinate c covers pixel row or column c.
#include <cairo.h>
#include "kit/display/GraphicsCommand.h"

class GraphicsRenderer {
public:
    // Draws with cr's current matrix as the shape's transform; alpha multiplies every
    // fill and line. cr's matrix and source are restored afterwards.
    static void render(cairo_t* cr, const GraphicsCommandList& list, double alpha = 1.0);

    // Whether (x, y) in shape space lies inside a fill (alpha-0 fills count) or, when
    // withLines is set, on a line.
    static bool hitTest(const GraphicsCommandList& list, double x, double y, bool withLines = true);

    // Bounds in shape space of the fills and (with withLines) the lines' outer edges;
    // false when nothing is drawn. out = x0, y0, x1, y1.
    static bool bounds(const GraphicsCommandList& list, double out[4], bool withLines = true);
};
