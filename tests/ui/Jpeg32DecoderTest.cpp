/*
 * Exercises a decoder for containers that join a zlib-compressed alpha block with a JPEG, and a
 * decoder for plain PNG data. The helpers build a container from the bottom up: alphaPlain and
 * jpegBytes make the two payloads, zlibOf compresses the alpha, and container puts a four-byte
 * length in front. A result arrives through a callback run from MainThreadQueue, so a test has to
 * drain that queue before it looks at the outcome.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <chrono>
#include <thread>
#include "kit/display/Error.h"
#include "kit/display/ImageDecoder.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Deflate.h"
#include "runtime/Exception.h"
#include "ui/display/Jpeg32Decoder.h"
#include "ui/display/PngDecoder.h"

namespace {
const int W = 4, H = 3;

// A solid-colour JPEG of W x H.
std::vector<uint8_t> jpegBytes(uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, because libjpeg reports
    // even creation errors through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the output itself and leaves it to the
    // caller, hence the copy into a vector and the free at the end.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = W;
    c.image_height = H;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that field must be set first.
    jpeg_set_defaults(&c);
    // Full quality keeps the colour loss small enough for the tolerance of 12 used when the pixels
    // are compared.
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(W * 3);
    for (int x = 0; x < W; ++x) {
        row[size_t(x * 3)] = r;
        row[size_t(x * 3 + 1)] = g;
        row[size_t(x * 3 + 2)] = b;
    }
    // The library advances next_scanline; the same row is written H times.
    while (c.next_scanline < c.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&c);
    free(out);
    return bytes;
}

// Each pixel gets its own alpha, rising by 20 in row order, so a swapped or shifted pixel shows.
// The last one, (3, 2), gives (2 * 4 + 3) * 20 = 220; beyond 13 pixels the byte would wrap and
// values would no longer simply rise.
uint8_t alphaAt(int x, int y) { return uint8_t((y * W + x) * 20); }

// The inflated alpha block: tag, then ARGB words (only A counts; RGB carry junk).
std::vector<uint8_t> alphaPlain(const String& tag, int pixels, size_t extra = 0) {
    std::vector<uint8_t> p;
    p.reserve(2 + tag.size() + size_t(pixels) * 4 + extra);
    // The tag length comes first as two big-endian bytes, so "alphaBlock" is preceded by 0 and 10.
    p.push_back(uint8_t(tag.size() >> 8));
    p.push_back(uint8_t(tag.size()));
    for (char ch : tag) p.push_back(uint8_t(ch));
    for (int i = 0; i < pixels; ++i) {
        p.push_back(alphaAt(i % W, i / W));
        p.push_back(0x11);
        p.push_back(0x22);
        p.push_back(0x33);
    }
    p.insert(p.end(), extra, 0xAB);
    return p;
}

std::vector<uint8_t> zlibOf(const std::vector<uint8_t>& plain) {
    return Deflate::compress(plain.data(), plain.size(), Deflate::Format::Zlib);
}

std::vector<uint8_t> container(const std::vector<uint8_t>& alpha, const std::vector<uint8_t>& image) {
    // The length is big-endian and covers the compressed alpha only: 300 bytes give 0, 0, 1, 44.
    // The image has no length of its own and runs to the end.
    std::vector<uint8_t> c = {uint8_t(alpha.size() >> 24), uint8_t(alpha.size() >> 16), uint8_t(alpha.size() >> 8),
                              uint8_t(alpha.size())};
    c.insert(c.end(), alpha.begin(), alpha.end());
    c.insert(c.end(), image.begin(), image.end());
    return c;
}

// Runs the main-thread queue until the count reaches one (or five seconds pass), then a
// little longer, so that a second call would show.
void pumpFor(const int& calls) {
    // The count is taken by reference because the callback raises it during drain; a copy would
    // keep the loop waiting for the full five seconds.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (calls == 0 && std::chrono::steady_clock::now() < end) {
        MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 20; ++i) {
        MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct Outcome {
    int calls = 0;
    Ref<BitmapData> bitmap;
};

Outcome decodeWith(IBitmapDecoder* d, const std::vector<uint8_t>& bytes) {
    Outcome o;
    Ref<ByteArray> data = make<ByteArray>(bytes);
    data->set_position(3);  // where the caller left it does not matter
    d->decode(data.get(), closure([&o](const DynArgs& a) {
                  ++o.calls;
                  // An empty argument list and a null argument both end up as a null bitmap, so a
                  // test tells them from a missing callback by the call count.
                  o.bitmap = a.empty() ? nullptr : a[0].asRef<BitmapData>();
                  return Dynamic();
              }));
    pumpFor(o.calls);
    return o;
}

// A JPEG header claiming 10000 x 10000 pixels.
std::vector<uint8_t> hugeJpegHeader() {
    // The bytes 0x27 0x10 are 39 * 256 + 16 = 10000, once for the height and once for the width.
    // The end marker follows the frame header directly, so there is no pixel data to decode.
    return {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x27, 0x10, 0x27, 0x10, 0x03,
            0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
}
}  // namespace

TEST(Jpeg32Decoder, AlphaBlockGivesPerPixelOpacity) {
    auto d = make<Jpeg32Decoder>();
    EXPECT_EQ(d->get_codecKey(), "jpeg32");
    Ref<ByteArray> data = make<ByteArray>(container(zlibOf(alphaPlain("alphaBlock", W * H)), jpegBytes(200, 40, 90)));
    Outcome o;
    d->decode(data.get(), closure([&o](const DynArgs& a) {
                  ++o.calls;
                  o.bitmap = a[0].asRef<BitmapData>();
                  return Dynamic();
              }));
    // The input must be read to its end before decode returns, although the bitmap comes later.
    EXPECT_EQ(data->get_position(), data->get_length());
    EXPECT_EQ(o.calls, 0);  // never inside the call
    pumpFor(o.calls);
    ASSERT_EQ(o.calls, 1);
    ASSERT_NE(o.bitmap, nullptr);
    ASSERT_EQ(o.bitmap->get_width(), W);
    ASSERT_EQ(o.bitmap->get_height(), H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t p = o.bitmap->getPixel32(x, y);
            // Alpha is compared exactly because it travels beside the JPEG in lossless form; only
            // the colours need a tolerance.
            EXPECT_EQ(p >> 24, alphaAt(x, y)) << x << "," << y;
            if (alphaAt(x, y) >= 100) {  // colour survives where it is opaque enough to tell
                EXPECT_NEAR(int((p >> 16) & 255), 200, 12);
                EXPECT_NEAR(int((p >> 8) & 255), 40, 12);
                EXPECT_NEAR(int(p & 255), 90, 12);
            }
        }
    // Both tables hold entries only while a decode is running, so they must be empty again after
    // the callback.
    EXPECT_EQ(d->onCompDic->get_length(), 0);
    EXPECT_EQ(d->alphaBlockDic->get_length(), 0);
}

TEST(Jpeg32Decoder, EveryFailureCallsBackNullExactlyOnce) {
    std::vector<uint8_t> jpeg = jpegBytes(10, 20, 30);
    std::vector<uint8_t> good = zlibOf(alphaPlain("alphaBlock", W * H));
    std::vector<uint8_t> badZlib = good;
    // Two bytes are flipped: one in the middle and, below, byte 2, the first after the two-byte
    // zlib header. The header itself stays valid, so the failure has to come from the compressed
    // data.
    badZlib[badZlib.size() / 2] ^= 0xFF;
    badZlib[2] ^= 0xFF;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"wrong tag", container(zlibOf(alphaPlain("alphaBlocK", W * H)), jpeg), false},
        {"alpha length 0", container({}, jpeg), false},
        {"short alpha block", container(zlibOf(alphaPlain("alphaBlock", W * H - 1)), jpeg), false},
        {"garbage jpeg", container(good, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}), false},
        {"bad zlib", container(badZlib, jpeg), false},
        {"truncated zlib", container(std::vector<uint8_t>(good.begin(), good.begin() + 8), jpeg), false},
        {"oversized image", container(good, hugeJpegHeader()), false},
        {"extra bytes after the pixels", container(zlibOf(alphaPlain("alphaBlock", W * H, 5000)), jpeg), true},
    };
    // One decoder serves all the cases, so state left behind by one failure would disturb the next
    // case or show in the table checks.
    auto d = make<Jpeg32Decoder>();
    for (const Case& c : cases) {
        Outcome o = decodeWith(d.get(), c.bytes);
        EXPECT_EQ(o.calls, 1) << c.name;
        EXPECT_EQ(o.bitmap != nullptr, c.ok) << c.name;
        EXPECT_EQ(d->onCompDic->get_length(), 0) << c.name;
        EXPECT_EQ(d->alphaBlockDic->get_length(), 0) << c.name;
    }
}

TEST(Jpeg32Decoder, ContainerShorterThanItsHeaderThrowsAtOnce) {
    auto d = make<Jpeg32Decoder>();
    // The first input is shorter than the four-byte length itself. The second announces 9 alpha
    // bytes, but only 2 follow.
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{0, 0, 1}, std::vector<uint8_t>{0, 0, 0, 9, 1, 2}}) {
        int calls = 0;
        try {
            d->decode(make<ByteArray>(bytes).get(), closure([&](const DynArgs&) {
                          ++calls;
                          return Dynamic();
                      }));
            ADD_FAILURE() << "no error";
        } catch (const DynamicException& e) {
            Error* err = asError(e.value());
            ASSERT_NE(err, nullptr);
            EXPECT_EQ(err->errorID, 2030);
        }
        int none = 1;  // nothing to wait for: just give a stray call the chance to show
        pumpFor(none);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(d->onCompDic->get_length(), 0);
    }
}

TEST(Jpeg32Decoder, WrongTagLeavesTheBlockInflated) {
    Ref<ByteArray> block = make<ByteArray>(zlibOf(alphaPlain("other", 2)));
    Ref<BitmapData> opaque = make<BitmapData>(2, 1, false, 0xFF808080);
    EXPECT_EQ(Jpeg32Decoder::writeAlphaToBitmapData(block.get(), opaque.get()), nullptr);
    // The length bytes, "other" and two pixels of four bytes make 15, so the block was inflated in
    // place before the tag was compared.
    EXPECT_EQ(block->get_length(), 2u + 5u + 8u);
    EXPECT_EQ(block->bytes()[2], 'o');
}

TEST(Jpeg32Decoder, TwoDecodesInFlightEachGetTheirOwn) {
    auto d = make<Jpeg32Decoder>();
    std::vector<uint8_t> alpha = zlibOf(alphaPlain("alphaBlock", W * H));
    // One slot for each decode, picked by the index captured by value, so the results may arrive
    // in either order.
    std::vector<Ref<BitmapData>> got(2);
    int calls = 0;
    uint8_t reds[2] = {250, 5};
    for (int i = 0; i < 2; ++i) {
        // The temporary reference to the input ends with this statement, so decode must have read
        // or kept what it needs by then.
        d->decode(make<ByteArray>(container(alpha, jpegBytes(reds[i], 128, 128))).get(),
                  closure([&got, &calls, i](const DynArgs& a) {
                      got[size_t(i)] = a[0].asRef<BitmapData>();
                      ++calls;
                      return Dynamic();
                  }));
    }
    // Nothing has drained the queue yet, so both callbacks must be waiting under separate entries.
    EXPECT_EQ(d->onCompDic->get_length(), 2);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // pumpFor would stop its long wait after the first callback, so this loop waits for both.
    while (calls < 2 && std::chrono::steady_clock::now() < end) {
        MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(got[0] && got[1]);
    // Pixel (3, 2) has the highest alpha, 220, which makes its red value the clearest to read:
    // near 250 for the first image and near 5 for the second.
    EXPECT_GT(int((got[0]->getPixel32(3, 2) >> 16) & 255), 200);
    EXPECT_LT(int((got[1]->getPixel32(3, 2) >> 16) & 255), 50);
}

TEST(PngDecoder, DecodesOrCallsBackNull) {
    Ref<BitmapData> src = make<BitmapData>(3, 2, true, 0x80336699);
    std::vector<uint8_t> png;
    String err;
    ASSERT_TRUE(ImageDecoder::encodePng(src.get(), png, err));
    auto d = make<PngDecoder>();
    EXPECT_EQ(d->get_codecKey(), "png");
    Outcome ok = decodeWith(d.get(), png);
    ASSERT_EQ(ok.calls, 1);
    ASSERT_NE(ok.bitmap, nullptr);
    // PNG is lossless, so the half-transparent pixel must come back unchanged.
    EXPECT_EQ(ok.bitmap->getPixel32(2, 1), 0x80336699u);
    for (std::vector<uint8_t> bad : {std::vector<uint8_t>{1, 2, 3, 4, 5}, hugeJpegHeader()}) {
        Outcome o = decodeWith(d.get(), bad);
        EXPECT_EQ(o.calls, 1);
        EXPECT_EQ(o.bitmap, nullptr);
    }
    EXPECT_EQ(d->onCompDic->get_length(), 0);
    Ref<Object> byName = ClassRegistry::find("org.zavevuzo.kivDisplay.image.PngDecoder")->create({});
    EXPECT_EQ(byName->getField("codecKey").asString(), "png");
    EXPECT_TRUE(Dynamic(byName).isOf(ClassRegistry::find("org.zavevuzo.kivDisplay.codec.IBitmapDecoder")));
}
