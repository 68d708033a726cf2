/*
 * Turns encoded bytes into 32-bit ARGB bitmaps and bitmaps back into encoded bytes. Decoding picks
 * a codec from the leading bytes, checks the header's dimensions, fills a pixel buffer and hands
 * it to BitmapData::adopt. Failures come back as null or false with a prefixed reason in error.
 * The PNG half uses libpng's simplified image interface, whose calls report failure by return
 * value. The JPEG half confines libjpeg's non-local jumps to two plain functions that share
 * JpegErr and jpegFail, with wrappers around them that build the C++ objects.
 */
#include "kit/display/ImageDecoder.h"
#include <png.h>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

// Each length test comes before the bytes are read, so short input falls through to Unknown. The
// PNG test needs all eight signature bytes; for JPEG, FF D8 starts the image and the third FF
// begins the next marker.
ImageDecoder::Format ImageDecoder::sniff(const uint8_t* data, size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, png, 8) == 0) return Format::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

namespace {

Ref<BitmapData> decodePng(const uint8_t* data, size_t size, String& error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // Only the header is read here, which gives the width and height needed for the size check
    // before the pixel buffer is allocated.
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        error = String("PNG: ") + img.message;
        return nullptr;
    }
    if (!BitmapData::sizeAllowed(img.width, img.height)) {
        png_image_free(&img);
        error = "PNG: image of " + std::to_string(img.width) + "x" + std::to_string(img.height) + " exceeds the size limit";
        return nullptr;
    }
    // img.format still describes the file at this point. It must be tested before the next
    // assignment replaces it with the requested output layout, after which the alpha flag would be
    // set for any image.
    bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Little-endian hosts: bytes B, G, R, A make the word 0xAARRGGBB.
    img.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> px(size_t(img.width) * img.height);
    // The stride is width times 4, as the rows are packed without padding: a 10-pixel row takes 40
    // bytes. The null arguments mean no background colour and no colour map.
    if (!png_image_finish_read(&img, nullptr, px.data(), int(img.width * 4), nullptr)) {
        error = String("PNG: ") + img.message;
        png_image_free(&img);
        return nullptr;
    }
    return BitmapData::adopt(int(img.width), int(img.height), alpha, std::move(px));
}

// mgr has to stay the first member: libjpeg hands back a pointer to it, and the callbacks cast
// that pointer to the whole JpegErr.
struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

// libjpeg requires that error_exit does not return. The text is formatted before the jump, while
// the codec object is still intact, and the setjmp branch does the clean-up.
void jpegFail(j_common_ptr c) {
    JpegErr* e = reinterpret_cast<JpegErr*>(c->err);
    (*c->err->format_message)(c, e->message);
    longjmp(e->jump, 1);
}
// libjpeg pads a cut-off stream with grey and only warns; a cut-off file is a failure here.
void jpegWarn(j_common_ptr c, int level) {
    // Negative levels are warnings, the others trace messages. Just the early end of data is
    // recorded; other warnings about damaged data are dropped and the picture is still accepted.
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErr*>(c->err)->truncated = true;
}

// libjpeg fails by longjmp, so no C++ object with a destructor may live in this frame (the
// caller builds the strings): the pixels are a plain new[] buffer, freed on every failure.
// Answers them, or null with err.message set.
uint32_t* readJpeg(const uint8_t* data, size_t size, JpegErr& err, int& width, int& height) {
    jpeg_decompress_struct cinfo;
    // Both pointers change after setjmp, and without volatile their values would be indeterminate
    // after a longjmp, so the clean-up could free the wrong address.
    uint32_t* volatile px = nullptr;
    JSAMPLE* volatile row = nullptr;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegWarn;
    err.truncated = false;
    err.message[0] = 0;
    // Reached a second time through jpegFail from any libjpeg call below. Deleting a null pointer
    // does nothing, so this one branch serves failures before, between and after the two
    // allocations.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] px;
        delete[] row;
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!BitmapData::sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(err.message, sizeof err.message, "image of %ux%u exceeds the size limit", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    // This must follow jpeg_read_header, which sets its own default, and precede
    // jpeg_start_decompress, which fixes the conversion. Grey images come out as three equal
    // channels.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int w = int(cinfo.output_width), h = int(cinfo.output_height);
    px = new uint32_t[size_t(w) * h];
    row = new JSAMPLE[size_t(w) * 3];
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row};
        int y = int(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
        // Rows are w words apart and alpha is forced to opaque: the samples 12, 34, 56 in hex
        // become 0xFF123456.
        uint32_t* out = px + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = 0xFF000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    delete[] row;
    // jpeg_finish_decompress can still jump to the failure branch, which deletes row again unless
    // it is null.
    row = nullptr;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Tested after finishing, so that a warning raised while the rest of the stream is read counts
    // too. No libjpeg call follows, so px can be freed directly here.
    if (err.truncated) {
        delete[] px;
        std::snprintf(err.message, sizeof err.message, "the data ends before the image");
        return nullptr;
    }
    width = w;
    height = h;
    return px;
}

// err lives in this frame, so its message is still readable once readJpeg has returned. The pixels
// are copied into a vector because adopt takes one, so for a moment both buffers exist.
Ref<BitmapData> decodeJpeg(const uint8_t* data, size_t size, String& error) {
    JpegErr err;
    int w = 0, h = 0;
    uint32_t* px = readJpeg(data, size, err, w, h);
    if (!px) {
        error = String("JPEG: ") + err.message;
        return nullptr;
    }
    std::vector<uint32_t> v(px, px + size_t(w) * h);
    delete[] px;
    return BitmapData::adopt(w, h, false, std::move(v));
}

}  // namespace

Ref<BitmapData> ImageDecoder::decode(const uint8_t* data, size_t size, String& error) {
    if (!data || size == 0) {
        error = "no image data";
        return nullptr;
    }
    switch (sniff(data, size)) {
    case Format::Png: return decodePng(data, size, error);
    case Format::Jpeg: return decodeJpeg(data, size, error);
    default: error = "unknown image format"; return nullptr;
    }
}

bool ImageDecoder::encodePng(BitmapData* bitmap, std::vector<uint8_t>& out, String& error) {
    if (!bitmap || bitmap->disposed()) {
        error = "no bitmap";
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(bitmap->get_width());
    img.height = png_uint_32(bitmap->get_height());
    img.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and just reports the needed size. The stride of 0
    // stands for packed rows.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, bitmap->pixels(), 0, nullptr)) {
        error = String("PNG: ") + img.message;
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, bitmap->pixels(), 0, nullptr)) {
        error = String("PNG: ") + img.message;
        return false;
    }
    // The second call stores the number of bytes it really wrote in size, so out is cut to that.
    out.resize(size);
    return true;
}

namespace {

// As with decoding, nothing with a destructor lives across the setjmp.
bool encodeJpegRows(const uint32_t* pixels, int w, int h, int quality, unsigned char** buffer,
                    unsigned long* size, char* message) {
    jpeg_compress_struct cinfo;
    JpegErr err;
    JSAMPLE* volatile row = nullptr;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.truncated = false;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        delete[] row;
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // *buffer is null on entry, so libjpeg allocates the output itself and grows it as needed.
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality then adjusts the
    // tables made here. TRUE in the next call keeps their entries within the baseline range.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    row = new JSAMPLE[size_t(w) * 3];
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* in = pixels + size_t(cinfo.next_scanline) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // The top byte, alpha, is dropped without blending: 0x80FF0000 is written as full red.
            row[x * 3] = JSAMPLE((in[x] >> 16) & 0xFF);
            row[x * 3 + 1] = JSAMPLE((in[x] >> 8) & 0xFF);
            row[x * 3 + 2] = JSAMPLE(in[x] & 0xFF);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Flushes the last bytes and stores the final address and length through buffer and size, so
    // the caller can rely on them only after this.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    delete[] row;
    return true;
}

}  // namespace

bool ImageDecoder::encodeJpeg(BitmapData* bitmap, int quality, std::vector<uint8_t>& out, String& error) {
    if (!bitmap || bitmap->disposed()) {
        error = "no bitmap";
        return false;
    }
    quality = std::clamp(quality, 1, 100);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    bool ok = encodeJpegRows(bitmap->pixels(), bitmap->get_width(), bitmap->get_height(), quality, &buffer, &size,
                             message);
    if (ok) out.assign(buffer, buffer + size);
    else error = String("JPEG: ") + message;
    // The memory comes from libjpeg's malloc, hence free and not delete[].
    std::free(buffer);
    return ok;
}
