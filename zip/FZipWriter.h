#pragma once
// Writes a large archive straight to a data output (a file stream) while worker threads
// deflate the entries. Entries are written in the order they were added, with the same
// records FZip.serialize writes, so the bytes of entries added whole equal those of a
// sequential FZip holding the same entries; only a few entries are in memory at a time.
//
// A large file goes in blocks instead (beginEntry, addBlock): each block is deflated on a
// worker as an independent piece of the entry's one deflate stream, primed with the 32 KiB
// before it and ended on a byte boundary, as parallel gzip tools do, so that one file
// keeps every core busy and memory stays bounded by the blocks in flight. Its local header
// is filled in once the last block is written, through the patch function.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#include "zip/FZipFile.h"

class IDataOutput;

class FZipWriter {
public:
    // threads 0: one per core, at most 8. At most maxInFlight entries and about
    // maxBytesInFlight bytes of content wait for deflate or for their turn to be written.
    explicit FZipWriter(IDataOutput* output, unsigned threads = 0, size_t maxInFlight = 0,
                        size_t maxBytesInFlight = size_t(256) << 20);
    ~FZipWriter();
    FZipWriter(const FZipWriter&) = delete;
    FZipWriter& operator=(const FZipWriter&) = delete;

    // Queues an entry (a null date means the time of writing); blocks while the limits are
    // reached, writing finished entries meanwhile. Rethrows a failure of an earlier entry.
    void addFile(const String& name, std::vector<uint8_t> content, Ref<Date> date = nullptr,
                 bool doCompress = true);
    // Overwrites bytes already written at an offset of the output (FileStream::writeAt).
    using Patch = std::function<void(uint64_t offset, const uint8_t* data, size_t size)>;
    void setPatch(Patch patch) { _patch = std::move(patch); }
    // A block-wise entry (needs the patch function): beginEntry, then its content in
    // blocks in order, the last one with last set. Other entries wait until it ends.
    void beginEntry(const String& name, Ref<Date> date = nullptr);
    void addBlock(std::vector<uint8_t> block, bool last);

    // Writes what is left, the central directory and the end record. Throws, like
    // FZip.serialize, when the entry count or an offset does not fit the format.
    void finish();

    size_t entriesWritten() const { return _count; }

private:
    enum class Kind : uint8_t { Whole, Head, Block };
    struct Slot {
        Kind kind = Kind::Whole;
        String name;
        std::vector<uint8_t> input;
        Ref<Date> date;
        bool doCompress = true;
        size_t bytes = 0;
        Ref<FZipFile> file;
        std::exception_ptr error;
        bool done = false;
        // Block: the 32 KiB of content before it, whether it ends the entry, and results.
        std::vector<uint8_t> dict;
        bool last = false;
        uint32_t crc = 0;
        std::vector<uint8_t> packed;
    };
    // The block-wise entry being written.
    struct Open {
        Ref<FZipFile> file;
        uint64_t headerOffset = 0;
        uint32_t crc = 0;
        uint64_t packed = 0, plain = 0;
    };

    void work();
    void writeReadyHead(bool wait);  // writes the oldest entry once it is deflated
    void writeEntry(FZipFile* file);
    void enqueue(Slot* slot, bool job);
    void waitForRoom(size_t bytes);
    void writeHead(Slot* slot);
    void writeBlock(Slot* slot);
    static void packBlock(Slot* slot);

    IDataOutput* _output;
    std::vector<std::thread> _workers;
    std::mutex _lock;
    std::condition_variable _jobReady;   // workers wait for jobs
    std::condition_variable _slotDone;   // the writer waits for the oldest slot
    std::deque<Slot*> _jobs;
    std::deque<Slot*> _pending;          // in archive order
    size_t _maxInFlight;
    size_t _maxBytes;
    size_t _bytesInFlight = 0;
    bool _stopping = false;
    bool _finished = false;

    Patch _patch;
    bool _inEntry = false;           // between beginEntry and the last block (caller side)
    std::vector<uint8_t> _tail;      // the last 32 KiB added to the open entry
    Open _open;                      // writer side

    Ref<ByteArray> _central;
    uint64_t _offset = 0;
    size_t _count = 0;
};
