#include "zip/FZipWriter.h"

#include <algorithm>

#include "kit/display/Error.h"
#include "kit/display/IDataOutput.h"
#include "zip/FZip.h"

FZipWriter::FZipWriter(IDataOutput* output, unsigned threads, size_t maxInFlight, size_t maxBytesInFlight)
    : _output(output), _maxBytes(maxBytesInFlight), _central(make<ByteArray>()) {
    if (!output) Error::raise("FZipWriter needs an output.");
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    _maxInFlight = maxInFlight ? maxInFlight : size_t(threads) * 4;
    _central->setLittleEndian(true);
    for (unsigned i = 0; i < threads; ++i) _workers.emplace_back([this] { work(); });
}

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
        try {
            auto file = make<FZipFile>();
            file->set_filename(slot->name);
            file->_date = slot->date;
            // The content array is the entry's own: setContent then deflates it without a copy.
            file->_content->bytes() = std::move(slot->input);
            file->setContent(file->_content.get(), slot->doCompress);
            slot->file = file;
        } catch (...) {
            slot->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> g(_lock);
            slot->done = true;
        }
        _slotDone.notify_all();
    }
}

void FZipWriter::addFile(const String& name, std::vector<uint8_t> content, Ref<Date> date, bool doCompress) {
    if (_finished) Error::raise("FZipWriter: the archive is already finished.");
    // Write what is ready; wait while too much is in flight.
    writeReadyHead(false);
    for (;;) {
        size_t n, bytes;
        {
            std::lock_guard<std::mutex> g(_lock);
            n = _pending.size();
            bytes = _bytesInFlight;
        }
        if (n == 0 || (n < _maxInFlight && bytes + content.size() <= _maxBytes)) break;
        writeReadyHead(true);
    }
    auto* slot = new Slot;
    slot->name = name;
    slot->bytes = content.size();
    slot->input = std::move(content);
    slot->date = std::move(date);
    slot->doCompress = doCompress;
    {
        std::lock_guard<std::mutex> g(_lock);
        _pending.push_back(slot);
        _jobs.push_back(slot);
        _bytesInFlight += slot->bytes;
    }
    _jobReady.notify_one();
}

void FZipWriter::writeReadyHead(bool wait) {
    for (;;) {
        Slot* slot;
        {
            std::unique_lock<std::mutex> g(_lock);
            if (_pending.empty()) return;
            if (!_pending.front()->done) {
                if (!wait) return;
                _slotDone.wait(g, [this] { return _pending.front()->done; });
            }
            slot = _pending.front();
            _pending.pop_front();
            _bytesInFlight -= slot->bytes;
        }
        std::unique_ptr<Slot> owned(slot);
        if (slot->error) std::rethrow_exception(slot->error);
        writeEntry(slot->file.get());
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
        file->serialize(_central.get(), false, true, uint32_t(_offset));
        _offset += file->serialize(_output, false);
    } catch (...) {
        _output->set_endian(endian);
        throw;
    }
    _output->set_endian(endian);
    ++_count;
}

void FZipWriter::finish() {
    if (_finished) return;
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
    _output->writeShort(0);
    _output->writeShort(0);
    _output->writeShort(int(_count));
    _output->writeShort(int(_count));
    _output->writeUnsignedInt(_central->get_length());
    _output->writeUnsignedInt(uint32_t(_offset));
    _output->writeShort(0);
    _output->set_endian(endian);
    _central->clear();
}
