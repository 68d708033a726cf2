/*
 * Stores an image as unpremultiplied words and edits, copies, filters and converts them for Cairo.
 * The overloads taking geometry objects check for null, round down and pass on to the integer
 * ones, which clip to the bitmap before touching memory. A write sets _dirty, and surface() then
 * rebuilds its premultiplied copy at the next request. Filters work on such a surface, and
 * readFromSurface brings the result back into the pixels. An empty _pixels marks a disposed
 * bitmap, which the pixel methods test before they index.
 */
#include "kit/display/BitmapData.h"
#include <algorithm>
#include <cstring>
#include "kit/filters/BitmapFilter.h"
#include "kit/utils/ByteArray.h"
#include "kit/display/DisplayRenderer.h"
#include "kit/geom/Matrix.h"
#include "kit/display/PixelSurface.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include <cmath>
#include "kit/display/Error.h"
#include "runtime/Exception.h"
#include "runtime/ClassBuilder.h"

namespace {

inline uint32_t premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // Adding 127 and then folding in the high byte divides by 255 with rounding, without a real
    // division. Channel 255 at alpha 128 gives 32640 + 127 = 32767, plus 127 is 32894, and the
    // shift leaves 128.
    uint32_t r = ((p >> 16) & 255) * a + 127, g = ((p >> 8) & 255) * a + 127, b = (p & 255) * a + 127;
    return (a << 24) | (((r + (r >> 8)) >> 8) << 16) | (((g + (g >> 8)) >> 8) << 8) | ((b + (b >> 8)) >> 8);
}

inline uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // Half of alpha is added so the division rounds: 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. The cap matters when a channel exceeds its alpha, since a value above 255 would spill
    // into the neighbouring channel.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
}

// Unpremultiplied source-over.
inline uint32_t over(uint32_t s, uint32_t d) {
    uint32_t sa = s >> 24;
    if (sa == 255) return s;
    if (sa == 0) return d;
    uint32_t da = d >> 24;
    // Source alpha is above 0 here, so oa is too and the division below is defined.
    // Half-transparent white 0x80FFFFFF over opaque black gives fa = 0.502, oa = 1 and channels of
    // 128, hence 0xFF808080.
    double fa = sa / 255.0, fd = da / 255.0 * (1 - fa), oa = fa + fd;
    auto ch = [&](int shift) {
        double v = (((s >> shift) & 255) * fa + ((d >> shift) & 255) * fd) / oa;
        return uint32_t(std::min(255.0, v + 0.5)) << shift;
    };
    return (uint32_t(oa * 255 + 0.5) << 24) | ch(16) | ch(8) | ch(0);
}

// Clips a rectangle to 0..w, 0..h; false when nothing is left.
bool clip(int& x, int& y, int& w, int& h, int W, int H) {
    // The far edges must be taken before x and y move, or the part cut off on the left would be
    // added back on the right. With x = -2, w = 5, W = 10 the edge is 3, so x becomes 0 and w
    // becomes 3.
    int x1 = std::min(x + w, W), y1 = std::min(y + h, H);
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = x1 - x;
    h = y1 - y;
    return w > 0 && h > 0;
}

}  // namespace

bool BitmapData::sizeAllowed(int64_t width, int64_t height) {
    // The 64-bit parameters keep the product from overflowing, and the side limits are tested
    // before it is formed.
    return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE && width * height <= MAX_PIXELS;
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : _w(width), _h(height), _transparent(transparent) {
    if (!sizeAllowed(width, height)) ArgumentError::raise("Invalid BitmapData.", 2015);
    // An opaque bitmap stores alpha 255 in its pixels. The writing methods here repeat this, so
    // readers can use the stored word as it is.
    _pixels.assign(size_t(width) * size_t(height), transparent ? fillColor : (fillColor | 0xFF000000u));
}

BitmapData::~BitmapData() {
    if (_surface) cairo_surface_destroy(_surface->cairo);
}

Ref<BitmapData> BitmapData::adopt(int width, int height, bool transparent, std::vector<uint32_t> pixels) {
    // The 1 x 1 start satisfies the constructor's size check, and the real size and buffer then
    // replace it. The buffer must hold exactly width * height words, because later indexing relies
    // on _w and _h alone.
    Ref<BitmapData> b = make<BitmapData>(1, 1, transparent, 0);
    b->_w = width;
    b->_h = height;
    b->_pixels = std::move(pixels);
    if (!transparent)
        for (uint32_t& p : b->_pixels) p |= 0xFF000000u;
    return b;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h || _pixels.empty()) return 0;
    return _pixels[size_t(y) * _w + x];
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= _w || y >= _h || _pixels.empty()) return;
    uint32_t& p = _pixels[size_t(y) * _w + x];
    // The old alpha stays, so setting a colour on a fully transparent pixel does not make it
    // visible.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    _dirty = true;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= _w || y >= _h || _pixels.empty()) return;
    _pixels[size_t(y) * _w + x] = _transparent ? argb : (argb | 0xFF000000u);
    _dirty = true;
}

void BitmapData::fillRect(int x, int y, int w, int h, uint32_t argb) {
    if (_pixels.empty() || !clip(x, y, w, h, _w, _h)) return;
    if (!_transparent) argb |= 0xFF000000u;
    for (int j = y; j < y + h; ++j) std::fill_n(&_pixels[size_t(j) * _w + x], w, argb);
    _dirty = true;
}

void BitmapData::setPixels(int x, int y, int w, int h, ByteArray* bytes) {
    if (!bytes) throwFault(Fault::NullObjectReference);
    if (_pixels.empty() || !clip(x, y, w, h, _w, _h)) return;
    // Set before the loop because running out of bytes leaves by exception, and the pixels written
    // until then must still reach the surface.
    _dirty = true;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            // Words are consumed for the clipped rectangle, not the requested one: a row 4 wide
            // with one column outside the bitmap takes three words from the array.
            if (bytes->get_bytesAvailable() < 4) EOFError::raise();
            uint32_t v = bytes->readUnsignedInt();
            _pixels[size_t(j) * _w + i] = _transparent ? v : (v | 0xFF000000u);
        }
}

Ref<ByteArray> BitmapData::getPixels(int x, int y, int w, int h) const {
    Ref<ByteArray> out = make<ByteArray>();
    if (_pixels.empty() || !clip(x, y, w, h, _w, _h)) return out;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) out->writeUnsignedInt(_pixels[size_t(j) * _w + i]);
    // Rewinds so that the caller reads from the first pixel rather than from the end of what was
    // written.
    out->set_position(0);
    return out;
}

void BitmapData::copyPixels(BitmapData* source, int sx, int sy, int w, int h, int dx, int dy, BitmapData* alphaBitmap,
                            int ax, int ay, bool mergeAlpha) {
    if (!source) throwFault(Fault::NullObjectReference);
    if (_pixels.empty() || source->_pixels.empty()) return;
    // Clip against the source, then the destination, moving the other rectangle along.
    int ox = sx, oy = sy;
    if (!clip(sx, sy, w, h, source->_w, source->_h)) return;
    // What the source clip cut off on the left or top shifts the destination and the alpha origin
    // equally, which keeps the pixels paired. Copying sx = -3, w = 10 to dx = 5 becomes sx = 0, w
    // = 7, dx = 8; a destination 10 wide then leaves w = 2.
    dx += sx - ox;
    dy += sy - oy;
    ax += sx - ox;
    ay += sy - oy;
    int odx = dx, ody = dy;
    if (!clip(dx, dy, w, h, _w, _h)) return;
    sx += dx - odx;
    sy += dy - ody;
    ax += dx - odx;
    ay += dy - ody;
    // A copy within one bitmap must read the old pixels.
    std::vector<uint32_t> tmp;
    const BitmapData* src = source;
    if (source == this) {
        tmp = _pixels;
    }
    const uint32_t* sp = source == this ? tmp.data() : src->_pixels.data();
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint32_t s = sp[size_t(sy + j) * src->_w + sx + i];
            // Raw writes through mutablePixels can leave another alpha in an opaque source, so 255
            // is put in here.
            if (!src->_transparent) s |= 0xFF000000u;
            if (alphaBitmap) {
                // Outside the alpha bitmap getPixel32 gives 0, so the source turns fully
                // transparent there. Inside, 128 on a source alpha of 128 gives (16384 + 127) /
                // 255 = 64.
                uint32_t a = alphaBitmap->getPixel32(ax + i, ay + j) >> 24;
                s = (s & 0xFFFFFF) | (((s >> 24) * a + 127) / 255) << 24;
            }
            uint32_t& d = _pixels[size_t(dy + j) * _w + dx + i];
            d = mergeAlpha ? over(s, d) : s;
            // An opaque destination keeps the colour and drops the alpha: without merging,
            // 0x80FF0000 is stored as 0xFFFF0000.
            if (!_transparent) d |= 0xFF000000u;
        }
    _dirty = true;
}

namespace {
// Rounds towards minus infinity, so -0.5 becomes -1, and turns NaN and infinities into 0. The
// limit of 1e9 keeps the sum of a position and a size in clip() at 2e9 or less, which still fits
// an int.
int fl(double v) { return std::isfinite(v) ? int(std::floor(std::clamp(v, -1e9, 1e9))) : 0; }
void need(const void* p) {
    if (!p) throwFault(Fault::NullObjectReference);
}
}  // namespace

Ref<Rectangle> BitmapData::get_rect() const { return make<Rectangle>(0, 0, _w, _h); }

void BitmapData::fillRect(Rectangle* r, uint32_t argb) {
    need(r);
    // Position and size are rounded separately: x = 1.5 with width 2.5 fills columns 1 and 2.
    fillRect(fl(r->x), fl(r->y), fl(r->width), fl(r->height), argb);
}

void BitmapData::setPixels(Rectangle* r, ByteArray* bytes) {
    need(r);
    setPixels(fl(r->x), fl(r->y), fl(r->width), fl(r->height), bytes);
}

Ref<ByteArray> BitmapData::getPixels(Rectangle* r) const {
    need(r);
    return getPixels(fl(r->x), fl(r->y), fl(r->width), fl(r->height));
}

void BitmapData::copyPixels(BitmapData* source, Rectangle* r, Point* dest, BitmapData* alphaBitmap, Point* alphaPoint,
                            bool mergeAlpha) {
    need(r);
    need(dest);
    // The source is checked for null by the integer overload. Without an alpha point the alpha
    // bitmap is read from its top left corner.
    copyPixels(source, fl(r->x), fl(r->y), fl(r->width), fl(r->height), fl(dest->x), fl(dest->y), alphaBitmap,
               alphaPoint ? fl(alphaPoint->x) : 0, alphaPoint ? fl(alphaPoint->y) : 0, mergeAlpha);
}

void BitmapData::draw(DisplayObject* source, Matrix* matrix, bool smoothing) {
    need(source);
    DisplayRenderer::drawInto(this, source, matrix ? matrix->toTransform() : Transform2D(), smoothing);
}

void BitmapData::applyFilter(BitmapData* source, Rectangle* r, Point* dest, BitmapFilter* filter) {
    need(source);
    need(r);
    need(dest);
    need(filter);
    int x = fl(r->x), y = fl(r->y), w = fl(r->width), h = fl(r->height);
    if (w <= 0 || h <= 0 || source->disposed() || disposed()) return;
    // The output covers the filter rect: what the filter spreads around the source lands
    // around destPoint too, as generateFilterRect promises.
    BitmapFilter::Extent e = filter->extent();
    // The size comes from the requested rectangle, not from its part inside the source, so an
    // oversized rectangle raises the error even over a small source.
    int ww = w + e.left + e.right, wh = h + e.top + e.bottom;
    if (!sizeAllowed(ww, wh)) ArgumentError::raise("Invalid BitmapData.", 2015);
    // The work bitmap is transparent so that what the filter spreads into the margins can carry
    // its own alpha. Because it is separate, source and destination may be the same bitmap.
    Ref<BitmapData> work = make<BitmapData>(ww, wh, true, 0);
    work->copyPixels(source, x, y, w, h, e.left, e.top);
    PixelSurface s = work->surface();
    filter->applyToSurface(s);
    // The filter changed the Cairo memory alone; without this step the copy below would take the
    // unfiltered pixels.
    work->readFromSurface(s);
    // Backing up by the margin puts the source rectangle's corner at dest. With a left margin of 4
    // and dest x 20, the work bitmap starts at column 16 and its column 4 lands on 20.
    copyPixels(work.get(), 0, 0, ww, wh, fl(dest->x) - e.left, fl(dest->y) - e.top);
}

Ref<Rectangle> BitmapData::generateFilterRect(Rectangle* r, BitmapFilter* filter) const {
    need(r);
    need(filter);
    BitmapFilter::Extent e = filter->extent();
    return make<Rectangle>(r->x - e.left, r->y - e.top, r->width + e.left + e.right, r->height + e.top + e.bottom);
}

Ref<BitmapData> BitmapData::clone() const {
    // The pixel vector is passed by value, so the clone owns its own buffer and makes its own
    // surface later. A disposed bitmap yields a disposed clone.
    Ref<BitmapData> b = adopt(_w, _h, _transparent, _pixels);
    return b;
}

void BitmapData::dispose() {
    _pixels.clear();
    _pixels.shrink_to_fit();
    _w = _h = 0;
    // The cached surface has the old size, so it has to go together with the pixels.
    if (_surface) cairo_surface_destroy(_surface->cairo);
    _surface.reset();
}

PixelSurface BitmapData::surface() {
    if (_pixels.empty()) return {nullptr};
    // The cached surface fits without a size check: it is made at the current size, which changes
    // afterwards in dispose() alone, where the surface is dropped too.
    if (_surface && !_dirty) return *_surface;
    if (!_surface) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _w, _h);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            // _surface is still unset, so the next call tries again.
            return {nullptr};
        }
        _surface = std::make_unique<PixelSurface>(PixelSurface{s});
    }
    cairo_surface_t* s = _surface->cairo;
    // Cairo requires a flush before its memory is touched directly and the mark_dirty below
    // afterwards, so that it does not work from stale data.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < _h; ++y) {
        // Rows are stepped by Cairo's stride in bytes, which may be larger than 4 * _w. ARGB32 is
        // a native-endian word with alpha on top, the same layout as _pixels.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        const uint32_t* src = &_pixels[size_t(y) * _w];
        for (int x = 0; x < _w; ++x) row[x] = premultiply(src[x]);
    }
    cairo_surface_mark_dirty(s);
    _dirty = false;
    return *_surface;
}

void BitmapData::readFromSurface(PixelSurface from) {
    cairo_surface_t* surface = from.cairo;
    if (_pixels.empty() || !surface) return;
    cairo_surface_flush(surface);
    if (cairo_image_surface_get_width(surface) != _w || cairo_image_surface_get_height(surface) != _h) return;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < _h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        // Colour precision is lost at low alpha: channel 100 at alpha 2 is premultiplied to 1 and
        // comes back as 128. At alpha 0 the colour becomes 0.
        for (int x = 0; x < _w; ++x)
            _pixels[size_t(y) * _w + x] = _transparent ? unpremultiply(row[x]) : (unpremultiply(row[x]) | 0xFF000000u);
    }
    _dirty = true;
}

RT_REGISTER_CLASS(BitmapData, "kit.display.BitmapData", Object) {
    // Defaults are given for transparent and fillColor; width and height have none here, unlike in
    // the C++ constructor. The int cast keeps the 32 bits of opaque white.
    b.ctor<int, int, bool, unsigned>({Dynamic(true), Dynamic(int(0xFFFFFFFF))});
    RT_PROP_ONLY_READONLY(width);
    RT_PROP_ONLY_READONLY(height);
    RT_PROP_ONLY_READONLY(transparent);
    RT_METHOD(getPixel);
    RT_METHOD(getPixel32);
    RT_METHOD(setPixel);
    RT_METHOD(setPixel32);
    RT_PROP_ONLY_READONLY(rect);
    // The casts pick the overloads that take geometry objects; the integer ones are not
    // registered.
    b.method("fillRect", static_cast<void (BitmapData::*)(Rectangle*, uint32_t)>(&BitmapData::fillRect));
    b.method("setPixels", static_cast<void (BitmapData::*)(Rectangle*, ByteArray*)>(&BitmapData::setPixels));
    b.method("getPixels", static_cast<Ref<ByteArray> (BitmapData::*)(Rectangle*) const>(&BitmapData::getPixels));
    b.method("copyPixels",
             static_cast<void (BitmapData::*)(BitmapData*, Rectangle*, Point*, BitmapData*, Point*, bool)>(
                 &BitmapData::copyPixels),
             {Dynamic(), Dynamic(), Dynamic(false)});
    RT_METHOD(draw, {Dynamic(), Dynamic(false)});
    RT_METHOD(applyFilter);
    RT_METHOD(generateFilterRect);
    RT_METHOD(clone);
    RT_METHOD(dispose);
    RT_METHOD(lock);
    RT_METHOD(unlock);
}
