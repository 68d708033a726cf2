/*
 * Packs and unpacks byte buffers and works out their checksums. Compressor and decompressor states
 * are costly to build, so each thread makes its own on first use and keeps it, and concurrent
 * calls share nothing. inflateAll drives an Inflater and continues where it stopped whenever the
 * output grows, while inflateBounded starts again from the first byte in a larger buffer. The
 * output vector holds a usable result only when the status is Ok; after an error it may keep
 * partial data at its working size.
 */
#include "runtime/Deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <new>

namespace {

struct CompressorFree { void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); } };

struct DecompressorFree { void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); } };

// The thread keeps ownership: callers must not free the pointer or hand it to another thread.
libdeflate_compressor* threadCompressor() {
    thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> c(libdeflate_alloc_compressor(6));
    if (!c) throw std::bad_alloc();
    return c.get();
}

libdeflate_decompressor* threadDecompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
    if (!d) throw std::bad_alloc();
    return d.get();
}

// zlib counts in 32 bits: big buffers go in pieces.
constexpr size_t kMaxPiece = size_t(1) << 30;

// This thread's raw deflater at level 6, reset for reuse.
z_stream* threadDeflater() {
    // The destructor runs at thread exit, and ready keeps it from ending a stream that was never
    // initialised.
    struct Deflater {
        z_stream z{};
        bool ready = false;
        ~Deflater() {
            if (ready) deflateEnd(&z);
        }
    };
    thread_local Deflater d;
    if (!d.ready) {
        // Window bits of -15 mean raw deflate with a 32 KiB window: no header and no checksum
        // trailer. ready is set only after success, so a failed start is tried again on the next
        // call.
        if (deflateInit2(&d.z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
        d.ready = true;
    } else {
        // The reset keeps the allocated memory and the settings but drops the previous block's
        // history and dictionary, even if that call ended early with an exception.
        deflateReset(&d.z);
    }
    return &d.z;
}

}  // namespace

std::vector<uint8_t> Deflate::compress(const uint8_t* in, size_t size, Format format) {
    libdeflate_compressor* c = threadCompressor();
    bool zlibWrapped = format == Format::Zlib;
    // The bound is the worst case for this size and format, so a single pass is enough and the
    // buffer is cut to the real length afterwards.
    std::vector<uint8_t> out(zlibWrapped ? libdeflate_zlib_compress_bound(c, size)
                                         : libdeflate_deflate_compress_bound(c, size));
    size_t n = zlibWrapped ? libdeflate_zlib_compress(c, in, size, out.data(), out.size())
                           : libdeflate_deflate_compress(c, in, size, out.data(), out.size());
    if (n == 0) throw std::bad_alloc();  // cannot happen with the bound's room
    out.resize(n);
    return out;
}

Deflate::Status Deflate::inflateAll(const uint8_t* in, size_t size, Format format, size_t limit,
                                    std::vector<uint8_t>& out) {
    Inflater z(in, size, format);
    // The first guess is four times the input, at least 4096 and at most limit: 10,000 bytes under
    // a limit of 1,000,000 start with 40,000 bytes of room, then 80,000 and so on.
    out.resize(std::min(limit, std::max<size_t>(size * 4, 4096)));
    size_t produced = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= limit) {
                // The stream may still be at its very end: try one more byte of room.
                uint8_t probe;
                size_t got = 0;
                // With a limit of 100 and exactly 100 bytes of data, the buffer can be full before
                // zlib has reported the end. The probe then returns End with got 0, and the output
                // fits. A 101st byte would land in probe and make the result TooLarge.
                if (z.next(&probe, 1, got) == Status::End && got == 0) break;
                return Status::TooLarge;
            }
            out.resize(std::min(limit, std::max(out.size() * 2, size_t(4096))));
        }
        size_t got = 0;
        Status s = z.next(out.data() + produced, out.size() - produced, got);
        produced += got;
        if (s == Status::End) break;
        if (s != Status::Ok) return s;
    }
    // End was reached, so whatever is left lies behind the stream and breaks the rule of one whole
    // stream.
    if (z.inputLeft() != 0) return Status::Corrupt;
    out.resize(produced);
    return Status::Ok;
}

Deflate::Status Deflate::inflateBounded(const uint8_t* in, size_t size, Format format, size_t limit,
                                        std::vector<uint8_t>& out) {
    // The limit is only a ceiling (often a size recorded by whoever sent the data): the room
    // starts from the input's size and doubles while the output needs more, so a false claim
    // costs no memory.
    size_t cap = std::min(limit, size * 1032 + 1024);
    // For those 1,000 bytes the room starts at 65,536 and doubles on each retry, with the last
    // step cut to the cap.
    size_t room = std::min(cap, std::max(size * 4, size_t(64) << 10));
    libdeflate_decompressor* d = threadDecompressor();
    for (;;) {
        out.resize(room);
        size_t inUsed = 0, outUsed = 0;
        libdeflate_result r =
            format == Format::Zlib
                ? libdeflate_zlib_decompress_ex(d, in, size, out.data(), room, &inUsed, &outUsed)
                : libdeflate_deflate_decompress_ex(d, in, size, out.data(), room, &inUsed, &outUsed);
        if (r == LIBDEFLATE_INSUFFICIENT_SPACE && room < cap) {
            std::vector<uint8_t>().swap(out);  // let go before taking the larger room
            room = std::min(cap, room * 2);
            continue;
        }
        // Running out of room at the caller's limit is TooLarge. If the cap was the lower,
        // computed one, valid data could not have needed more, so the case falls through to
        // Corrupt.
        if (r == LIBDEFLATE_INSUFFICIENT_SPACE && cap == limit) return Status::TooLarge;
        if (r != LIBDEFLATE_SUCCESS || inUsed != size) return Status::Corrupt;
        out.resize(outUsed);
        return Status::Ok;
    }
}

void Deflate::deflateBlock(const uint8_t* dict, size_t dictSize, const uint8_t* in, size_t size, bool last,
                           std::vector<uint8_t>& out) {
    z_stream* z = threadDeflater();
    // The dictionary has to go in after the reset and before the first deflate call. It only
    // primes the match history and is not written to the output.
    if (dictSize > 0 && deflateSetDictionary(z, dict, uInt(dictSize)) != Z_OK) throw std::bad_alloc();
    out.resize(deflateBound(z, uLong(size)) + 64);
    z->next_in = const_cast<Bytef*>(in);
    z->avail_in = uInt(size);
    size_t used = 0;
    // Z_FINISH marks the final block of the stream. Z_SYNC_FLUSH writes all pending output and
    // pads to a byte boundary without that mark, so another block may follow.
    int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        // The output pointer is worked out anew on each pass because the resize below may move the
        // buffer.
        z->next_out = out.data() + used;
        z->avail_out = uInt(out.size() - used);
        int rc = deflate(z, flush);
        used = out.size() - z->avail_out;
        if (rc == Z_STREAM_ERROR) throw std::bad_alloc();
        // A finished stream says so itself. A sync flush is complete only when the input is used
        // up and room remains; a full buffer may mean that flushed bytes are still waiting.
        if (last ? rc == Z_STREAM_END : (z->avail_in == 0 && z->avail_out != 0)) break;
        out.resize(out.size() * 2);
    }
    out.resize(used);
}

// Start with crc 0 and pass the previous result to carry on over the next piece.
uint32_t Deflate::crc32(uint32_t crc, const uint8_t* data, size_t size) { return libdeflate_crc32(crc, data, size); }

uint32_t Deflate::crc32Combine(uint32_t first, uint32_t second, uint64_t secondSize) {
    return uint32_t(crc32_combine(first, second, z_off_t(secondSize)));
}

// Chains like crc32, but a new Adler-32 starts from 1.
uint32_t Deflate::adler32(uint32_t adler, const uint8_t* data, size_t size) {
    return libdeflate_adler32(adler, data, size);
}

// ---- Inflater ----

Deflate::Inflater::Inflater(const uint8_t* in, size_t size, Format format)
    : _z(std::make_unique<z_stream_s>()), _in(in), _inSize(size), _inLeft(size) {
    // 15 expects the zlib header and Adler-32 trailer, -15 raw data. make_unique has zeroed the
    // struct, so zlib uses its default allocator.
    if (inflateInit2(_z.get(), format == Format::Zlib ? 15 : -15) != Z_OK) throw std::bad_alloc();
}

Deflate::Inflater::~Inflater() { inflateEnd(_z.get()); }

// The stream pointers are set again from _in and _inLeft on every call, so the caller may change
// output buffers between calls.
Deflate::Status Deflate::Inflater::next(uint8_t* out, size_t room, size_t& written) {
    z_stream& z = *_z;
    // zlib's counters are 32-bit, so one call handles at most 1 GiB each way. It can therefore
    // return Ok with both input and room left, and the caller simply calls again.
    uInt inChunk = uInt(std::min(_inLeft, kMaxPiece));
    uInt outChunk = uInt(std::min(room, kMaxPiece));
    z.next_in = const_cast<Bytef*>(_in + (_inSize - _inLeft));
    z.avail_in = inChunk;
    z.next_out = out;
    z.avail_out = outChunk;
    int rc = inflate(&z, Z_NO_FLUSH);
    _inLeft -= inChunk - z.avail_in;
    written = outChunk - z.avail_out;
    if (rc == Z_STREAM_END) return Status::End;
    if (rc == Z_BUF_ERROR && z.avail_out != 0) return Status::Truncated;  // no input left, room to spare
    // Z_BUF_ERROR with no room left is not an error: it becomes Ok, and the caller must offer more
    // room. A stream that asks for a preset dictionary ends up as Corrupt.
    if (rc != Z_OK && rc != Z_BUF_ERROR) return Status::Corrupt;
    return Status::Ok;
}
