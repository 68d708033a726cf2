#include "kit/display/GraphicsPicture.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include "kit/display/GraphicsRenderer.h"

namespace {
// Whole pixels well inside Cairo's fixed-point range.
bool wholePixel(double v) { return std::fabs(v) <= 1 << 22 && v == std::floor(v); }

// Fills that draw an opaque colour or nothing, rectangles on whole pixels, no lines: every
// pixel is then fully inside or fully outside each fill.
bool qualifies(const GraphicsCommandList& list) {
    for (const GraphicsCommand& c : list.commands) {
        switch (c.op) {
        case GraphicsCommand::BeginFill: {
            if (c.style >= list.fills.size()) return false;
            const GraphicsFill& f = list.fills[c.style];
            if (f.kind == GraphicsFill::None) break;
            if (f.kind != GraphicsFill::Solid || !(f.alpha == 0 || f.alpha == 1)) return false;
            break;
        }
        case GraphicsCommand::EndFill:
            break;
        case GraphicsCommand::LineStyle:
            if (c.style >= list.lines.size() || list.lines[c.style].enabled) return false;
            break;
        case GraphicsCommand::Rect:
            for (int i = 0; i < 4; ++i)
                if (!wholePixel(c.v[i])) return false;
            break;
        default:
            return false;
        }
    }
    return true;
}
}  // namespace

std::unique_ptr<GraphicsPicture> GraphicsPicture::make(const GraphicsCommandList& list) {
    if (list.empty() || !qualifies(list)) return nullptr;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const GraphicsCommand& c : list.commands) {
        if (c.op != GraphicsCommand::Rect || !(c.v[2] > 0) || !(c.v[3] > 0)) continue;
        left = std::min(left, c.v[0]);
        top = std::min(top, c.v[1]);
        right = std::max(right, c.v[0] + c.v[2]);
        bottom = std::max(bottom, c.v[1] + c.v[3]);
    }
    auto picture = std::unique_ptr<GraphicsPicture>(new GraphicsPicture());
    if (!(left < right && top < bottom)) return picture;  // draws nothing
    if ((right - left) * (bottom - top) > kMaxPixels) return nullptr;
    const int width = int(right - left), height = int(bottom - top);

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, -left, -top);
    GraphicsRenderer::render(cr, list, 1.0);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    bool whole = true;
    for (int y = 0; y < height && whole; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width;) {
            const uint32_t pixel = row[x];
            int end = x + 1;
            while (end < width && row[end] == pixel) ++end;
            const uint32_t a = pixel >> 24;
            // Partly covered pixels would blend with what lies below: such a list is drawn.
            if (a != 0 && a != 255) whole = false;
            if (a == 255) picture->_spans.push_back({int(top) + y, int(left) + x, int(left) + end, pixel});
            x = end;
        }
    }
    cairo_surface_destroy(s);
    if (!whole) return nullptr;
    picture->_spans.shrink_to_fit();
    return picture;
}

GraphicsPicture::Box GraphicsPicture::copyTo(uint32_t* pixels, int stride, long dx, long dy, int x0, int y0, int x1,
                                             int y1) const {
    long left = x1, top = y1, right = x0, bottom = y0;
    for (const Span& span : _spans) {
        const long y = dy + span.y;
        if (y < y0 || y >= y1) continue;
        const long from = std::max<long>(x0, dx + span.x0), to = std::min<long>(x1, dx + span.x1);
        if (from >= to) continue;
        std::fill_n(pixels + size_t(y) * size_t(stride) + size_t(from), size_t(to - from), span.pixel);
        left = std::min(left, from);
        right = std::max(right, to);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
    }
    Box box;
    if (left < right) box = {int(left), int(top), int(right - left), int(bottom - top)};
    return box;
}
