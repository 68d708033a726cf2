/*
 * Exercises the kit's bitmap through its pixels: size limits, forced alpha on opaque bitmaps,
 * transfer to and from byte arrays, copying, filters, drawing and the cairo surface. The tests
 * build small bitmaps, run an operation on them and read single pixels back with getPixel32, whose
 * colours are not premultiplied, while the cairo surface holds premultiplied ones. Expected
 * failures go through thrownErrorId, which turns a thrown kit error into a number to compare. Each
 * test makes its own bitmaps, so their order does not matter.
 */
#include <gtest/gtest.h>
#include <cairo.h>
#include "kit/display/BitmapData.h"
#include "kit/filters/BlurFilter.h"
#include "kit/filters/DropShadowFilter.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include "kit/display/Shape.h"
#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "kit/display/PixelSurface.h"
#include "runtime/Exception.h"

namespace {
// Gives 0 when f returns normally, the errorID when it throws a DynamicException that carries an
// Error, and -1 when the thrown value is something else. Exceptions of other types pass through
// and fail the test in gtest. The raw err pointer is used only inside the handler, while the
// exception still holds the value.
int thrownErrorId(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        Error* err = asError(e.value());
        return err ? err->errorID : -1;
    }
    return 0;
}
}  // namespace

TEST(BitmapData, SizesOutsideTheCapsAreRefused) {
    // A side of exactly 16384 is allowed, even for both sides at once, and 16385 is refused even
    // when the other side is 1. Zero and negative sides are refused too.
    struct { int w, h; bool ok; } cases[] = {{1, 1, true},        {16384, 1, true}, {0, 5, false},
                                             {5, -1, false},      {16385, 1, false}, {16384, 16384, true},
                                             {16384, 16385, false}, {8192, 8192, true}};
    for (auto& k : cases) EXPECT_EQ(BitmapData::sizeAllowed(k.w, k.h), k.ok) << k.w << "x" << k.h;
    // The constructor applies the limit itself: a zero width throws error 2015 instead of giving
    // an empty bitmap.
    EXPECT_EQ(thrownErrorId([] { make<BitmapData>(0, 10); }), 2015);
}

TEST(BitmapData, OpaqueBitmapsKeepFullAlpha) {
    // The false argument makes the bitmap opaque, so the alpha byte 0x00 of the fill colour is
    // replaced by 0xFF.
    Ref<BitmapData> b = make<BitmapData>(4, 4, false, 0x00123456);
    EXPECT_EQ(b->getPixel32(0, 0), 0xFF123456u);
    // The alpha 0x10 is dropped, not blended in: red stays at 0xFF instead of being darkened.
    b->setPixel32(1, 1, 0x10FF0000);
    EXPECT_EQ(b->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel(1, 1), 0xFF0000u);
    // The rect spans -2 to 1 on both axes and is clipped to the bitmap. Pixel (1, 1) is the last
    // one inside and turns opaque black, (2, 2) is the first one outside and keeps its colour.
    b->fillRect(-2, -2, 4, 4, 0x00000000);
    EXPECT_EQ(b->getPixel32(1, 1), 0xFF000000u);
    EXPECT_EQ(b->getPixel32(2, 2), 0xFF123456u);
    // Outside reads 0 and writes are ignored.
    EXPECT_EQ(b->getPixel32(4, 0), 0u);
    b->setPixel32(-1, 0, 0xFFFFFFFF);
}

TEST(BitmapData, SetAndGetPixelsUseTheByteOrderOfTheArray) {
    Ref<BitmapData> b = make<BitmapData>(2, 2, true, 0);
    Ref<ByteArray> in = make<ByteArray>();
    for (uint32_t v : {0x80112233u, 0xFF445566u, 0x00000000u, 0x01020304u}) in->writeUnsignedInt(v);
    // setPixels reads from the current position, which the four writes have left at 16, so without
    // this rewind there would be nothing to read.
    in->set_position(0);
    b->setPixels(0, 0, 2, 2, in.get());
    EXPECT_EQ(b->getPixel32(0, 0), 0x80112233u);
    // With alpha 0x01, a trip through premultiplied colour would round 02, 03 and 04 away, so
    // exact equality shows that the pixels are kept unpremultiplied.
    EXPECT_EQ(b->getPixel32(1, 1), 0x01020304u);
    // Takes the column x = 1 over two rows, which are the second and fourth words written: 2
    // pixels of 4 bytes make 8. The result comes back at position 0, so it can be read without a
    // rewind.
    Ref<ByteArray> out = b->getPixels(1, 0, 1, 2);
    ASSERT_EQ(out->get_length(), 8u);
    EXPECT_EQ(out->data()[0], 0xFF);  // A first, big-endian
    EXPECT_EQ(out->readUnsignedInt(), 0xFF445566u);
    EXPECT_EQ(out->readUnsignedInt(), 0x01020304u);

    Ref<ByteArray> le = make<ByteArray>();
    le->set_endian("littleEndian");
    le->writeUnsignedInt(0xAABBCCDDu);
    le->set_position(0);
    // Written and read in the same little-endian order, the value survives. A reader fixed to
    // big-endian would store 0xDDCCBBAA.
    b->setPixels(0, 0, 1, 1, le.get());
    EXPECT_EQ(b->getPixel32(0, 0), 0xAABBCCDDu);
}

TEST(BitmapData, TooFewBytesRaiseEndOfFile) {
    Ref<BitmapData> b = make<BitmapData>(2, 2, true, 0);
    Ref<ByteArray> in = make<ByteArray>();
    in->writeUnsignedInt(0xFFFFFFFF);
    // Five bytes hold one whole pixel and a quarter of the next, where the 2 by 2 rect needs 16.
    // The error therefore comes after the first pixel has been stored.
    in->writeByte(1);
    in->set_position(0);
    EXPECT_EQ(thrownErrorId([&] { b->setPixels(0, 0, 2, 2, in.get()); }), 2030);
    EXPECT_EQ(b->getPixel32(0, 0), 0xFFFFFFFFu);  // what was read stays
}

TEST(BitmapData, CopyPixelsWithAlphaBitmapAndMerge) {
    Ref<BitmapData> colour = make<BitmapData>(2, 1, false, 0xFF336699);
    Ref<BitmapData> alpha = make<BitmapData>(2, 1, true, 0);
    alpha->setPixel32(0, 0, 0x80000000);
    alpha->setPixel32(1, 0, 0xFF000000);
    Ref<BitmapData> dst = make<BitmapData>(2, 1, true, 0);
    // The alpha bitmap supplies the alpha of each copied pixel, 0x80 and 0xFF. Merging over a
    // fully transparent destination adds nothing, so the colour 336699 arrives unchanged.
    dst->copyPixels(colour.get(), 0, 0, 2, 1, 0, 0, alpha.get(), 0, 0, true);
    EXPECT_EQ(dst->getPixel32(0, 0), 0x80336699u);
    EXPECT_EQ(dst->getPixel32(1, 0), 0xFF336699u);

    // Without merge the source replaces; with it, the source goes over the destination.
    Ref<BitmapData> half = make<BitmapData>(1, 1, true, 0x80FF0000);
    Ref<BitmapData> white = make<BitmapData>(1, 1, true, 0xFFFFFFFF);
    Ref<BitmapData> a = white->clone();
    a->copyPixels(half.get(), 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(a->getPixel32(0, 0), 0x80FF0000u);
    a = white->clone();
    a->copyPixels(half.get(), 0, 0, 1, 1, 0, 0, nullptr, 0, 0, true);
    uint32_t p = a->getPixel32(0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_EQ((p >> 16) & 255, 0xFFu);
    // Red at alpha 128 over opaque white leaves 255 * (1 - 128 / 255) = 127 of the green, and the
    // tolerance of 2 allows for rounding. Red and alpha both add up to 255.
    EXPECT_NEAR(int((p >> 8) & 255), 127, 2);
    EXPECT_EQ(white->getPixel32(0, 0), 0xFFFFFFFFu);  // clones are independent
}

TEST(BitmapData, CopyPixelsClipsOnBothSides) {
    Ref<BitmapData> src = make<BitmapData>(4, 4, true, 0);
    // The low byte of each pixel holds y * 16 + x, so a copied value tells where it came from:
    // 0x22 is the pixel at (2, 2).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src->setPixel32(x, y, 0xFF000000u | uint32_t(y * 16 + x));
    Ref<BitmapData> dst = make<BitmapData>(3, 3, true, 0);
    // Clipping the missing row and column off the source must shift the destination by the same
    // amount. Source (0, 0) therefore lands on (2, 2), and (1, 1) is not written.
    dst->copyPixels(src.get(), -1, -1, 4, 4, 1, 1);  // source corner outside, destination shifted
    EXPECT_EQ(dst->getPixel32(1, 1), 0u);
    EXPECT_EQ(dst->getPixel32(2, 2), 0xFF000000u);
    // Only the source pixels (2, 2) to (3, 3) exist, so a 2 by 2 block is copied and (2, 2) keeps
    // its value from the copy before.
    dst->copyPixels(src.get(), 2, 2, 4, 4, 0, 0);
    EXPECT_EQ(dst->getPixel32(0, 0), 0xFF000022u);
    EXPECT_EQ(dst->getPixel32(1, 1), 0xFF000033u);
    EXPECT_EQ(dst->getPixel32(2, 2), 0xFF000000u);
}

TEST(BitmapData, SurfaceIsPremultipliedAndFollowsChanges) {
    Ref<BitmapData> b = make<BitmapData>(1, 1, true, 0x80FF0000);
    cairo_surface_t* s = b->surface().cairo;
    ASSERT_NE(s, nullptr);
    uint32_t p = *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    // Red 0xFF times alpha 0x80 / 0xFF gives 0x80 in the red byte.
    EXPECT_EQ(p, 0x80800000u);
    b->setPixel32(0, 0, 0xFF00FF00);
    // The surface is asked for again after the change. Nothing here promises that a pointer
    // fetched earlier shows the new pixel.
    s = b->surface().cairo;
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)), 0xFF00FF00u);
    b->readFromSurface(PixelSurface{s});
    EXPECT_EQ(b->getPixel32(0, 0), 0xFF00FF00u);
    b->dispose();
    // A disposed bitmap answers quietly: null surface, width 0 and pixel 0 instead of an error.
    EXPECT_EQ(b->surface().cairo, nullptr);
    EXPECT_EQ(b->get_width(), 0);
    EXPECT_EQ(b->getPixel32(0, 0), 0u);
}

TEST(BitmapData, FiltersDrawingAndFilterRects) {
    Ref<BitmapData> src = make<BitmapData>(20, 20, true, 0);
    src->fillRect(8, 8, 4, 4, 0xFF000000);
    Ref<BlurFilter> blur = make<BlurFilter>(4, 4, 1);
    Ref<Rectangle> r = make<Rectangle>(0, 0, 20, 20);
    Ref<Rectangle> a = src->generateFilterRect(r.get(), blur.get());
    // The second call must give the same rect, so the first may alter neither r nor the filter.
    Ref<Rectangle> b = src->generateFilterRect(r.get(), blur.get());
    EXPECT_TRUE(a->equals(b.get()));
    EXPECT_LT(a->x, 0);
    EXPECT_GT(a->width, 20);
    Ref<BitmapData> dst = make<BitmapData>(20, 20, true, 0);
    Ref<Point> origin = make<Point>(0, 0);
    dst->applyFilter(src.get(), r.get(), origin.get(), blur.get());
    // The square covers 8 to 11, so (7, 10) is one pixel outside and gets alpha only from the
    // blur. The middle gets lighter because the blur takes in clear pixels around the square, and
    // (0, 0) is too far away to be reached.
    EXPECT_GT(dst->getPixel32(7, 10) >> 24, 0u);  // spread out
    EXPECT_LT(dst->getPixel32(10, 10) >> 24, 255u);
    EXPECT_EQ(dst->getPixel32(0, 0), 0u);
    EXPECT_EQ(src->getPixel32(7, 10), 0u);  // the source is untouched

    Ref<Shape> s = make<Shape>();
    s->get_graphics()->beginFill(0x00FF00);
    s->get_graphics()->drawRect(0, 0, 5, 5);
    // The last two values move the shape by 10, so its 5 by 5 square covers 10 to 14 and (9, 9)
    // stays clear.
    Ref<Matrix> m = make<Matrix>(1, 0, 0, 1, 10, 10);
    Ref<BitmapData> canvas = make<BitmapData>(20, 20, true, 0);
    canvas->draw(s.get(), m.get());
    EXPECT_EQ(canvas->getPixel32(12, 12), 0xFF00FF00u);
    EXPECT_EQ(canvas->getPixel32(9, 9), 0u);
}

// The idiom of a filtered copy: a bitmap the size of the filter rect, the source written at
// minus the rect's corner, gets the filter's whole output, spread included.
TEST(BitmapData, AppliedFilterWritesItsSpreadAroundTheDestinationPoint) {
    Ref<BitmapData> src = make<BitmapData>(10, 10, true, 0xFFFFFFFF);
    Ref<DropShadowFilter> shadow = make<DropShadowFilter>(4, 45, 0, 1, 4, 4);
    // Knockout clears the area under the source and leaves the shadow only around it, which is why
    // the middle of the source is expected to have alpha 0.
    shadow->knockout = true;
    Ref<Rectangle> r = make<Rectangle>(0, 0, 10, 10);
    Ref<Rectangle> out = src->generateFilterRect(r.get(), shadow.get());
    ASSERT_LT(out->x, 0);
    Ref<BitmapData> dst = make<BitmapData>(int(out->width), int(out->height));  // opaque white until written
    Ref<Point> at = make<Point>(-out->x, -out->y);
    dst->applyFilter(src.get(), r.get(), at.get(), shadow.get());
    // The source's top left corner inside dst. The positions checked below are relative to it, so
    // l + 5, t + 5 is the middle of the 10 by 10 source.
    int l = int(-out->x), t = int(-out->y);
    EXPECT_EQ(dst->getPixel32(0, 0) >> 24, 0u);                    // the whole rect was written
    EXPECT_EQ(dst->getPixel32(l + 5, t + 5) >> 24, 0u);            // knocked out
    EXPECT_GT(dst->getPixel32(l + 5, t - 2) >> 24, 0u);            // spread above the source
    EXPECT_GT(dst->getPixel32(l - 2, t + 5) >> 24, 0u);            // and left of it

    // Without blur and offset nothing spreads: the filter rect is the source rect.
    Ref<DropShadowFilter> none = make<DropShadowFilter>(0, 45, 0, 1, 0, 0);
    EXPECT_TRUE(src->generateFilterRect(r.get(), none.get())->equals(r.get()));
}
