#pragma once
// Deflate, inflate and their checksums for every layer that packs or unpacks. Whole buffers
// go through libdeflate (faster); streams and outputs of unknown size through zlib. Callers
// turn a Status into their own error texts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct z_stream_s;

class Deflate {
public:
    enum class Format { Zlib, Raw };
    // Ok: done (or, for Inflater::next, more to come); End: the stream is complete;
    // Truncated: the input ended inside the stream; Corrupt: bad data or bytes after the
    // stream; TooLarge: the output would pass the limit.
    enum class Status { Ok, End, Truncated, Corrupt, TooLarge };

    // Level 6: the ratio of the common ZIP tools' default, at libdeflate's speed.
    static std::vector<uint8_t> compress(const uint8_t* in, size_t size, Format format);

    // in must be one whole stream with nothing after it; out receives at most limit bytes.
    // The output grows as it fills, so a small limit costs no more than the data.
    static Status inflateAll(const uint8_t* in, size_t size, Format format, size_t limit, std::vector<uint8_t>& out);
    // As inflateAll, through libdeflate: each pass inflates the whole stream into room that
    // doubles until the output fits, so memory follows the output, not the limit.
    static Status inflateBounded(const uint8_t* in, size_t size, Format format, size_t limit,
                                 std::vector<uint8_t>& out);

    // One block of a raw stream whose blocks are deflated apart (in parallel) and written one
    // after another: dict is the plain data just before the block (at most 32 KiB), so that
    // matches reach back across the cut; a block that is not the last ends on a byte boundary,
    // so the next block's output follows it directly. Replaces out.
    static void deflateBlock(const uint8_t* dict, size_t dictSize, const uint8_t* in, size_t size, bool last,
                             std::vector<uint8_t>& out);

    static uint32_t crc32(uint32_t crc, const uint8_t* data, size_t size);
    static uint32_t adler32(uint32_t adler, const uint8_t* data, size_t size);
    // The CRC-32 of two pieces one after the other, from the pieces' CRCs and the second's size.
    static uint32_t crc32Combine(uint32_t first, uint32_t second, uint64_t secondSize);

    // One stream inflated piece by piece into memory the caller gives, for callers that
    // write pieces out as they come or stop early, or whose input arrives in pieces (feed).
    class Inflater {
    public:
        // Throws std::bad_alloc when zlib cannot start.
        Inflater(const uint8_t* in, size_t size, Format format);
        ~Inflater();
        Inflater(const Inflater&) = delete;
        Inflater& operator=(const Inflater&) = delete;

        // Inflates into out[0, room); written receives the byte count. Ok means more may follow.
        Status next(uint8_t* out, size_t room, size_t& written);
        // Input bytes not read yet: after End, anything left lies after the stream.
        size_t inputLeft() const { return _inLeft; }
        // The stream's next input, for one that arrives in pieces: given once inputLeft()
        // is 0, after which Truncated from next means that more input is wanted.
        void feed(const uint8_t* in, size_t size) {
            _in = in;
            _inSize = _inLeft = size;
        }

    private:
        std::unique_ptr<z_stream_s> _z;
        const uint8_t* _in;
        size_t _inSize;
        size_t _inLeft;
    };
};
