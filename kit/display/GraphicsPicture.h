#pragma once
// The pixels of a command list, drawn once by Cairo and kept with its Graphics, so that an
// object that only moved is painted by copying them instead of drawing its paths again.
// Only a list whose pixels cannot depend on where it lands (by whole pixels) nor on what
// lies below is kept: opaque solid fills of rectangles on whole-pixel coordinates, small
// enough to draw at once. Every pixel of it is then either fully covered by an opaque colour
// or untouched, and copying the covered ones leaves exactly what the fills would.
#include <cstdint>
#include <memory>
#include <vector>
#include "kit/display/GraphicsCommand.h"

class GraphicsPicture {
public:
    // Largest list drawn for a picture, in pixels of its bounds.
    static constexpr int kMaxPixels = 128 * 128;

    // Null when the list does not qualify.
    static std::unique_ptr<GraphicsPicture> make(const GraphicsCommandList& list);

    // Copies the covered pixels onto ARGB32 pixels (stride in pixels), the list's origin at
    // the whole-pixel offset (dx, dy), inside the box [x0, x1) x [y0, y1) of that image.
    // Answers the box written to, empty (w or h 0) when nothing is.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Box copyTo(uint32_t* pixels, int stride, long dx, long dy, int x0, int y0, int x1, int y1) const;

private:
    // Runs of one colour along a row, in list coordinates, row by row: a picture of a few
    // rectangles takes a few bytes per row.
    struct Span {
        int y, x0, x1;
        uint32_t pixel;
    };
    std::vector<Span> _spans;
};
