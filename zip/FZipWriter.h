#pragma once
// Writes a large archive straight to a data output (a file stream) while worker threads
// deflate the entries. Entries are written in the order they were added, with the same
// records FZip.serialize writes, so the bytes equal those of a sequential FZip holding the
// same entries; only a few entries are in memory at a time.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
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
    // Writes what is left, the central directory and the end record. Throws, like
    // FZip.serialize, when the entry count or an offset does not fit the format.
    void finish();

    size_t entriesWritten() const { return _count; }

private:
    struct Slot {
        String name;
        std::vector<uint8_t> input;
        Ref<Date> date;
        bool doCompress = true;
        size_t bytes = 0;
        Ref<FZipFile> file;
        std::exception_ptr error;
        bool done = false;
    };

    void work();
    void writeReadyHead(bool wait);  // writes the oldest entry once it is deflated
    void writeEntry(FZipFile* file);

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

    Ref<ByteArray> _central;
    uint64_t _offset = 0;
    size_t _count = 0;
};
