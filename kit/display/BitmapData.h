#pragma once
// A raster image of 32-bit ARGB pixels, kept unpremultiplied. It turns into Cairo's
// premultiplied format only at the drawing boundary, through a surface cached per
// bitmap and rebuilt after a change. Sizes are capped so that no image can ask for
// gigabytes: at most MAX_SIDE pixels per side and MAX_PIXELS in all.
#include <cstdint>
#include <memory>
#include <vector>
#include "runtime/Dynamic.h"

struct PixelSurface;
class BitmapFilter;
class ByteArray;
class DisplayObject;
class Matrix;
class Point;
class Rectangle;

class BitmapData : public Object {
    RT_CLASS(BitmapData)
public:
    static constexpr int MAX_SIDE = 16384;
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 28;

    // ArgumentError 2015 "Invalid BitmapData." for a size outside 1..MAX_SIDE or above MAX_PIXELS.
    BitmapData(int width = 1, int height = 1, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;
    // Whether a bitmap of that size may be made.
    static bool sizeAllowed(int64_t width, int64_t height);

    int get_width() const { return _w; }
    int get_height() const { return _h; }
    bool get_transparent() const { return _transparent; }

    // ---- Pixels (outside the bitmap: reads give 0, writes do nothing) ----
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    uint32_t getPixel32(int x, int y) const;
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    // Fills the part of the rectangle inside the bitmap.
    void fillRect(int x, int y, int w, int h, uint32_t argb);
    // Writes w*h pixels from the byte array's position in its byte order (four bytes
    // A, R, G, B per pixel as read by readUnsignedInt); EOFError 2030 when it runs out
    // (the pixels read so far stay written).
    void setPixels(int x, int y, int w, int h, ByteArray* bytes);
    // The pixels of the rectangle (clipped to the bitmap) as A, R, G, B words.
    Ref<ByteArray> getPixels(int x, int y, int w, int h) const;
    // Copies the source rectangle to (dx, dy). With an alpha bitmap, the alpha channel
    // of alphaBitmap at (ax, ay) + offset into the rectangle replaces the source alpha
    // (multiplies it). With merge, the source is blended over the destination; without,
    // it replaces it.
    void copyPixels(BitmapData* source, int sx, int sy, int w, int h, int dx, int dy,
                    BitmapData* alphaBitmap = nullptr, int ax = 0, int ay = 0, bool mergeAlpha = false);

    // ---- The same with the kit's geometry objects (positions rounded down) ----
    Ref<Rectangle> get_rect() const;
    void fillRect(Rectangle* rect, uint32_t argb);
    void setPixels(Rectangle* rect, ByteArray* bytes);
    Ref<ByteArray> getPixels(Rectangle* rect) const;
    void copyPixels(BitmapData* source, Rectangle* sourceRect, Point* destPoint, BitmapData* alphaBitmap = nullptr,
                    Point* alphaPoint = nullptr, bool mergeAlpha = false);
    // Draws a display object (its content space mapped by matrix) over the pixels.
    void draw(DisplayObject* source, Matrix* matrix = nullptr, bool smoothing = false);
    // The source rectangle run through the filter, written at destPoint.
    void applyFilter(BitmapData* source, Rectangle* sourceRect, Point* destPoint, BitmapFilter* filter);
    // The rectangle the filter's output of sourceRect covers; depends on nothing else.
    Ref<Rectangle> generateFilterRect(Rectangle* sourceRect, BitmapFilter* filter) const;

    Ref<BitmapData> clone() const;
    // Frees the pixels; the bitmap then reads as 0 x 0 and draws nothing.
    void dispose();
    bool disposed() const { return _pixels.empty(); }
    void lock() {}
    void unlock() {}

    // ---- Raw access for the kit ----
    const uint32_t* pixels() const { return _pixels.data(); }
    // Write access; marks the cached surface stale.
    uint32_t* mutablePixels() { _dirty = true; return _pixels.data(); }
    void touch() { _dirty = true; }
    // The pixels as a premultiplied surface, owned by this bitmap and valid until the
    // next change; no picture when disposed.
    PixelSurface surface();
    // Replaces the pixels with those of a premultiplied surface of the same size.
    void readFromSurface(PixelSurface surface);
    // Takes over an unpremultiplied pixel buffer (size checked by the caller).
    static Ref<BitmapData> adopt(int width, int height, bool transparent, std::vector<uint32_t> pixels);

private:
    int _w = 0, _h = 0;
    bool _transparent = true;
    std::vector<uint32_t> _pixels;
    std::unique_ptr<PixelSurface> _surface;  // made on first draw
    bool _dirty = true;
};
