/*
 * Decodes images built in memory and checks either the bitmap or the reported failure. PNGs come
 * from the kit's own encoder, so those tests rely on encodePng as well, while JPEGs come straight
 * from libjpeg. Bad input is made by cutting or patching the bytes of a good image. Success is a
 * non-null Ref; failure is a null one with a reason in err.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <jpeglib.h>
#include "kit/display/ImageDecoder.h"
#include "runtime/Deflate.h"

namespace {

std::vector<uint8_t> pngOf(BitmapData* b) {
    std::vector<uint8_t> out;
    String err;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void. After
    // a failure the caller still gets whatever is in out.
    EXPECT_TRUE(ImageDecoder::encodePng(b, out, err)) << err;
    return out;
}

std::vector<uint8_t> jpegOf(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // With a null buffer libjpeg allocates the output itself and may move it as it grows. The
    // pointer and size are final only after jpeg_finish_compress, and the caller frees the buffer.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // that is set afterwards.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[size_t(x) * 3] = r;
        row[size_t(x) * 3 + 1] = g;
        row[size_t(x) * 3 + 2] = b;
    }
    // Writing a scanline advances next_scanline, which ends the loop. The same row serves for the
    // whole image, as it is one flat colour.
    while (c.next_scanline < c.image_height) {
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    free(mem);
    return out;
}

// Overwrites four existing bytes, highest first, and never grows v, so at + 3 must be inside it.
// 100000 becomes 00 01 86 A0.
void putBE(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x >> 24);
    v[at + 1] = uint8_t(x >> 16);
    v[at + 2] = uint8_t(x >> 8);
    v[at + 3] = uint8_t(x);
}

}  // namespace

TEST(ImageDecoder, PngDecodesWithSizeAndPixels) {
    Ref<BitmapData> src = make<BitmapData>(3, 2, true, 0x00000000);
    src->setPixel32(0, 0, 0xFFFF0000);
    // Half alpha with a full green channel checks that colour is not left scaled by alpha.
    src->setPixel32(2, 1, 0x8000FF00);
    std::vector<uint8_t> png = pngOf(src.get());
    String err;
    Ref<BitmapData> b = ImageDecoder::decode(png.data(), png.size(), err);
    ASSERT_TRUE(b) << err;
    EXPECT_EQ(b->get_width(), 3);
    EXPECT_EQ(b->get_height(), 2);
    EXPECT_TRUE(b->get_transparent());
    EXPECT_EQ(b->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(2, 1), 0x8000FF00u);
    EXPECT_EQ(b->getPixel32(1, 0), 0u);
}

TEST(ImageDecoder, JpegDecodesOpaqueWithSizeAndColour) {
    // Neither 17 nor 9 is a multiple of the 8-pixel JPEG block, so the padding must not show in
    // the size. A flat colour keeps the compression loss within the tolerance of 4.
    std::vector<uint8_t> jpg = jpegOf(17, 9, 200, 40, 90);
    String err;
    Ref<BitmapData> b = ImageDecoder::decode(jpg.data(), jpg.size(), err);
    ASSERT_TRUE(b) << err;
    EXPECT_EQ(b->get_width(), 17);
    EXPECT_EQ(b->get_height(), 9);
    EXPECT_FALSE(b->get_transparent());
    uint32_t p = b->getPixel32(8, 4);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 255), 200, 4);
    EXPECT_NEAR(int((p >> 8) & 255), 40, 4);
    EXPECT_NEAR(int(p & 255), 90, 4);
}

TEST(ImageDecoder, BrokenDataFailsWithAReason) {
    Ref<BitmapData> src = make<BitmapData>(40, 40, true, 0xFF102030);
    std::vector<uint8_t> png = pngOf(src.get());
    std::vector<uint8_t> jpg = jpegOf(64, 64, 1, 2, 3);
    // The first 8 bytes of a PNG are just its signature. Cutting 20 bytes removes the 12-byte end
    // chunk and 8 bytes of the chunk before it. libjpeg treats a cut stream as a mere warning, so
    // the decoder itself has to turn that into a failure.
    struct { const char* name; std::vector<uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"png header only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"png cut in the data", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size()) - 20)},
        {"jpeg cut in half", std::vector<uint8_t>(jpg.begin(), jpg.begin() + long(jpg.size()) / 2)},
        {"jpeg marker only", {0xFF, 0xD8, 0xFF, 0xE0}},
    };
    for (auto& k : cases) {
        // A new string for each case, so that an earlier reason cannot satisfy the check.
        String err;
        Ref<BitmapData> b = ImageDecoder::decode(k.bytes.data(), k.bytes.size(), err);
        EXPECT_FALSE(b) << k.name;
        EXPECT_FALSE(err.empty()) << k.name;
    }
}

TEST(ImageDecoder, HugeDeclaredSizeIsRefusedBeforeAllocation) {
    Ref<BitmapData> src = make<BitmapData>(1, 1, true, 0xFF000000);
    std::vector<uint8_t> png = pngOf(src.get());
    // IHDR: length at 8, "IHDR" at 12, width at 16, height at 20, CRC at 29.
    putBE(png, 16, 100000);
    putBE(png, 20, 100000);
    // The checksum covers the 4-byte type and 13 bytes of data, 17 in all from offset 12. It is
    // recomputed so that the size, not a damaged chunk, is what gets refused: at four bytes a
    // pixel it would need 40 GB.
    putBE(png, 29, Deflate::crc32(0, png.data() + 12, 17));
    String err;
    EXPECT_FALSE(ImageDecoder::decode(png.data(), png.size(), err));
    EXPECT_FALSE(err.empty());
}
