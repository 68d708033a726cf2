/*
 * Packs entries on worker threads and writes them to the output in the order they were added. Each
 * call that adds something becomes a Slot in _pending, and the ones with data to deflate also
 * enter _jobs, where workers take them. Workers fill in a slot and mark it done; writing happens
 * on the caller's thread, inside the adding calls and finish(). _lock guards both queues, the done
 * flags, _bytesInFlight and _stopping, while the offset, the central directory and the open entry
 * belong to the caller's thread alone.
 */
#include "zip/FZipWriter.h"

#include <algorithm>
#include <new>

#include "kit/display/Error.h"
#include "kit/utils/IDataOutput.h"
#include "runtime/Deflate.h"
#include "zip/FZip.h"

namespace {
constexpr size_t kWindow = size_t(32) << 10;  // deflate's reach back

// Random or already packed data does not shrink: a sample tells, and such a block is
// stored at the speed of a copy instead of searched for matches that are not there.
bool looksIncompressible(const uint8_t* data, size_t size) {
    // For a block of 64 KiB or more the sample is 65536 bytes, and it counts as incompressible
    // from 64226 packed bytes upward. Blocks under 4096 bytes go straight to deflate.
    size_t n = std::min<size_t>(size, size_t(64) << 10);
    if (n < 4096) return false;
    return Deflate::compress(data, n, Deflate::Format::Raw).size() * 100 >= n * 98;
}

// Stored deflate blocks of at most 65535 bytes each; the final flag only on the entry's
// last one.
void storeBlocks(const uint8_t* data, size_t size, bool last, std::vector<uint8_t>& out) {
    out.clear();
    // Five header bytes per piece: 100000 bytes become pieces of 65535 and 34465, so 100010 are
    // reserved.
    out.reserve(size + (size / 65535 + 1) * 5);
    do {
        size_t n = std::min<size_t>(size, 65535);
        bool final = last && n == size;
        // The flag byte, then the length and its complement, low byte first: a final piece of 1000
        // bytes starts 1, 232, 3, 23, 252. A whole byte can hold the flag because the preceding
        // block ended on a byte boundary.
        out.insert(out.end(), {uint8_t(final ? 1 : 0), uint8_t(n & 255), uint8_t(n >> 8), uint8_t(~n & 255),
                               uint8_t((~n >> 8) & 255)});
        out.insert(out.end(), data, data + n);
        data += n;
        size -= n;
    } while (size > 0);
}

// Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
}  // namespace

FZipWriter::FZipWriter(IDataOutput* output, unsigned threads, size_t maxInFlight, size_t maxBytesInFlight)
    : _output(output), _maxBytes(maxBytesInFlight), _central(make<ByteArray>()) {
    if (!output) Error::raise("FZipWriter needs an output.");
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread. With 16 cores it gives 8 threads, and so 32 slots in flight by default.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    _maxInFlight = maxInFlight ? maxInFlight : size_t(threads) * 4;
    _central->setLittleEndian(true);
    // Started last, since a worker uses the lock and the queues at once, and a throw after this
    // point would destroy joinable threads.
    for (unsigned i = 0; i < threads; ++i) _workers.emplace_back([this] { work(); });
}

// Drops whatever is still queued; only finish() writes the rest and the central directory. The
// workers are joined before the slots are deleted, because one may still be filling its slot.
// _jobs holds the same pointers as _pending, so only _pending is freed.
FZipWriter::~FZipWriter() {
    {
        std::lock_guard<std::mutex> g(_lock);
        _stopping = true;
    }
    _jobReady.notify_all();
    for (auto& t : _workers) t.join();
    for (Slot* s : _pending) delete s;
}

void FZipWriter::work() {
    for (;;) {
        Slot* slot;
        {
            std::unique_lock<std::mutex> g(_lock);
            _jobReady.wait(g, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping || _jobs.empty()) return;
            slot = _jobs.front();
            _jobs.pop_front();
        }
        // An exception leaving a thread's function would end the process, so it travels in the
        // slot and is rethrown on the caller's thread.
        try {
            if (slot->kind == Kind::Block) {
                packBlock(slot);
            } else {
            auto file = make<FZipFile>();
            file->set_filename(slot->name);
            file->_date = slot->date;
            // The content array is the entry's own: setContent then deflates it without a copy.
            file->_content->bytes() = std::move(slot->input);
            file->setContent(file->_content.get(), slot->doCompress);
            slot->file = file;
            }
        } catch (...) {
            slot->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> g(_lock);
            // From here the caller's thread may write and delete the slot, so the worker must not
            // touch it again.
            slot->done = true;
        }
        _slotDone.notify_all();
    }
}

void FZipWriter::waitForRoom(size_t bytes) {
    // Write what is ready; wait while too much is in flight.
    writeReadyHead(false);
    for (;;) {
        size_t n, inFlight;
        {
            std::lock_guard<std::mutex> g(_lock);
            n = _pending.size();
            inFlight = _bytesInFlight;
        }
        // An empty queue admits a slot of any size. With the default limit of 256 MiB, a 300 MiB
        // entry waits until everything before it is written and then goes in alone, instead of
        // waiting forever.
        if (n == 0 || (n < _maxInFlight && inFlight + bytes <= _maxBytes)) break;
        writeReadyHead(true);
    }
}

void FZipWriter::enqueue(Slot* slot, bool job) {
    {
        std::lock_guard<std::mutex> g(_lock);
        // The position in _pending fixes the place in the archive, however the workers finish.
        // Once the lock is released a job's slot belongs to a worker.
        _pending.push_back(slot);
        if (job) _jobs.push_back(slot);
        _bytesInFlight += slot->bytes;
    }
    if (job) _jobReady.notify_one();
}

void FZipWriter::addFile(const String& name, std::vector<uint8_t> content, Ref<Date> date, bool doCompress) {
    if (_finished) Error::raise("FZipWriter: the archive is already finished.");
    if (_inEntry) Error::raise("FZipWriter: a block-wise entry is still open.");
    waitForRoom(content.size());
    auto* slot = new Slot;
    slot->name = name;
    // Taken before the move empties content; the in-flight count relies on this figure to the end.
    slot->bytes = content.size();
    slot->input = std::move(content);
    slot->date = std::move(date);
    slot->doCompress = doCompress;
    enqueue(slot, true);
}

void FZipWriter::beginEntry(const String& name, Ref<Date> date) {
    if (_finished) Error::raise("FZipWriter: the archive is already finished.");
    if (_inEntry) Error::raise("FZipWriter: a block-wise entry is still open.");
    if (!_patch) Error::raise("FZipWriter: block-wise entries need the patch function.");
    waitForRoom(0);
    auto* slot = new Slot;
    slot->kind = Kind::Head;
    slot->name = name;
    slot->date = std::move(date);
    slot->done = true;  // nothing to deflate
    enqueue(slot, false);
    _inEntry = true;
    // Each entry is a deflate stream of its own, so its first block must not refer back to the
    // previous entry.
    _tail.clear();
}

void FZipWriter::addBlock(std::vector<uint8_t> block, bool last) {
    if (!_inEntry) Error::raise("FZipWriter: addBlock without beginEntry.");
    waitForRoom(block.size());
    auto* slot = new Slot;
    slot->kind = Kind::Block;
    slot->last = last;
    slot->bytes = block.size();
    // Copied before the new block is added, as the dictionary is what precedes it. With blocks of
    // 20 KiB, the third gets the last 12 KiB of the first and all of the second.
    slot->dict = _tail;
    if (block.size() >= kWindow) {
        _tail.assign(block.end() - std::ptrdiff_t(kWindow), block.end());
    } else {
        _tail.insert(_tail.end(), block.begin(), block.end());
        if (_tail.size() > kWindow) _tail.erase(_tail.begin(), _tail.end() - std::ptrdiff_t(kWindow));
    }
    slot->input = std::move(block);
    enqueue(slot, true);
    if (last) _inEntry = false;
}

// One block of an entry's deflate stream: ended on a byte boundary (a sync flush) so that
// the next block's bytes follow directly, or finished when it is the entry's last.
void FZipWriter::packBlock(Slot* slot) {
    const std::vector<uint8_t>& in = slot->input;
    // Each block's checksum starts from 0, since the blocks before it may still be in work;
    // writeBlock joins them in order.
    slot->crc = Deflate::crc32(0, in.data(), in.size());
    if (looksIncompressible(in.data(), in.size())) {
        storeBlocks(in.data(), in.size(), slot->last, slot->packed);
    } else {
        Deflate::deflateBlock(slot->dict.data(), slot->dict.size(), in.data(), in.size(), slot->last, slot->packed);
    }
    slot->input = {};
    slot->dict = {};
}

// Without wait, writes finished slots from the front and stops at the first unfinished one. With
// wait, blocks for the front slot if needed and writes just that one.
void FZipWriter::writeReadyHead(bool wait) {
    for (;;) {
        Slot* slot;
        {
            std::unique_lock<std::mutex> g(_lock);
            if (_pending.empty()) return;
            if (!_pending.front()->done) {
                if (!wait) return;
                // Only this thread removes from _pending and additions go to the back, so the
                // front stays the same slot during the wait.
                _slotDone.wait(g, [this] { return _pending.front()->done; });
            }
            slot = _pending.front();
            _pending.pop_front();
            _bytesInFlight -= slot->bytes;
        }
        // Frees the slot even if its stored error is rethrown or writing fails. The lock is
        // already released, so workers go on during the output.
        std::unique_ptr<Slot> owned(slot);
        if (slot->error) std::rethrow_exception(slot->error);
        switch (slot->kind) {
            case Kind::Whole: writeEntry(slot->file.get()); break;
            case Kind::Head: writeHead(slot); break;
            case Kind::Block: writeBlock(slot); break;
        }
        if (wait) return;
    }
}

void FZipWriter::writeEntry(FZipFile* file) {
    if (_count >= 0xFFFF) Error::raise("Too many entries for a ZIP archive: more than 65535.");
    if (_offset > 0xFFFFFFFFull)
        Error::raise("The archive passes 4 GiB before file " + file->_filename + "; ZIP64 is not supported.");
    // The output's byte order is the caller's; the records are little-endian.
    String endian = _output->get_endian();
    _output->set_endian(ByteArray::ENDIAN_LITTLE);
    try {
        // The central record needs the offset where the local record starts, so it is made before
        // _offset moves on.
        file->serialize(_central.get(), false, true, uint32_t(_offset));
        _offset += file->serialize(_output, false);
    } catch (...) {
        _output->set_endian(endian);
        throw;
    }
    _output->set_endian(endian);
    ++_count;
}

void FZipWriter::writeHead(Slot* slot) {
    if (_count >= 0xFFFF) Error::raise("Too many entries for a ZIP archive: more than 65535.");
    if (_offset > 0xFFFFFFFFull)
        Error::raise("The archive passes 4 GiB before file " + slot->name + "; ZIP64 is not supported.");
    auto file = make<FZipFile>();
    file->set_filename(slot->name);
    file->_date = slot->date ? slot->date : Date::now();  // one date for both records
    // Blocks form a deflate stream even where their data is merely stored.
    file->isCompressed = true;
    file->_crc32 = 0;
    file->_sizeCompressed = file->_sizeUncompressed = 0;  // patched after the last block
    String endian = _output->get_endian();
    _output->set_endian(ByteArray::ENDIAN_LITTLE);
    uint32_t n;
    try {
        n = file->serialize(_output, false);
    } catch (...) {
        _output->set_endian(endian);
        throw;
    }
    _output->set_endian(endian);
    // Keeps the header's start for the patch and the central record, hence before _offset is
    // advanced.
    _open = Open{file, _offset, 0, 0, 0};
    _offset += n;
}

void FZipWriter::writeBlock(Slot* slot) {
    _output->writeRaw(slot->packed.data(), slot->packed.size());
    _offset += slot->packed.size();
    // Joining two checksums takes the plain length of the second piece, not its packed length.
    _open.crc = Deflate::crc32Combine(_open.crc, slot->crc, slot->bytes);
    _open.packed += slot->packed.size();
    _open.plain += slot->bytes;
    if (!slot->last) return;
    FZipFile* file = _open.file.get();
    if (_open.packed > 0xFFFFFFFFull || _open.plain > 0xFFFFFFFFull)
        Error::raise("File " + file->_filename + " is larger than 4 GiB; ZIP64 is not supported.");
    file->_crc32 = _open.crc;
    file->_sizeCompressed = uint32_t(_open.packed);
    file->_sizeUncompressed = uint32_t(_open.plain);
    uint8_t figures[12];
    putLe32(figures, file->_crc32);
    putLe32(figures + 4, file->_sizeCompressed);
    putLe32(figures + 8, file->_sizeUncompressed);
    // The checksum and both sizes lie together from byte 14 of the local header: for a header at
    // 1000, bytes 1014 to 1025 are overwritten. Offsets count from the first byte this writer
    // wrote.
    _patch(_open.headerOffset + 14, figures, sizeof figures);
    // Only now are the figures final, so the central record waits until here.
    file->serialize(_central.get(), false, true, uint32_t(_open.headerOffset));
    ++_count;
    _open = Open{};
}

void FZipWriter::finish() {
    if (_finished) return;
    if (_inEntry) Error::raise("FZipWriter: a block-wise entry is still open.");
    for (;;) {
        {
            std::lock_guard<std::mutex> g(_lock);
            if (_pending.empty()) break;
        }
        writeReadyHead(true);
    }
    _finished = true;
    if (_count == 0) return;  // as FZip.serialize: no entries, no bytes
    if (_offset > 0xFFFFFFFFull) Error::raise("The archive passes 4 GiB; ZIP64 is not supported.");
    String endian = _output->get_endian();
    _output->set_endian(ByteArray::ENDIAN_LITTLE);
    _output->writeBytes(_central.get());
    _output->writeUnsignedInt(FZip::SIG_END_OF_CENTRAL_DIRECTORY);
    // Both disk numbers are zero and the entry count appears twice, for this disk and in total, as
    // the archive is a single piece.
    _output->writeShort(0);
    _output->writeShort(0);
    _output->writeShort(int(_count));
    _output->writeShort(int(_count));
    _output->writeUnsignedInt(_central->get_length());
    // Writing the directory does not advance _offset, so it still marks where the directory
    // starts.
    _output->writeUnsignedInt(uint32_t(_offset));
    _output->writeShort(0);
    _output->set_endian(endian);
    _central->clear();
}
