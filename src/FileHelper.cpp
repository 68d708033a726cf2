#include "src/FileHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "kit/app/FileStream.h"
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Process.h"
#include "runtime/Trace.h"
#include "src/Date.h"
#include "src/PathConst.h"
#include "zip/FZip.h"
#include "zip/FZipEvent.h"
#include "zip/FZipWriter.h"

namespace {
const char* const kSource = "src/FileHelper";
void say(int line, const String& message) { trace(kSource, line, message); }

FileHelper::FaultHook& faultHook() {
    static FileHelper::FaultHook hook;
    return hook;
}

String withSlash(const String& path) { return (!path.empty() && path.back() == '/') ? path : path + "/"; }

String errorText(const std::exception& e) { return e.what(); }

// Every occurrence of `from` in text replaced by `to`.
String replaceAll(String text, const String& from, const String& to) {
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != String::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

void collectFiles(const String& path, Array& out) {
    String base = withSlash(path);
    std::vector<String> names = FileSystem::readDirectory(path);
    Ref<Array> listing = make<Array>();
    for (auto& n : names) listing->push(Dynamic(n));
    say(__LINE__, Dynamic(listing).toString());
    for (auto& n : names) {
        String child = base + n;
        if (FileSystem::isDirectory(child))
            collectFiles(child, out);
        else
            out.push(Dynamic(child));
    }
}

// ---- Writing files in pieces ----

constexpr size_t kChunk = size_t(1) << 20;
constexpr uint64_t kMaxDecoded = 0xFFFFFFFFull;  // the most a byte array can hold

// A hidden name beside path, unique in this process, for content on its way in.
String temporarySibling(const String& path) {
    static std::atomic<unsigned> counter{0};
    size_t slash = path.rfind('/');
    String folder = slash == String::npos ? String() : path.substr(0, slash + 1);
    String name = slash == String::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

String folderOf(const String& path) {
    size_t slash = path.rfind('/');
    return slash == String::npos ? String(".") : slash == 0 ? String("/") : path.substr(0, slash);
}

bool syncPath(const String& path, bool folder) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A file written piece by piece under a temporary sibling and renamed over its path at
// commit, so that the path holds the old content or the whole new one, never a part. A
// replaced file keeps its permission bits; a sibling that is not committed is removed.
class StagedFile {
public:
    explicit StagedFile(const String& path) : _path(path), _temp(temporarySibling(path)) {
        struct stat old {};
        bool replacing = ::stat(path.c_str(), &old) == 0;
        if (replacing && S_ISDIR(old.st_mode)) return;
        _fd = ::open(_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (_fd >= 0 && replacing && ::fchmod(_fd, old.st_mode & 07777) != 0) _ok = false;
        _created = _fd >= 0;
    }
    ~StagedFile() {
        if (_fd >= 0) ::close(_fd);
        if (_created && !_committed) ::unlink(_temp.c_str());
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void write(const uint8_t* data, size_t size) {
        while (_fd >= 0 && _ok && size > 0) {
            ssize_t w = ::write(_fd, data, std::min(size, kChunk));  // large writes stall in the page cache
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                _ok = false;
                break;
            }
            data += w;
            size -= size_t(w);
        }
    }
    // durable: the content reaches the disk before the rename, and the rename after it.
    bool commit(bool durable) {
        if (_fd < 0 || !_ok) return false;
        int fd = _fd;
        _fd = -1;
        bool ok = !durable || ::fsync(fd) == 0;
        if (::close(fd) != 0) ok = false;
        if (!ok || ::rename(_temp.c_str(), _path.c_str()) != 0) return false;
        _committed = true;
        if (durable) syncPath(folderOf(_path), true);
        return true;
    }

private:
    String _path, _temp;
    int _fd = -1;
    bool _ok = true, _created = false, _committed = false;
};

// createFile's steps before the write: the trace, and the folders of a new file.
bool prepareTarget(const String& path) {
    if (FileHelper::existsPath(path)) {
        say(__LINE__, "exists filePath is ::::: " + path);
        return true;
    }
    say(__LINE__, "non exists filePath is ::::: " + path);
    Ref<Array> parts = FileHelper::splitPath(path);
    if (parts->get(1).toString().empty()) return false;
    return FileHelper::createFold(parts->get(0).toString());
}

[[noreturn]] void decompressError() { IOError::raise("There was an error decompressing the data.", 2058); }

// Inflates a zlib stream or raw deflate data into out, one piece at a time: the data must
// be one whole stream giving at most limit bytes. Answers the byte count; crc, when
// given, receives the CRC-32 of the output.
uint64_t inflateInto(const uint8_t* in, size_t inSize, bool zlibWrapped, uint64_t limit, StagedFile& out,
                     uint32_t* crc) {
    z_stream z{};
    if (inflateInit2(&z, zlibWrapped ? 15 : -15) != Z_OK) throw std::bad_alloc();
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};
    std::vector<uint8_t> piece(kChunk);
    uLong sum = crc32_z(0, nullptr, 0);
    uint64_t produced = 0;
    size_t inLeft = inSize;
    z.next_in = const_cast<Bytef*>(in);
    for (;;) {
        uInt chunk = uInt(std::min<size_t>(inLeft, 1u << 30));
        z.avail_in = chunk;
        z.next_out = piece.data();
        z.avail_out = uInt(piece.size());
        int rc = inflate(&z, Z_NO_FLUSH);
        inLeft -= chunk - z.avail_in;
        size_t got = piece.size() - z.avail_out;
        produced += got;
        if (produced > limit)
            IOError::raise("Decompressed data exceeds the limit of " + std::to_string(limit) + " bytes.", 2058);
        if (crc) sum = crc32_z(sum, piece.data(), got);
        out.write(piece.data(), got);
        if (rc == Z_STREAM_END) break;
        if (rc == Z_BUF_ERROR && z.avail_out != 0) decompressError();  // input ran out: truncated
        if (rc != Z_OK && rc != Z_BUF_ERROR) decompressError();
    }
    if (inLeft != 0 || z.avail_in != 0) decompressError();  // bytes after the stream
    if (crc) *crc = uint32_t(sum);
    return produced;
}

// The first entry of a ZIP archive into out, checked against its recorded size and CRC-32
// as the reader checks the content it hands out.
void writeFirstEntry(const Ref<ByteArray>& bytes, StagedFile& out) {
    Ref<FZipFile> entry;
    {
        Ref<FZip> zip = make<FZip>();
        zip->loadBytes(bytes.get());
        entry = zip->getFileAt(0);
    }
    if (!entry) throwValue(Dynamic("ZIP archive without entries"));
    ByteArray& packed = *entry->_content;
    if (!entry->isCompressed || entry->_encrypted || !(FZipFile::HAS_INFLATE || FZipFile::HAS_UNCOMPRESS) ||
        packed.size() == 0) {
        Ref<ByteArray> content = entry->get_content();
        out.write(content->data(), content->size());
        return;
    }
    uint32_t crc = 0;
    uint64_t n = inflateInto(packed.data(), packed.size(), false, entry->_sizeUncompressed, out, &crc);
    if (n != entry->_sizeUncompressed)
        Error::raise("Size mismatch in file " + entry->_filename + ": " + std::to_string(n) + " bytes instead of " +
                     std::to_string(entry->_sizeUncompressed) + ".");
    if (crc != entry->_crc32) Error::raise("CRC-32 mismatch in file " + entry->_filename + ".");
}

}  // namespace

bool FileHelper::decodeDataToFile(const Ref<ByteArray>& bytes, const String& path) {
    if (!bytes || bytes->size() == 0) throwValue(Dynamic("empty data"));
    int first = bytes->data()[0];
    if (!prepareTarget(path) || !faultAllows("write", path)) return false;
    StagedFile out(path);
    if (first == 0x50)
        writeFirstEntry(bytes, out);
    else if (first == 0x78)
        inflateInto(bytes->data(), bytes->size(), true, kMaxDecoded, out, nullptr);
    else
        out.write(bytes->data(), bytes->size());
    return out.commit(true);
}

Ref<ByteArray> FileHelper::decodeData(const Ref<ByteArray>& bytes) {
    if (!bytes || bytes->size() == 0) throwValue(Dynamic("empty data"));
    bytes->set_position(0);
    int first = bytes->readByte();
    bytes->set_position(0);
    if (first == 0x50) {
        Ref<FZip> zip = make<FZip>();
        zip->loadBytes(bytes.get());
        Ref<FZipFile> entry = zip->getFileAt(0);
        if (!entry) throwValue(Dynamic("ZIP archive without entries"));
        Ref<ByteArray> content = entry->get_content();
        if (!content) content = make<ByteArray>();
        content->set_position(0);
        return content;
    }
    if (first == 0x78) {
        bytes->uncompress(ByteArray::ZLIB);
        bytes->set_position(0);
        return bytes;
    }
    return bytes;
}

const String FileHelper::SPLITE_PATH_STRING = "/";

// ---- Fault injection ----

void FileHelper::setFaultHook(FaultHook hook) { faultHook() = std::move(hook); }

bool FileHelper::faultAllows(const char* op, const String& path) {
    auto& hook = faultHook();
    return !hook || hook(op, path);
}

// ---- Paths ----

String FileHelper::absolutePath(const String& path) { return FileSystem::absolutePath(path); }

bool FileHelper::existsPath(const String& path) {
    String p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return FileSystem::exists(p);
}

int FileHelper::getFileSize(const String& path) {
    if (!existsPath(path)) return 0;
    int64_t n = FileSystem::fileSize(path);
    return n > INT32_MAX ? INT32_MAX : int(n);
}

Ref<Array> FileHelper::splitPath(const String& path, const String& separator) {
    if (FileSystem::isDirectory(path)) return Array::of({Dynamic(path), Dynamic("")});
    size_t at = separator.empty() ? String::npos : path.rfind(separator);
    if (at == String::npos) return Array::of({Dynamic("./"), Dynamic(path)});
    return Array::of({Dynamic(path.substr(0, at)), Dynamic(path.substr(at + separator.size()))});
}

// ---- Files ----

Ref<ByteArray> FileHelper::getBytes(const String& path) {
    try {
        if (!FileSystem::exists(path)) return nullptr;
        return make<ByteArray>(FileSystem::readBytes(path));
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool FileHelper::createFile(const String& path, const Dynamic& content, bool isBytes) {
    try {
        if (existsPath(path)) {
            say(__LINE__, "exists filePath is ::::: " + path);
        } else {
            say(__LINE__, "non exists filePath is ::::: " + path);
            Ref<Array> parts = splitPath(path);
            if (parts->get(1).toString().empty()) return false;
            if (!createFold(parts->get(0).toString())) return false;
        }
        if (!faultAllows("write", path)) return false;
        if (isBytes) {
            ByteArray* bytes = content.as<ByteArray>();
            if (!bytes) return false;
            FileSystem::writeBytes(path, bytes->data(), bytes->size());
        } else {
            FileSystem::writeText(path, content.toString());
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileHelper::deleteFile(const String& path) {
    try {
        if (!FileSystem::exists(path)) return true;
        if (!faultAllows("delete", path)) return false;
        FileSystem::deleteFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileHelper::renameFile(const String& from, const String& to, bool overwrite) {
    try {
        if (!FileSystem::exists(from)) return false;
        if (!faultAllows("rename", from)) return false;
        if (!overwrite) {
            FileSystem::rename(from, to);  // refuses an existing target
            return true;
        }
        // One atomic step: the target is never missing in between.
        return ::rename(from.c_str(), to.c_str()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileHelper::runExe(const String& path) {
    try {
        if (!existsPath(path)) return false;
        if (FileSystem::isDirectory(path) || ::access(path.c_str(), X_OK) != 0) {
            say(__LINE__, "runExe: " + path + " is not an executable of this system");
            return false;
        }
        // A bare name must not be looked up in PATH.
        String program = path.find('/') == String::npos ? "./" + path : path;
        return Process::start(program, {});
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Folders ----

bool FileHelper::createFold(const String& path) {
    try {
        if (existsPath(path)) return true;
        FileSystem::createDirectory(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileHelper::clearFold(const String& path, bool removeFolder) {
    try {
        if (!FileSystem::exists(path)) return true;
        String base = withSlash(path);
        for (auto& name : FileSystem::readDirectory(path)) {
            String child = base + name;
            if (FileSystem::isDirectory(child)) {
                deleteFold(child);
            } else if (!deleteFile(child)) {
                return false;
            }
        }
        if (removeFolder) deleteFold(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileHelper::deleteFold(const String& path) {
    if (!clearFold(path, false)) return false;
    try {
        FileSystem::deleteDirectory(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileHelper::renameFold(const String& from, const String& to, bool overwrite) {
    try {
        if (!FileSystem::exists(from)) return false;
        if (overwrite && FileSystem::exists(to)) deleteFold(to);
        if (!faultAllows("rename", from)) return false;
        FileSystem::rename(from, to);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Ref<Array> FileHelper::getFoldAllFilesPath(const String& path) {
    if (!FileSystem::exists(path)) {
        say(__LINE__, "getFoldAllFilesPath path no exist: " + path);
        return nullptr;
    }
    try {
        Ref<Array> out = make<Array>();
        collectFiles(path, *out);
        return out;
    } catch (const DynamicException& e) {
        say(__LINE__, "catch Error: " + e.value().toString());
        return nullptr;
    } catch (const std::exception& e) {
        say(__LINE__, "catch Error: " + errorText(e));
        return nullptr;
    }
}

// ---- Archives and encoded files ----

bool FileHelper::CopyFiles(const String& source, const String& destination, bool compress, bool clearSource) {
    try {
        if (!FileSystem::exists(source)) return true;
        if (!FileSystem::exists(destination)) FileSystem::createDirectory(destination);
        String sourceBase = withSlash(source);
        String destBase = replaceAll(sourceBase, source, destination);
        for (auto& name : FileSystem::readDirectory(source)) {
            String entry = sourceBase + name;
            say(__LINE__, entry);
            if (FileSystem::isDirectory(entry)) {
                CopyFiles(entry, replaceAll(entry, source, destination), compress, clearSource);
                continue;
            }
            String copy = destBase + name;
            FileSystem::writeBytes(copy, FileSystem::readBytes(entry));
            if (compress) {
                Ref<Array> parts = splitPath(name, ".");
                String archive = destBase + parts->get(0).toString() + "." + getZpkSufbyRealSuf(parts->get(1));
                if (compressFile(copy, archive)) deleteFile(copy);
            }
        }
        if (clearSource) clearFold(source);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileHelper::decodeFileByFoldPath(const String& source, const String& destination, bool clearSource) {
    if (!FileSystem::exists(source)) return false;
    try {
        if (!FileSystem::exists(destination)) FileSystem::createDirectory(destination);
        String sourceBase = withSlash(source);
        String destBase = replaceAll(sourceBase, source, destination);
        for (auto& name : FileSystem::readDirectory(source)) {
            String entry = sourceBase + name;
            Ref<Array> parts = splitPath(name, ".");
            String output = destBase + parts->get(0).toString() + "." + getRealSufbyZpkSuf(parts->get(1));
            if (FileSystem::isDirectory(entry))
                decodeFileByFoldPath(entry, output, clearSource);
            else
                decodeFile(entry, output);
        }
        if (clearSource) clearFold(source);
        return true;
    } catch (const DynamicException& e) {
        say(__LINE__, "catch Error: " + e.value().toString());
        return false;
    } catch (const std::exception& e) {
        say(__LINE__, "catch Error: " + errorText(e));
        return false;
    }
}

bool FileHelper::decodeFile(const String& source, const String& destination) {
    if (!existsPath(source)) {
        say(__LINE__, "decodeFile path no exist: " + source);
        return false;
    }
    try {
        Ref<ByteArray> bytes = make<ByteArray>(FileSystem::readBytes(source));
        Ref<ByteArray> plain = decodeData(bytes);
        return createFile(destination, Dynamic(plain), true);
    } catch (const DynamicException& e) {
        say(__LINE__, "catch Error: " + e.value().toString());
        return false;
    } catch (const std::exception& e) {
        say(__LINE__, "catch Error: " + errorText(e));
        return false;
    }
}

bool FileHelper::compressFile(const String& source, const String& archivePath) {
    if (!existsPath(source)) {
        say(__LINE__, "compressFile path no exist: " + source);
        return false;
    }
    try {
        Ref<ByteArray> bytes = make<ByteArray>(FileSystem::readBytes(source));
        Ref<FZip> zip = make<FZip>();
        zip->addFile(source, bytes.get());
        Ref<ByteArray> out = make<ByteArray>();
        zip->serialize(out.get());
        say(__LINE__, "output: " + out->toString());
        if (!faultAllows("write", archivePath)) return false;
        FileSystem::writeBytes(archivePath, out->data(), out->size());
        return true;
    } catch (const DynamicException& e) {
        say(__LINE__, "catch Error: " + e.value().toString());
        return false;
    } catch (const std::exception& e) {
        say(__LINE__, "catch Error: " + errorText(e));
        return false;
    }
}

// ---- Folder archives ----

namespace {

// Content waiting for deflate, inflate or its turn to be written, across all entries of
// one archive operation; an entry larger than this still goes through, alone.
constexpr size_t kBytesInFlight = size_t(64) << 20;

unsigned workerThreads(size_t jobs) {
    unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return unsigned(std::clamp<size_t>(jobs, 1, cores));
}

// Streams the files into a new archive at `to`, each read as it is queued while worker
// threads deflate the ones before it. False when a file cannot be read; other failures
// throw.
bool packFiles(const Array& files, const String& to, const FileHelper::Progress& progress) {
    Ref<FileStream> out = make<FileStream>();
    out->open(to, FileStream::WRITE);
    size_t n = files.items.size();
    FZipWriter writer(out.get(), workerThreads(n), 0, kBytesInFlight);
    Ref<Date> date = Date::now();  // one archive, one time: the local and central records agree
    for (size_t i = 0; i < n; ++i) {
        String path = files.items[i].toString();
        std::vector<uint8_t> bytes;
        try {
            bytes = FileSystem::readBytes(path);
        } catch (const std::exception&) {
            // A file that cannot be read would come back empty from the backup.
            say(__LINE__, "[Error] foldCompress can't read: " + path);
            return false;
        }
        writer.addFile(path, std::move(bytes), date);
        progress(double(int64_t(double(i + 1) * 48.0 / double(n))));
    }
    writer.finish();
    out->close();
    return true;
}

// createFile's steps for one restored file, without flushing each file to disk: the
// archive stays, and restoring it again repairs whatever a crash lost.
bool writeRestored(const String& path, ByteArray& content) {
    if (!prepareTarget(path) || !FileHelper::faultAllows("write", path)) return false;
    StagedFile out(path);
    out.write(content.data(), content.size());
    return out.commit(false);
}

// One path is the other, or a folder above it.
bool overlaps(const String& a, const String& b) {
    const String& shorter = a.size() <= b.size() ? a : b;
    const String& longer = a.size() <= b.size() ? b : a;
    return longer.compare(0, shorter.size(), shorter) == 0 &&
           (longer.size() == shorter.size() || longer[shorter.size()] == '/');
}

// Restored files are inflated, checked and written on worker threads while the reader
// goes on; the caller collects their results in entry order. Entries whose paths overlap
// never run at once, so a later entry wins as it would one after the other. Only the
// caller's thread adds and collects.
class EntryWriters {
public:
    struct Slot {
        Ref<FZipFile> file;  // null: nothing to write
        String name, key;
        size_t bytes = 0;
        bool done = false, ok = true;
    };
    using Report = std::function<void(bool ok)>;

    explicit EntryWriters(unsigned threads) : _maxInFlight(size_t(threads) * 4) {
        for (unsigned i = 0; i < threads; ++i) _threads.emplace_back([this] { work(); });
    }
    // Waits for the running jobs; queued ones are dropped.
    ~EntryWriters() {
        {
            std::lock_guard<std::mutex> g(_lock);
            _stopping = true;
        }
        _jobReady.notify_all();
        for (auto& t : _threads) t.join();
    }

    void add(std::unique_ptr<Slot> slot, const Report& report) {
        Slot* s = slot.get();
        if (s->file) {
            s->bytes = size_t(s->file->_sizeCompressed) + s->file->_sizeUncompressed;
            while (mustWait(*s)) collectHead(report);
        } else {
            s->done = true;
        }
        {
            std::lock_guard<std::mutex> g(_lock);
            _pending.push_back(std::move(slot));
            if (s->file) _jobs.push_back(s);
        }
        _bytes += s->bytes;
        if (s->file) _jobReady.notify_one();
        for (;;) {
            {
                std::lock_guard<std::mutex> g(_lock);
                if (_pending.empty() || !_pending.front()->done) return;
            }
            collectHead(report);
        }
    }

    void collectAll(const Report& report) {
        while (!_pending.empty()) collectHead(report);
    }

private:
    bool mustWait(const Slot& s) {
        if (_pending.empty()) return false;
        if (_pending.size() >= _maxInFlight || _bytes + s.bytes > kBytesInFlight) return true;
        for (auto& p : _pending)
            if (p->file && overlaps(p->key, s.key)) return true;
        return false;
    }

    void collectHead(const Report& report) {
        std::unique_ptr<Slot> head;
        {
            std::unique_lock<std::mutex> g(_lock);
            _slotDone.wait(g, [this] { return _pending.front()->done; });
            head = std::move(_pending.front());
            _pending.pop_front();
        }
        _bytes -= head->bytes;
        report(head->ok);
    }

    void work() {
        for (;;) {
            Slot* s;
            {
                std::unique_lock<std::mutex> g(_lock);
                _jobReady.wait(g, [this] { return _stopping || !_jobs.empty(); });
                if (_stopping) return;
                s = _jobs.front();
                _jobs.pop_front();
            }
            bool ok = write(*s);
            {
                std::lock_guard<std::mutex> g(_lock);
                s->ok = ok;
                s->done = true;
            }
            _slotDone.notify_all();
        }
    }

    static bool write(Slot& s) {
        bool ok = false;
        try {
            ok = writeRestored(s.name, *s.file->get_content());  // inflated and checked here
        } catch (const DynamicException& e) {
            say(__LINE__, "[Error] foldDecode: " + s.name + ": " + e.value().toString());
        } catch (const std::exception& e) {
            say(__LINE__, "[Error] foldDecode: " + s.name + ": " + errorText(e));
        }
        s.file->_content->clear();
        return ok;
    }

    std::vector<std::thread> _threads;
    std::mutex _lock;
    std::condition_variable _jobReady, _slotDone;
    std::deque<std::unique_ptr<Slot>> _pending;  // in entry order
    std::deque<Slot*> _jobs;
    size_t _maxInFlight;
    size_t _bytes = 0;  // only the caller's thread
    bool _stopping = false;
};

// The number of entries when the reader gets through the whole archive, -1 when the data
// ends early. Contents are dropped as they are read.
int countEntries(const String& archivePath) {
    Ref<FileStream> in = make<FileStream>();
    in->open(archivePath, FileStream::READ);
    Ref<FZip> zip = make<FZip>();
    zip->addEventListener(FZipEvent::FILE_LOADED, closure([](const DynArgs& a) {
        FZipEvent* event = a.empty() ? nullptr : a[0].as<FZipEvent>();
        if (event && event->file) event->file->_content->clear();
        return Dynamic();
    }));
    return zip->loadInput(in.get()) ? zip->getFileCount() : -1;
}

}  // namespace

bool FileHelper::foldCompress(const String& folder, const String& archivePath, const Progress& progress) {
    if (!existsPath(folder)) {
        say(__LINE__, "foldCompress path no exist: " + folder);
        return false;
    }
    String temp;
    try {
        if (!progress) return false;
        Ref<Array> files = getFoldAllFilesPath(folder);
        if (!files) return false;
        // Written under a temporary name, flushed and renamed: a killed backup never
        // leaves a truncated archive under the name that later runs trust.
        temp = temporarySibling(archivePath);
        bool ok = packFiles(*files, temp, progress);
        if (ok) {
            progress(49);
            ok = syncPath(temp, false) && faultAllows("write", archivePath) &&
                 ::rename(temp.c_str(), archivePath.c_str()) == 0;
        }
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        syncPath(folderOf(archivePath), true);
        progress(50);
        return true;
    } catch (const std::exception& e) {
        if (!temp.empty()) ::unlink(temp.c_str());
        say(__LINE__, "[Error] foldCompress: " + errorText(e));
        return false;
    }
}

bool FileHelper::foldDecode(const String& archivePath, const Progress& progress) {
    // A missing, unreadable or empty archive throws to the caller.
    int first;
    {
        Ref<FileStream> in = make<FileStream>();
        in->open(archivePath, FileStream::READ);
        if (in->get_bytesAvailable() == 0) throwValue(Dynamic("foldDecode: empty archive: " + archivePath));
        first = int(in->readUnsignedByte());
    }
    if (first == 0x78) {
        say(__LINE__, "[Attention] 0x78 not Support");
        return false;
    }
    if (first != 0x50) {
        say(__LINE__, "[Error] foldDecode: not a ZIP archive: " + archivePath);
        return false;
    }
    // The archive is read twice from the file, never held whole: once to know that it
    // reads to its end (a truncated archive restores nothing rather than a mix of
    // versions), then to write the files while it is read.
    int n = countEntries(archivePath);
    if (n < 0) {
        say(__LINE__, "[Error] foldDecode: incomplete archive: " + archivePath);
        return false;
    }
    bool result = true;
    int reported = 0;
    EntryWriters::Report report = [&](bool ok) {
        if (!ok) result = false;
        ++reported;
        if (progress) progress(double(reported) * 100.0 / double(n));
    };
    Ref<FileStream> in = make<FileStream>();
    in->open(archivePath, FileStream::READ);
    Ref<FZip> zip = make<FZip>();
    EntryWriters writers(workerThreads(size_t(n)));
    int index = 0;
    zip->addEventListener(FZipEvent::FILE_LOADED, closure([&](const DynArgs& a) {
        FZipEvent* event = a.empty() ? nullptr : a[0].as<FZipEvent>();
        if (!event || !event->file) return Dynamic();
        say(__LINE__, std::to_string(index++) + " is index : file count is: " + std::to_string(n));
        auto slot = std::make_unique<EntryWriters::Slot>();
        slot->name = event->file->get_filename();
        const String& name = slot->name;
        if (!name.empty() && name.back() == '/') {
            say(__LINE__, "foldName: " + name);
            event->file->_content->clear();
        } else if (!isSafeRelativePath(name)) {
            say(__LINE__, "[Error] foldDecode refused entry outside the folder: " + name);
            slot->ok = false;
            event->file->_content->clear();
        } else {
            say(__LINE__, "fileName: " + name);
            slot->key = normalizeRelative(name);
            slot->file = event->file;
        }
        writers.add(std::move(slot), report);
        return Dynamic();
    }));
    bool whole = zip->loadInput(in.get());
    writers.collectAll(report);
    if (!whole) {
        say(__LINE__, "[Error] foldDecode: the archive changed while it was read: " + archivePath);
        result = false;
    }
    return result;
}

// ---- Suffix pairs ----

String FileHelper::getZpkSufbyRealSuf(const Dynamic& suffix) {
    if (suffix.isString()) {
        const String& s = suffix.asString();
        if (s == PathConst::FILE_REAL_SUFFIX_EXE) return PathConst::FILE_ZIP_SUFFIX_EXE;
        if (s == PathConst::FILE_REAL_SUFFIX_ICO) return PathConst::FILE_ZIP_SUFFIX_ICO;
        if (s == PathConst::FILE_REAL_SUFFIX_JSON) return PathConst::FILE_ZIP_SUFFIX_JSON;
        if (s == PathConst::FILE_REAL_SUFFIX_NDLL) return PathConst::FILE_ZIP_SUFFIX_NDLL;
        if (s == PathConst::FILE_REAL_SUFFIX_XML) return PathConst::FILE_ZIP_SUFFIX_XML;
    }
    return "defaultSufZpk";
}

String FileHelper::getRealSufbyZpkSuf(const Dynamic& suffix) {
    if (suffix.isString()) {
        const String& s = suffix.asString();
        if (s == PathConst::FILE_ZIP_SUFFIX_EXE) return PathConst::FILE_REAL_SUFFIX_EXE;
        if (s == PathConst::FILE_ZIP_SUFFIX_ICO) return PathConst::FILE_REAL_SUFFIX_ICO;
        if (s == PathConst::FILE_ZIP_SUFFIX_JSON) return PathConst::FILE_REAL_SUFFIX_JSON;
        if (s == PathConst::FILE_ZIP_SUFFIX_NDLL) return PathConst::FILE_REAL_SUFFIX_NDLL;
        if (s == PathConst::FILE_ZIP_SUFFIX_XML) return PathConst::FILE_REAL_SUFFIX_XML;
    }
    return "";
}

// ---- Versions and text ----

bool FileHelper::readInt(const String& text, int32_t& out) {
    const char* s = text.c_str();
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return parseIntText(s, out);
    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
    int64_t v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*s)); ++s) {
        v = v * 10 + (*s - '0');
        if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;  // saturated; keep reading digits
    }
    if (negative) v = -v;
    out = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
    return true;
}

int FileHelper::compareVer(const String& a, const String& b) {
    auto split = [](const String& v) {
        std::vector<String> parts;
        size_t start = 0;
        for (;;) {
            size_t dot = v.find('.', start);
            parts.push_back(v.substr(start, dot == String::npos ? String::npos : dot - start));
            if (dot == String::npos) break;
            start = dot + 1;
        }
        return parts;
    };
    std::vector<String> pa = split(a), pb = split(b);
    say(__LINE__, std::to_string(pa.size()));
    say(__LINE__, std::to_string(pb.size()));
    size_t count = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < count; ++i) {
        int32_t va = 0, vb = 0;
        if (i < pa.size() && !readInt(pa[i], va)) va = 0;
        if (i < pb.size() && !readInt(pb[i], vb)) vb = 0;
        if (va < vb) return -1;
        if (va > vb) return 1;
    }
    return 0;
}

Ref<ByteArray> FileHelper::decode(const Dynamic& value) {
    if (value.isNull()) throwFault(Fault::NullObjectReference);
    String text = value.toString();
    for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throwValue(Dynamic(String("Could not decode base16 character: ") + c));
    };
    Ref<ByteArray> out = make<ByteArray>();
    auto& bytes = out->bytes();
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(uint8_t(nibble(text[i]) << 4 | nibble(text[i + 1])));
    return out;
}

// ---- Path checks ----

bool FileHelper::isSafeRelativePath(const String& path) {
    if (path.empty() || path.find('\0') != String::npos) return false;
    if (path[0] == '/' || path[0] == '\\') return false;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return false;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (path.compare(start, i - start, "..") == 0 && i - start == 2) return false;
            start = i + 1;
        }
    }
    return true;
}

String FileHelper::normalizeRelative(const String& path) {
    String out;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            String part = path.substr(start, i - start);
            if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + part;
            start = i + 1;
        }
    }
    return out;
}

// ---- Registration: statics in their declared order ----

namespace {
bool argBool(const DynArgs& a, size_t i, bool def) { return i < a.size() && !a[i].isNull() ? a[i].toBool() : def; }
String argText(const DynArgs& a, size_t i) {
    if (i >= a.size() || a[i].isNull()) throwFault(Fault::NullObjectReference);
    return a[i].toString();
}
String argPath(const DynArgs& a, size_t i) { return i < a.size() && !a[i].isNull() ? a[i].toString() : String(); }
FileHelper::Progress argProgress(const DynArgs& a, size_t i) {
    if (i >= a.size() || !a[i].isFunction()) return {};
    Dynamic fn = a[i];
    return [fn](double v) { fn.call({Dynamic(v)}); };
}
Dynamic arrayOrNull(const Ref<Array>& a) { return a ? Dynamic(a) : Dynamic(); }
}  // namespace

RT_REGISTER_CLASS(FileHelper, "FileHelper", Object) {
    b.noFactory();
    b.staticConst("SPLITE_PATH_STRING", &FileHelper::SPLITE_PATH_STRING);
    b.staticMethodRaw("absolutePath", [](const DynArgs& a) { return Dynamic(FileHelper::absolutePath(argText(a, 0))); });
    b.staticMethodRaw("existsPath", [](const DynArgs& a) { return Dynamic(FileHelper::existsPath(argPath(a, 0))); });
    b.staticMethodRaw("getFileSize", [](const DynArgs& a) { return Dynamic(FileHelper::getFileSize(argText(a, 0))); });
    b.staticMethodRaw("createFile", [](const DynArgs& a) {
        return Dynamic(FileHelper::createFile(argPath(a, 0), a.size() > 1 ? a[1] : Dynamic(), argBool(a, 2, true)));
    });
    b.staticMethodRaw("splitPath", [](const DynArgs& a) {
        String sep = a.size() > 1 && !a[1].isNull() ? a[1].toString() : String("/");
        return Dynamic(FileHelper::splitPath(argText(a, 0), sep));
    });
    b.staticMethodRaw("deleteFile", [](const DynArgs& a) { return Dynamic(FileHelper::deleteFile(argPath(a, 0))); });
    b.staticMethodRaw("renameFile", [](const DynArgs& a) {
        return Dynamic(FileHelper::renameFile(argPath(a, 0), argPath(a, 1), argBool(a, 2, true)));
    });
    b.staticMethodRaw("createFold", [](const DynArgs& a) { return Dynamic(FileHelper::createFold(argPath(a, 0))); });
    b.staticMethodRaw("clearFold", [](const DynArgs& a) {
        return Dynamic(FileHelper::clearFold(argPath(a, 0), argBool(a, 1, false)));
    });
    b.staticMethodRaw("CopyFiles", [](const DynArgs& a) {
        return Dynamic(FileHelper::CopyFiles(argPath(a, 0), argPath(a, 1), argBool(a, 2, false), argBool(a, 3, false)));
    });
    b.staticMethodRaw("getZpkSufbyRealSuf", [](const DynArgs& a) {
        return Dynamic(FileHelper::getZpkSufbyRealSuf(a.empty() ? Dynamic() : a[0]));
    });
    b.staticMethodRaw("getRealSufbyZpkSuf", [](const DynArgs& a) {
        return Dynamic(FileHelper::getRealSufbyZpkSuf(a.empty() ? Dynamic() : a[0]));
    });
    b.staticMethodRaw("deleteFold", [](const DynArgs& a) { return Dynamic(FileHelper::deleteFold(argPath(a, 0))); });
    b.staticMethodRaw("renameFold", [](const DynArgs& a) {
        return Dynamic(FileHelper::renameFold(argPath(a, 0), argPath(a, 1), argBool(a, 2, true)));
    });
    b.staticMethodRaw("runExe", [](const DynArgs& a) { return Dynamic(FileHelper::runExe(argPath(a, 0))); });
    b.staticMethodRaw("getBytes", [](const DynArgs& a) {
        Ref<ByteArray> r = FileHelper::getBytes(argPath(a, 0));
        return r ? Dynamic(r) : Dynamic();
    });
    b.staticMethodRaw("decodeFileByFoldPath", [](const DynArgs& a) {
        return Dynamic(FileHelper::decodeFileByFoldPath(argPath(a, 0), argPath(a, 1), argBool(a, 2, false)));
    });
    b.staticMethodRaw("decodeFile", [](const DynArgs& a) {
        return Dynamic(FileHelper::decodeFile(argPath(a, 0), argPath(a, 1)));
    });
    b.staticMethodRaw("compressFile", [](const DynArgs& a) {
        return Dynamic(FileHelper::compressFile(argPath(a, 0), argPath(a, 1)));
    });
    b.staticMethodRaw("foldCompress", [](const DynArgs& a) {
        return Dynamic(FileHelper::foldCompress(argPath(a, 0), argPath(a, 1), argProgress(a, 2)));
    });
    b.staticMethodRaw("getFoldAllFilesPath", [](const DynArgs& a) {
        return arrayOrNull(FileHelper::getFoldAllFilesPath(argPath(a, 0)));
    });
    b.staticMethodRaw("foldDecode", [](const DynArgs& a) {
        return Dynamic(FileHelper::foldDecode(argPath(a, 0), argProgress(a, 1)));
    });
    b.staticMethodRaw("compareVer", [](const DynArgs& a) {
        return Dynamic(FileHelper::compareVer(argText(a, 0), argText(a, 1)));
    });
    b.staticMethodRaw("verEncode", [](const DynArgs&) { FileHelper::verEncode(); return Dynamic(); });
    b.staticMethodRaw("decode", [](const DynArgs& a) { return Dynamic(FileHelper::decode(a.empty() ? Dynamic() : a[0])); });
    b.staticMethodRaw("getAbsolutePath", [](const DynArgs& a) {
        return Dynamic(FileHelper::getAbsolutePath(argText(a, 0)));
    });
}
