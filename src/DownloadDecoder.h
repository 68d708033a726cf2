#pragma once
// Decodes one download as its bytes arrive, on the transfer thread, straight into its
// staged file: by the first byte a ZIP archive (its first entry, read from the first local
// header on), a zlib stream, or plain bytes passed through. One output buffer per transfer
// thread, reused; nothing of the body is kept. Size, Adler-32 and CRC-32 are checked at the end,
// and a failure deletes the staged file. Writeback starts while the file is written, so
// that the flush before the swap finds little left to do.
//
// A ZIP body that the stream cannot follow (a data descriptor instead of sizes, a 64-bit
// size record, encryption, another method) is gathered whole and decoded as stored data.
#include <cstdint>
#include <atomic>
#include <memory>
#include <vector>
#include "kit/app/HTTPRequest.h"
#include "runtime/Deflate.h"

class DownloadDecoder : public HTTPBodySink {
public:
    // expectedSize: the body's size from the file list; 0 or less: not checked.
    DownloadDecoder(const String& stagedPath, int64_t expectedSize);
    ~DownloadDecoder() override;

    bool write(const uint8_t* data, size_t size) override;
    bool finish() override;
    void abandon() override;
    String error() const override { return _error; }

    // The staged file holds the whole decoded content (after finish).
    bool staged() const { return _staged; }
    // The staged file's content is on disk: the flusher has dealt with it since finish.
    bool flushed() const { return _flushed->load(); }
    const String& path() const { return _path; }

    // Bytes of decoded output held at a time, in one buffer per transfer thread.
    static constexpr size_t kBuffer = size_t(256) << 10;
    // Writeback is started every this many bytes written.
    static constexpr uint64_t kWritebackStep = uint64_t(8) << 20;

private:
    enum class Kind : uint8_t { Unknown, Plain, Zlib, ZipHead, ZipData, ZipRest, Gather };

    bool fail(const String& message);
    bool openOutput();
    bool put(const uint8_t* data, size_t size);
    bool startInflating(Deflate::Format format);
    bool inflateSome(const uint8_t*& data, size_t& size);
    bool zipHead(const uint8_t*& data, size_t& size);
    bool zipData(const uint8_t*& data, size_t& size);
    bool finishGathered();
    void closeOutput(bool keep);

    String _path;
    int64_t _expected;
    Kind _kind = Kind::Unknown;
    int _fd = -1;
    bool _created = false, _staged = false, _failed = false, _done = false;
    String _error;
    uint64_t _received = 0, _written = 0, _kicked = 0;
    uint32_t _crc = 0;

    std::unique_ptr<Deflate::Inflater> _inflater;
    bool _streamEnded = false;

    // ZIP: the local header, then the entry's recorded figures.
    std::vector<uint8_t> _head;
    size_t _headNeed = 30;
    bool _deflated = false;
    uint32_t _entryCrc = 0;
    uint64_t _packedLeft = 0, _plainSize = 0;
    String _entryName;
    std::vector<uint8_t> _gathered;
    std::shared_ptr<std::atomic<bool>> _flushed = std::make_shared<std::atomic<bool>>(false);
};
