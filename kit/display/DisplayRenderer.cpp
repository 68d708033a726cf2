/*
 * Draws display trees with Cairo into ARGB32 pixels: the stage's buffer, a bitmap, or a temporary
 * surface for filters. renderTree is the centre: it combines transform and alpha, sets the scroll
 * clip, has renderContent draw the object's own content and then recurses into the children. An
 * object with filters takes a detour through renderFiltered, which calls renderTree again with
 * that object's filters switched off. A Canvas travels beside the Cairo context so that unscaled
 * graphics can be copied straight into the pixels; its box has to follow each clip set on the
 * context. Loading the program registers renderStage with Stage.
 */
#include "kit/display/DisplayRenderer.h"
#include <algorithm>
#include <cmath>
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/filters/BitmapFilter.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/GraphicsPicture.h"
#include "kit/display/GraphicsRenderer.h"
#include "kit/display/ImageDecoder.h"
#include "kit/display/Painter.h"
#include "kit/display/PixelSurface.h"
#include "kit/display/Shape.h"
#include "kit/display/SimpleButton.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/text/TextField.h"
#include "runtime/Containers.h"

namespace {

// Largest offscreen picture a filtered subtree may take, per side.
constexpr int kMaxFilterSide = 4096;

// Replaces the current matrix instead of adding to it, so t must already lead all the way to
// device space.
void setMatrix(cairo_t* cr, const Transform2D& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_set_matrix(cr, &m);
}

// The pixels being drawn on, where pictures may be copied in directly: an ARGB32 image and
// the box the current clip leaves, as long as that clip is whole pixels (pixels is null
// where it is not, or the target is no such image).
struct Canvas {
    cairo_surface_t* surface = nullptr;
    uint32_t* pixels = nullptr;
    int stride = 0;  // in pixels
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // The box starts as the full image and a clip already set on cr is not looked at, so this
    // belongs right after the context is created.
    static Canvas of(cairo_t* cr) {
        Canvas c;
        cairo_surface_t* s = cairo_get_target(cr);
        double ox = 0, oy = 0;
        if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
            return c;
        cairo_surface_get_device_offset(s, &ox, &oy);
        unsigned char* data = cairo_image_surface_get_data(s);
        // With a device offset, Cairo's coordinates would not match positions in the raw pixel
        // array.
        if (!data || ox != 0 || oy != 0) return c;
        c.surface = s;
        c.pixels = reinterpret_cast<uint32_t*>(data);
        c.stride = cairo_image_surface_get_stride(s) / 4;
        c.x1 = cairo_image_surface_get_width(s);
        c.y1 = cairo_image_surface_get_height(s);
        return c;
    }

    // Within a whole number of pixels that Cairo takes exactly.
    static bool whole(double v) { return std::fabs(v) <= 1 << 22 && v == std::floor(v); }

    // The canvas inside a clip rectangle drawn under t, as Cairo places its corners (the
    // first one transformed, the sides added as device distances).
    Canvas clippedTo(const Transform2D& t, double x, double y, double w, double h) const {
        Canvas c = *this;
        double left = t.a * x + t.c * y + t.tx, top = t.b * x + t.d * y + t.ty;
        double dw = t.a * w, dh = t.d * h;
        // A rotated, skewed or fractional clip has edges that cover pixels partly, which a plain
        // copy cannot reproduce. Clearing pixels sends everything inside through Cairo.
        if (!pixels || t.b != 0 || t.c != 0 || !whole(left) || !whole(top) || !whole(dw) || !whole(dh)) {
            c.pixels = nullptr;
            return c;
        }
        // The min and max put the sides in order when the scale is negative: left 100 with dw -40
        // gives 60 to 100. The result is cut with the outer box and may come out empty.
        c.x0 = std::max(x0, int(std::min(left, left + dw)));
        c.x1 = std::min(x1, int(std::max(left, left + dw)));
        c.y0 = std::max(y0, int(std::min(top, top + dh)));
        c.y1 = std::min(y1, int(std::max(top, top + dh)));
        return c;
    }

    // Copies the graphics' picture when the graphics land on whole pixels unscaled and
    // unfaded; false when they must be drawn.
    bool copy(const Graphics& g, const Transform2D& t, double alpha) const {
        if (!pixels || alpha != 1 || t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1 || !whole(t.tx) || !whole(t.ty))
            return false;
        const GraphicsPicture* picture = g.picture();
        if (!picture) return false;
        // Nothing can show inside an empty box, so the graphics count as done and need no drawing.
        if (x0 >= x1 || y0 >= y1) return true;
        // Cairo must finish its pending drawing before the pixels are touched directly, and be
        // told afterwards which area changed.
        cairo_surface_flush(surface);
        GraphicsPicture::Box box = picture->copyTo(pixels, stride, long(t.tx), long(t.ty), x0, y0, x1, y1);
        if (box.w > 0) cairo_surface_mark_dirty_rectangle(surface, box.x, box.y, box.w, box.h);
        return true;
    }
};

// The graphics in nine cells: corners unscaled, edges stretched along one axis, the
// centre along both.
void renderScale9(cairo_t* cr, const GraphicsCommandList& g, const Rectangle& grid, const Transform2D& local,
                  const Transform2D& parentToDevice, double alpha) {
    double b[4];
    if (!GraphicsRenderer::bounds(g, b, false)) return;
    // Lengths of the transformed x and y axes. They are never negative, so a mirrored axis keeps
    // its sign in the unscaled matrix below.
    double sx = std::hypot(local.a, local.b), sy = std::hypot(local.c, local.d);
    if (sx == 0 || sy == 0) return;
    // Only rotation, mirroring and position stay in the matrix; the scale goes into the cell
    // sizes, which is how the corners keep their size.
    Transform2D unscaled{local.a / sx, local.b / sx, local.c / sy, local.d / sy, local.tx, local.ty};
    Transform2D toDevice = unscaled.then(parentToDevice);
    // Finds the four cell borders along one axis, in the source (s) and in the scaled result (d).
    // For 0 to 100 with the grid at 10 and 90 and scale 2, s is 0, 10, 90, 100 and d is 0, 10,
    // 190, 200.
    auto edges = [](double lo, double hi, double g0, double g1, double scale, double s[4], double d[4]) {
        g0 = std::clamp(g0, lo, hi);
        g1 = std::clamp(g1, g0, hi);
        s[0] = lo; s[1] = g0; s[2] = g1; s[3] = hi;
        double total = (hi - lo) * scale, first = g0 - lo, last = hi - g1;
        // When the corners no longer fit, they shrink together and the middle vanishes: at scale
        // 0.1 in the same example the total is 10, so both corners go from 10 to 5.
        if (first + last > total && first + last > 0) {
            double k = total / (first + last);
            first *= k;
            last *= k;
        }
        d[0] = lo * scale;
        d[1] = d[0] + first;
        d[3] = d[0] + total;
        d[2] = d[3] - last;
    };
    double srcX[4], dstX[4], srcY[4], dstY[4];
    edges(b[0], b[2], grid.x, grid.x + grid.width, sx, srcX, dstX);
    edges(b[1], b[3], grid.y, grid.y + grid.height, sy, srcY, dstY);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            double sw = srcX[i + 1] - srcX[i], sh = srcY[j + 1] - srcY[j];
            double dw = dstX[i + 1] - dstX[i], dh = dstY[j + 1] - dstY[j];
            // Skipping empty cells also keeps the divisions by sw and sh below from dividing by
            // zero.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_save(cr);
            setMatrix(cr, toDevice);
            cairo_rectangle(cr, dstX[i], dstY[j], dw, dh);
            cairo_clip(cr);
            // Maps the source cell onto its target. For the middle cell of 10 to 90 onto 10 to 190
            // the factor is 2.25 and the offset 10 - 22.5 = -12.5, so 90 lands on 190.
            Transform2D cell{dw / sw, 0, 0, dh / sh, dstX[i] - srcX[i] * dw / sw, dstY[j] - srcY[j] * dh / sh};
            setMatrix(cr, cell.then(toDevice));
            // The full graphics are drawn for each cell, and the clip leaves only that cell's
            // part.
            GraphicsRenderer::render(cr, g, alpha);
            cairo_restore(cr);
        }
}

// Declared ahead because renderContent calls back into it for a button's state object.
void renderTree(cairo_t* cr, DisplayObject* obj, const Transform2D& parentToDevice, double alpha, bool withFilters,
                const Canvas& canvas);

// Draws the object's own content without its children. local and parentToDevice come separately
// because the nine-cell drawing has to take the scale out of local alone.
void renderContent(cairo_t* cr, DisplayObject* obj, const Transform2D& local, const Transform2D& parentToDevice,
                   double a, const Canvas& canvas) {
    Transform2D t = local.then(parentToDevice);
    if (const Graphics* graphics = obj->drawnGraphics()) {
        const GraphicsCommandList& g = graphics->commandList();
        if (g.empty()) return;
        Ref<Rectangle> grid = obj->get_scale9Grid();
        if (grid && grid->width > 0 && grid->height > 0) {
            renderScale9(cr, g, *grid, local, parentToDevice, a);
        } else if (!canvas.copy(*graphics, t, a)) {
            setMatrix(cr, t);
            GraphicsRenderer::render(cr, g, a);
        }
    } else if (auto* bmp = dynamic_cast<Bitmap*>(obj)) {
        BitmapData* data = bmp->get_bitmapData();
        cairo_surface_t* s = data ? data->surface().cairo : nullptr;
        if (s) {
            cairo_save(cr);
            setMatrix(cr, t);
            cairo_set_source_surface(cr, s, 0, 0);
            // The filter belongs to the source pattern, which setting the source has just
            // replaced, so it has to be set after that.
            cairo_pattern_set_filter(cairo_get_source(cr), bmp->smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_rectangle(cr, 0, 0, data->get_width(), data->get_height());
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, a);
            cairo_restore(cr);
        }
    } else if (auto* tf = dynamic_cast<TextField*>(obj)) {
        cairo_save(cr);
        setMatrix(cr, t);
        tf->renderContent(Painter{cr}, a);
        cairo_restore(cr);
    } else if (auto* button = dynamic_cast<SimpleButton*>(obj)) {
        // A simple button shows the state object of its pointer state.
        if (DisplayObject* state = button->currentState()) renderTree(cr, state, t, a, true, canvas);
    }
}

// The subtree drawn offscreen, run through the filters, and laid back.
bool renderFiltered(cairo_t* cr, DisplayObject* obj, const Array* filters, const Transform2D& parentToDevice,
                    double alpha) {
    // Returns true when nothing is left to draw, which includes an empty or fully clipped result,
    // and false when the caller has to draw the object without filters.
    Transform2D t = obj->localTransform().then(parentToDevice);
    Bounds box = obj->subtreeBounds(true).transformed(t);
    if (box.empty()) return true;
    BitmapFilter::Extent pad;
    for (const Dynamic& f : filters->items)
        if (auto* bf = f.as<BitmapFilter>()) {
            BitmapFilter::Extent e = bf->extent();
            // The margins add up because each filter works on the output of the one before it.
            pad.left += e.left;
            pad.top += e.top;
            pad.right += e.right;
            pad.bottom += e.bottom;
        }
    // Only what can be seen through the current clip needs filtering.
    double cx0, cy0, cx1, cy1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr);
    // Content outside the clip can still spread into view, so the clip is widened by the opposite
    // margin: what lies left of it shows through the right margin. With box.minX -50, cx0 0,
    // pad.left 4 and pad.right 10, the content starts at -10 and the surface at -14.
    int x0 = int(std::floor(std::max(box.minX, cx0 - pad.right))) - pad.left;
    int y0 = int(std::floor(std::max(box.minY, cy0 - pad.bottom))) - pad.top;
    int x1 = int(std::ceil(std::min(box.maxX, cx1 + pad.left))) + pad.right;
    int y1 = int(std::ceil(std::min(box.maxY, cy1 + pad.top))) + pad.bottom;
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return true;
    if (w > kMaxFilterSide || h > kMaxFilterSide) return false;  // too big: drawn unfiltered
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* off = cairo_create(s);
    // The translation puts device point (x0, y0) at the surface's origin. Passing false for
    // withFilters stops this object from coming back here without end; its children still get
    // their own filters.
    renderTree(off, obj, parentToDevice.then(Transform2D::translation(-x0, -y0)), 1, false, Canvas::of(off));
    cairo_destroy(off);
    // The filters run in list order on the same surface, and entries that are no BitmapFilter are
    // passed over.
    for (const Dynamic& f : filters->items)
        if (auto* bf = f.as<BitmapFilter>()) bf->applyToSurface(PixelSurface{s});
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The surface is already in device pixels, so it goes back under the identity matrix at its
    // whole-pixel origin.
    cairo_set_source_surface(cr, s, x0, y0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    return true;
}

// Every drawing step sets the matrix it draws with, so the state needs saving only around
// a clip.
void renderTree(cairo_t* cr, DisplayObject* obj, const Transform2D& parentToDevice, double alpha, bool withFilters,
                const Canvas& canvas) {
    if (!obj->get_visible()) return;
    double a = alpha * obj->get_alpha();
    // Written this way round so that a NaN alpha is skipped too. Alpha multiplies down the tree:
    // 0.5 inside 0.5 draws at 0.25, and a zero drops the whole subtree.
    if (!(a > 0)) return;
    if (withFilters) {
        const Array* filters = obj->filtersIfAny();
        if (filters && !filters->items.empty() &&
            renderFiltered(cr, obj, filters, parentToDevice, a))
            return;
    }
    Transform2D local = obj->localTransform();
    Transform2D t = local.then(parentToDevice);
    Ref<Rectangle> sr = obj->get_scrollRect();
    const Canvas* inside = &canvas;
    Canvas clipped;
    if (sr) {
        cairo_save(cr);
        setMatrix(cr, t);
        double w = std::max(0.0, sr->width), h = std::max(0.0, sr->height);
        cairo_rectangle(cr, sr->x, sr->y, w, h);
        cairo_clip(cr);
        // Direct copies bypass Cairo's clip, so the canvas must shrink by the same rectangle or
        // they would draw outside it.
        clipped = canvas.clippedTo(t, sr->x, sr->y, w, h);
        inside = &clipped;
    }
    // Own content comes before the children so that they lie on top of it. Both are drawn inside
    // the scroll clip, which is lifted only after the last child.
    renderContent(cr, obj, local, parentToDevice, a, *inside);
    if (DisplayObjectContainer* c = obj->asContainer())
        for (const Ref<DisplayObject>& child : c->children()) renderTree(cr, child.get(), t, a, true, *inside);
    if (sr) cairo_restore(cr);
}

bool writePng(cairo_surface_t* s, const String& path) {
    return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The stage paints through this renderer in every executable that links the kit.
const bool kInstalled = [] {
    Stage::setDefaultRenderer(&DisplayRenderer::renderStage);
    return true;
}();

}  // namespace

// Draws straight into the caller's pixels, with stride in bytes, and does not clear them first.
// The walk starts at the stage's children, so a transform or alpha on the stage itself has no
// effect.
void DisplayRenderer::renderStage(Stage& stage, uint32_t* pixels, int width, int height, int stride) {
    (void)kInstalled;
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                             CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cr = cairo_create(s);
    const Canvas canvas = Canvas::of(cr);
    for (const Ref<DisplayObject>& child : stage.children()) renderTree(cr, child.get(), Transform2D(), 1, true, canvas);
    cairo_destroy(cr);
    // Makes sure that all drawing has reached the pixel buffer before the caller reads it.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
}

void DisplayRenderer::drawInto(BitmapData* target, DisplayObject* obj, const Transform2D& m, bool smoothing) {
    if (!target || !obj) return;
    PixelSurface surface = target->surface();
    cairo_surface_t* s = surface.cairo;
    if (!s) return;
    cairo_t* cr = cairo_create(s);
    // The object's own placement does not count: its content space maps through m.
    Transform2D inv;
    // renderTree applies the object's local transform first, so its inverse is put in front of m
    // to cancel it. For an object at x 100 with scale 2, content x 3 goes to 106, back to 3 and
    // then through m. Without an inverse, m alone is used. The object's visibility and alpha still
    // count.
    Transform2D base = obj->localTransform().invert(inv) ? inv.then(m) : m;
    renderTree(cr, obj, base, 1, true, Canvas::of(cr));
    cairo_destroy(cr);
    target->readFromSurface(surface);
}

bool DisplayRenderer::saveStagePng(Stage* stage, const String& path) {
    if (!stage) return false;
    // Paints only when the stage has no pixels yet; an existing picture is saved as it stands.
    if (!stage->pixels()) stage->paint(true);
    if (!stage->pixels()) return false;
    int w = stage->get_stageWidth(), h = stage->get_stageHeight();
    // The surface borrows the stage's pixels and takes the rows as packed, four bytes a pixel. The
    // const is cast away for Cairo's signature, and writing the PNG only reads them.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(stage->pixels())), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    bool ok = writePng(s, path);
    cairo_surface_destroy(s);
    return ok;
}

bool DisplayRenderer::saveObjectPng(DisplayObject* obj, const String& path) {
    if (!obj) return false;
    Bounds b = obj->subtreeBounds(true);
    if (b.empty()) return false;
    // The bounds are widened to whole pixels: -2.5 to 10.2 gives x0 -3 and a width of 11 + 3 = 14.
    // Each side is at least one pixel.
    int x0 = int(std::floor(b.minX)), y0 = int(std::floor(b.minY));
    int w = std::max(1, int(std::ceil(b.maxX)) - x0), h = std::max(1, int(std::ceil(b.maxY)) - y0);
    if (!BitmapData::sizeAllowed(w, h)) return false;
    Ref<BitmapData> bmp = make<BitmapData>(w, h, true, 0);
    // Moves the top-left corner of the bounds to the bitmap's origin, so content at negative
    // coordinates is not cut off.
    drawInto(bmp.get(), obj, Transform2D::translation(-x0, -y0), true);
    return savePng(bmp.get(), path);
}

bool DisplayRenderer::savePng(BitmapData* bitmap, const String& path) {
    cairo_surface_t* s = bitmap ? bitmap->surface().cairo : nullptr;
    // A null bitmap or one without a surface gives false, as does a failed write.
    return s && writePng(s, path);
}
