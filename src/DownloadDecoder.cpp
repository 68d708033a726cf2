/*
 * Turns the pieces of one download into a staged file through a small state machine. The first
 * byte given to write opens the file and picks the state; a ZIP body then moves from its header to
 * the entry's data and on to the unread rest, or to gathering when the header rules out streaming.
 * Decoded output passes through put, which counts it, and finish compares the counts and sums
 * before it marks the file staged. Errors go through fail, which keeps the first message, removes
 * the output and makes later write and finish calls answer false.
 */
#include "src/DownloadDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "runtime/Deflate.h"
#include "runtime/Exception.h"
#include "src/FileHelper.h"
#include "src/StagedFile.h"
#include "src/StagedFlusher.h"

namespace {
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint64_t kMaxDecoded = 0xFFFFFFFFull;  // the most a byte array can hold

// Bytes are combined one by one, so the pointer needs no alignment and the host's byte order does
// not matter: 0x34 0x12 gives 0x1234.
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// mkdir -p that tolerates another transfer making the same folder at the same time.
bool makeFolders(const String& folder) {
    if (folder.empty() || folder == "." || folder == "/") return true;
    if (::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return true;
    // Only a missing parent is worth a second try. For "a/b/c" with just "a" present, the first
    // mkdir fails with ENOENT, the recursion makes "a/b", and the last mkdir then succeeds.
    if (errno != ENOENT) return false;
    if (!makeFolders(StagedFile::folderOf(folder))) return false;
    return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

// The output buffer of this transfer thread, reused by every transfer it runs: a fresh
// buffer per file costs page faults and zero-filling that outweigh the inflating.
uint8_t* threadBuffer() {
    // The array is left uninitialised and is freed when the thread ends. Its content holds only
    // until the next inflate on this thread, so each piece must be written out before another is
    // asked for.
    thread_local std::unique_ptr<uint8_t[]> buffer(new uint8_t[DownloadDecoder::kBuffer]);
    return buffer.get();
}

// A thrown value need not be an Error object; other values are turned into text as they are.
String thrownText(const DynamicException& e) {
    Error* err = asError(e.value());
    return err ? err->message : e.value().toString();
}
}  // namespace

DownloadDecoder::DownloadDecoder(const String& stagedPath, int64_t expectedSize)
    : _path(stagedPath), _expected(expectedSize) {}

// A decoder dropped before finish or abandon takes its partial file with it. After a failure this
// finds no open descriptor and has nothing left to remove.
DownloadDecoder::~DownloadDecoder() {
    if (!_done) closeOutput(false);
}

// Answers false so that callers can return its result directly. A later failure never replaces the
// first message, which is the one nearest the cause.
bool DownloadDecoder::fail(const String& message) {
    if (!_failed) _error = message;
    _failed = true;
    closeOutput(false);
    return false;
}

bool DownloadDecoder::openOutput() {
    if (!FileHelper::faultAllows("write", _path)) return fail("cannot write " + _path);
    // Straight to the staged name: a file left half written by a killed run is replaced by
    // the next run, and the swap only ever takes staged files of a run that completed. A
    // new file each time, so that an abandoned transfer can tell its file from a newer one.
    ::unlink(_path.c_str());
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // Folders are made only after the open has failed for want of one, so the usual case costs a
    // single open.
    if (_fd < 0 && errno == ENOENT && makeFolders(StagedFile::folderOf(_path)))
        _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (_fd < 0) return fail("cannot write " + _path + ": " + std::strerror(errno));
    _created = true;
    return true;
}

// Releases the descriptor and the collected bytes; keep tells whether the file stays. It may be
// called repeatedly, since a descriptor of -1 skips the file part.
void DownloadDecoder::closeOutput(bool keep) {
    if (_fd >= 0) {
        // Only the file this decoder made goes: a newer run may own the name by now.
        struct stat mine {}, named {};
        // The comparison runs while the descriptor is still open: the inode cannot be given to
        // another file until then, so equal inode and device numbers prove that the name still
        // means our file.
        bool same = !keep && _created && ::fstat(_fd, &mine) == 0 && ::stat(_path.c_str(), &named) == 0 &&
                    mine.st_ino == named.st_ino && mine.st_dev == named.st_dev;
        ::close(_fd);
        _fd = -1;
        if (same) ::unlink(_path.c_str());
    }
    _gathered = {};
    _head = {};
}

// Loops because a write may take only part of the data. An interrupted call is repeated, while a
// result of zero counts as a failure, or the loop might never end.
bool DownloadDecoder::put(const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t w = ::write(_fd, data, std::min(size, StagedFile::kPiece));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return fail("cannot write " + _path + ": " + std::strerror(errno));
        data += w;
        size -= size_t(w);
        _written += uint64_t(w);
    }
    // Starts writeback of the range written since the last start, without waiting for it to
    // complete. With the 8 MiB step, a file of 20 MiB arriving in small pieces triggers this
    // twice, and finish starts the remainder. The result is ignored because this only speeds up
    // later flushing.
    if (_written - _kicked >= kWritebackStep) {
        ::sync_file_range(_fd, off64_t(_kicked), off64_t(_written - _kicked), SYNC_FILE_RANGE_WRITE);
        _kicked = _written;
    }
    return true;
}

bool DownloadDecoder::write(const uint8_t* data, size_t size) {
    if (_failed || _done) return false;
    // An empty piece must not reach the detection below, which reads data[0].
    if (size == 0) return true;
    _received += size;
    // Stops an oversized body as soon as it passes its listed size; a body that is too short can
    // only be noticed in finish.
    if (_expected > 0 && _received > uint64_t(_expected))
        return fail("download larger than its listed " + std::to_string(_expected) + " bytes: " + _path);
    // The file is opened with the first byte, so an empty download touches nothing on disk. A body
    // starting with 0x50 or 0x78 must then prove to be a ZIP archive or a zlib stream, or the
    // download fails.
    if (_kind == Kind::Unknown) {
        if (!openOutput()) return false;
        if (data[0] == 0x50) {
            _kind = Kind::ZipHead;
        } else if (data[0] == 0x78) {
            _kind = Kind::Zlib;
            if (!startInflating(Deflate::Format::Zlib)) return false;
        } else {
            _kind = Kind::Plain;
        }
    }
    // One piece can span several states, for example the end of the ZIP header and the start of
    // the data. The ZIP steps advance data and size by what they used, and the loop hands the
    // remainder to the next state.
    while (size > 0) {
        switch (_kind) {
            case Kind::Plain:
                return put(data, size);
            case Kind::Zlib:
                return inflateSome(data, size);
            case Kind::ZipHead:
                if (!zipHead(data, size)) return false;
                break;
            case Kind::ZipData:
                if (!zipData(data, size)) return false;
                break;
            case Kind::ZipRest:
                return true;  // records after the first entry are not read
            case Kind::Gather:
                _gathered.insert(_gathered.end(), data, data + size);
                return true;
            case Kind::Unknown:
                return fail("internal state");
        }
    }
    return true;
}

bool DownloadDecoder::startInflating(Deflate::Format format) {
    try {
        _inflater = std::make_unique<Deflate::Inflater>(nullptr, 0, format);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    return true;
}

// Inflates all of data (a zlib stream, or the raw deflate data of a ZIP entry) into the
// file; the stream must not end before the data does.
bool DownloadDecoder::inflateSome(const uint8_t*& data, size_t& size) {
    bool zip = _kind != Kind::Zlib;
    if (_streamEnded)
        return fail(zip ? "Bad compressed data in file " + _entryName + ": data after the stream."
                        : "bytes after the end of the zlib stream");
    // A ZIP entry may not outgrow its recorded size; a bare zlib stream records none, so the byte
    // array's limit applies.
    uint64_t limit = zip ? _plainSize : kMaxDecoded;
    uint8_t* out = threadBuffer();
    _inflater->feed(data, size);
    for (;;) {
        size_t got = 0;
        Deflate::Status s = _inflater->next(out, kBuffer, got);
        // Checked before put, so that no byte beyond the limit reaches the file.
        if (_written + got > limit)
            return fail(zip ? "Size mismatch in file " + _entryName + ": more than " + std::to_string(limit) + " bytes."
                            : "inflated data larger than " + std::to_string(limit) + " bytes");
        if (zip) _crc = Deflate::crc32(_crc, out, got);
        if (got && !put(out, got)) return false;
        if (s == Deflate::Status::End) {
            _streamEnded = true;
            if (_inflater->inputLeft() != 0)
                return fail(zip ? "Bad compressed data in file " + _entryName + ": data after the stream."
                                : "bytes after the end of the zlib stream");
            break;
        }
        if (s == Deflate::Status::Corrupt)
            return fail(zip ? "Bad compressed data in file " + _entryName + "." : "broken zlib stream");
        // The piece is used up: the rest of the stream comes with the next one.
        if (s == Deflate::Status::Truncated || (_inflater->inputLeft() == 0 && got < kBuffer)) break;
    }
    data += size;
    size = 0;
    return true;
}

// Collects the header across pieces in two rounds: first the 30 fixed bytes, then as many more as
// the name and extra field lengths in them say. A name of 8 bytes and an extra field of 4 raise
// the need to 42.
bool DownloadDecoder::zipHead(const uint8_t*& data, size_t& size) {
    size_t take = std::min(size, _headNeed - _head.size());
    _head.insert(_head.end(), data, data + take);
    data += take;
    size -= take;
    if (_head.size() < _headNeed) return true;
    const uint8_t* h = _head.data();
    if (_headNeed == 30) {
        if (le32(h) != kLocalHeader) return fail("not a ZIP archive: " + _path);
        _headNeed = 30 + le16(h + 26) + le16(h + 28);
        if (_head.size() < _headNeed) return true;
        h = _head.data();
    }
    uint32_t flags = le16(h + 6), method = le16(h + 8);
    _entryCrc = le32(h + 14);
    uint32_t packed = le32(h + 18), plain = le32(h + 22);
    size_t nameLen = le16(h + 26);
    _entryName.assign(reinterpret_cast<const char*>(h + 30), nameLen);
    // Streaming needs sizes and CRC that are known up front, so bit 0 (encrypted), bit 3 (figures
    // follow the data) and the 64-bit size marker all rule it out, as do methods other than stored
    // and deflated.
    bool streamable = (flags & 1) == 0 && (flags & 8) == 0 && (method == 0 || method == 8) &&
                      packed != 0xFFFFFFFFu && plain != 0xFFFFFFFFu;
    if (!streamable) {
        // The reader's own rules apply: keep the body and decode it whole at the end.
        _gathered = std::move(_head);
        _gathered.insert(_gathered.end(), data, data + size);
        data += size;
        size = 0;
        _kind = Kind::Gather;
        return true;
    }
    _head = {};
    _deflated = method == 8;
    _packedLeft = packed;
    _plainSize = plain;
    if (_deflated && packed > 0 && !startInflating(Deflate::Format::Raw)) return false;
    // An entry without packed data skips the data state, which would otherwise wait for bytes that
    // belong to the next record.
    _kind = packed > 0 ? Kind::ZipData : Kind::ZipRest;
    return true;
}

bool DownloadDecoder::zipData(const uint8_t*& data, size_t& size) {
    // Takes no more than the entry's own bytes; what follows in the piece belongs to later
    // records.
    size_t take = size_t(std::min<uint64_t>(size, _packedLeft));
    const uint8_t* part = data;
    // inflateSome advances its arguments, so it works on copies and data and size move just once,
    // below.
    size_t left = take;
    if (_deflated) {
        if (!inflateSome(part, left)) return false;
    } else {
        if (_written + take > _plainSize)
            return fail("Size mismatch in file " + _entryName + ": more than " + std::to_string(_plainSize) + " bytes.");
        _crc = Deflate::crc32(_crc, data, take);
        if (!put(data, take)) return false;
    }
    data += take;
    size -= take;
    _packedLeft -= take;
    if (_packedLeft == 0) _kind = Kind::ZipRest;
    return true;
}

bool DownloadDecoder::finishGathered() {
    // decodeData reports bad data by throwing, while the sink's callers expect a false answer and
    // a message, so the exceptions end here.
    try {
        Ref<ByteArray> bytes = make<ByteArray>(std::move(_gathered));
        _gathered = {};
        Ref<ByteArray> plain = FileHelper::decodeData(bytes);
        return plain->size() == 0 || put(plain->data(), plain->size());
    } catch (const DynamicException& e) {
        return fail(thrownText(e));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

bool DownloadDecoder::finish() {
    if (_failed || _done) return false;
    if (_received == 0) return fail("empty download: " + _path);
    // With a listed size, the received count must match exactly, whatever the format.
    if (_expected > 0 && _received != uint64_t(_expected))
        return fail("download of " + std::to_string(_received) + " bytes, listed as " + std::to_string(_expected) +
                    ": " + _path);
    switch (_kind) {
        case Kind::Plain:
            break;
        case Kind::Zlib:
            if (!_streamEnded) return fail("truncated zlib stream: " + _path);
            break;
        case Kind::ZipHead:
            return fail("ZIP archive without entries: " + _path);
        case Kind::ZipData:
            return fail("Bad compressed data in file " + _entryName + ": the archive ends inside it.");
        case Kind::ZipRest:
            // A deflated entry must have reached its stream's end, except one recorded with size 0
            // and CRC 0: with no packed bytes, no inflater was ever started for it.
            if (_deflated && _plainSize + _entryCrc > 0 && !_streamEnded)
                return fail("Bad compressed data in file " + _entryName + ": truncated stream.");
            if (_written != _plainSize)
                return fail("Size mismatch in file " + _entryName + ": " + std::to_string(_written) +
                            " bytes instead of " + std::to_string(_plainSize) + ".");
            if (_crc != _entryCrc) return fail("CRC-32 mismatch in file " + _entryName + ".");
            break;
        case Kind::Gather:
            if (!finishGathered()) return false;
            break;
        case Kind::Unknown:
            return fail("empty download: " + _path);
    }
    // The rest goes to the disk now, and the flusher makes it durable while other
    // downloads run: the barrier before the swap then has little left to wait for.
    ::sync_file_range(_fd, off64_t(_kicked), 0, SYNC_FILE_RANGE_WRITE);
    // The flusher gets a descriptor of its own, because this one is closed just below. If the
    // duplicate cannot be made, nothing is queued and flushed() stays false.
    int flushFd = ::fcntl(_fd, F_DUPFD_CLOEXEC, 0);
    if (flushFd >= 0) StagedFlusher::shared().add(flushFd, _flushed);
    int fd = _fd;
    // Cleared before the close, so that closeOutput cannot close the same number again after
    // another thread has been given it.
    _fd = -1;
    if (::close(fd) != 0) {
        _fd = -1;
        ::unlink(_path.c_str());
        return fail("cannot write " + _path + ": " + std::strerror(errno));
    }
    // With the descriptor already gone, this only frees the collected bytes.
    closeOutput(true);
    _staged = true;
    _done = true;
    return true;
}

// Marks the decoder done without an error message. After a successful finish it does nothing, so
// the staged file stays.
void DownloadDecoder::abandon() {
    if (_done) return;
    _done = true;
    closeOutput(false);
}
