#include "src/FolderArchive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "kit/app/FileStream.h"
#include "kit/display/Error.h"
#include "runtime/Deflate.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"
#include "runtime/Date.h"
#include "src/ClientFolder.h"
#include "src/StagedFile.h"
#include "src/SwapJournal.h"
#include "zip/FZip.h"
#include "zip/FZipEvent.h"
#include "zip/FZipWriter.h"

namespace {
const char* const kFolderArchiveSource = "src/FolderArchive";
void sayFolderArchive(int line, const String& message) { trace(kFolderArchiveSource, line, message); }


// Content waiting for deflate, inflate or its turn to be written, across all entries of
// one archive operation; an entry larger than this still goes through, alone.
constexpr size_t kBytesInFlight = size_t(64) << 20;

// Files larger than this go into the archive in blocks of kBlock, deflated on all cores.
constexpr uint64_t kBlockWise = uint64_t(4) << 20;
constexpr size_t kBlock = size_t(1) << 20;

// Restore: entries with more data than this are not held by the reader but read from the
// archive by their writer, kInPiece at a time, inflating kOutPiece at a time.
constexpr uint32_t kKeptData = uint32_t(4) << 20;
constexpr size_t kInPiece = size_t(1) << 20;
constexpr size_t kOutPiece = size_t(256) << 10;

unsigned workerThreads(size_t jobs) {
    unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return unsigned(std::clamp<size_t>(jobs, 1, cores));
}

// A large file read a block at a time into a block-wise entry; false when it cannot be
// read whole.
bool addInBlocks(FZipWriter& writer, const String& path, int fd, uint64_t size, const Ref<Date>& date) {
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    writer.beginEntry(path, date);
    uint64_t left = size;
    do {
        std::vector<uint8_t> block(size_t(std::min<uint64_t>(left, kBlock)));
        size_t got = 0;
        while (got < block.size()) {
            ssize_t r = ::read(fd, block.data() + got, block.size() - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;  // unreadable, or shorter than it was
            got += size_t(r);
        }
        left -= block.size();
        writer.addBlock(std::move(block), left == 0);
    } while (left > 0);
    return true;
}

// An open file's content to its end; size is what it held when it was listed.
bool readWhole(int fd, size_t size, std::vector<uint8_t>& bytes) {
    bytes.resize(size);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() + 4096);
        ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;
        got += size_t(r);
    }
    bytes.resize(got);
    return true;
}

// Every file below an open folder, as getFoldAllFilesPath lists them (depth first, each
// folder's names in order, each path beginning with the folder's text), but without
// following a link: a link is left out, so that the backup holds the client's own files
// only and restoring it writes nothing where a link led. False when a folder cannot be
// listed.
bool listFiles(int folder, const String& shown, std::vector<String>& out) {
    std::vector<ClientFolder::Entry> entries;
    if (!ClientFolder::entriesOf(folder, entries)) return false;
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (auto& [name, type] : entries) {
        if (type == DT_LNK) {
            sayFolderArchive(__LINE__, "[Attention] foldCompress leaves out the link: " + shown + name);
        } else if (type == DT_DIR) {
            int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            bool ok = sub >= 0 && listFiles(sub, shown + name + "/", out);
            if (sub >= 0) ::close(sub);
            if (!ok) return false;
        } else {
            out.push_back(shown + name);
        }
    }
    return true;
}

// Streams the files into a new archive at `to`, each read as it is queued while worker
// threads deflate the ones before it. False when a file cannot be read; other failures
// throw.
bool packFiles(const std::vector<String>& files, const String& to, const FileHelper::Progress& progress) {
    Ref<FileStream> out = make<FileStream>();
    out->open(to, FileStream::WRITE);
    size_t n = files.size();
    FZipWriter writer(out.get(), workerThreads(std::max<size_t>(n, 8)), 0, kBytesInFlight);
    writer.setPatch([out](uint64_t offset, const uint8_t* data, size_t size) { out->writeAt(offset, data, size); });
    Ref<Date> date = Date::now();  // one archive, one time: the local and central records agree
    for (size_t i = 0; i < n; ++i) {
        // Each entry is a write of the archive, as fault injection sees it.
        if (!FileHelper::faultAllows("write", to)) return false;
        const String& path = files[i];
        // The listing took no link; nor does the file's own name now (nor a FIFO's wait).
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (ok && uint64_t(st.st_size) > kBlockWise) {
            ok = addInBlocks(writer, path, fd, uint64_t(st.st_size), date);
        } else if (ok) {
            std::vector<uint8_t> bytes;
            ok = readWhole(fd, size_t(st.st_size), bytes);
            if (ok) writer.addFile(path, std::move(bytes), date);
        }
        if (fd >= 0) ::close(fd);
        if (!ok) {
            // A file that cannot be read would come back empty from the backup.
            sayFolderArchive(__LINE__, "[Error] foldCompress can't read: " + path);
            return false;
        }
        progress(double(int64_t(double(i + 1) * 48.0 / double(n))));
    }
    writer.finish();
    out->close();
    return true;
}

// One restored file, written in place: a restore flushes nothing and runs again from its
// archive, so it needs no temporary and rename (on ext4 a rename over a file forces the new
// data out and frees the old inode). Whatever stands in the file's place and is not a plain
// file of its own (a link, a FIFO, a device, a file with other names that may lie outside
// the client folder) is removed first and never written through; a plain file is
// overwritten and cut to its new length, keeping its permission bits. A file that fails
// midway is removed rather than left half written.
class RestoredFile {
public:
    RestoredFile(const ClientFolder::Folder& dir, const String& name) : _dir(dir), _name(name) { open(); }
    ~RestoredFile() {
        if (_fd >= 0) ::close(_fd);
        if (_fd >= 0 && !_done) ::unlinkat(_dir->fd(), _name.c_str(), 0);
    }
    RestoredFile(const RestoredFile&) = delete;
    RestoredFile& operator=(const RestoredFile&) = delete;

    void write(const uint8_t* data, size_t size) {
        if (_fd < 0 || !_ok) return;
        _ok = StagedFile::writeFully(_fd, data, size);
        if (_ok) _written += size;
    }

    bool commit() {
        if (_fd < 0 || !_ok) return false;
        // Cut only what the old content had past the new one: a cut to nothing makes ext4
        // write the file out at close.
        if (_oldSize > _written && ::ftruncate(_fd, off_t(_written)) != 0) return false;
        int fd = _fd;
        _fd = -1;
        if (::close(fd) != 0) {
            ::unlinkat(_dir->fd(), _name.c_str(), 0);
            return false;
        }
        _done = true;
        return true;
    }

private:
    static bool ownPlainFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 1; }

    void open() {
        int dir = _dir->fd();
        const char* name = _name.c_str();
        struct stat old {};
        bool present = ::fstatat(dir, name, &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (present && S_ISDIR(old.st_mode)) return;  // a folder is not replaced by a file
        if (present && !ownPlainFile(old) && ::unlinkat(dir, name, 0) != 0 && errno != ENOENT) return;
        // Not following a link, not waiting for a FIFO's reader: should one come in meanwhile
        // it is removed below like the others.
        int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && ownPlainFile(st)) {
            _fd = fd;
            _oldSize = uint64_t(st.st_size);
            return;
        }
        if (fd >= 0) ::close(fd);
        // A read-only file is replaced by one with its bits; anything else is removed.
        bool readOnly = fd < 0 && errno == EACCES && present && ownPlainFile(old);
        if (fd < 0 && !readOnly && errno != ELOOP && errno != ENXIO) return;
        if (::unlinkat(dir, name, 0) != 0 && errno != ENOENT) return;
        fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, readOnly ? 0600 : 0666);
        if (fd < 0) return;
        _fd = fd;
        if (readOnly && ::fchmod(fd, old.st_mode & 07777) != 0) _ok = false;
    }

    ClientFolder::Folder _dir;  // kept open while the file is written
    String _name;
    int _fd = -1;
    uint64_t _oldSize = 0, _written = 0;
    bool _ok = true, _done = false;
};

bool writeRestored(const ClientFolder::Folder& dir, const String& base, const String& path, ByteArray& content) {
    if (!FileHelper::faultAllows("write", path)) return false;
    RestoredFile out(dir, base);
    out.write(content.data(), content.size());
    return out.commit();
}

// A deflated entry inflated straight into its file a piece at a time, checked against its
// recorded size and CRC-32 as the reader checks what it hands out: the plain content is
// never whole in memory.
bool writeInflated(const ClientFolder::Folder& dir, const String& base, const String& path, FZipFile& file) {
    ByteArray& packed = file.rawContent();
    if (!file.isCompressed || file.get_encrypted() || packed.size() == 0 ||
        !(FZipFile::HAS_INFLATE || FZipFile::HAS_UNCOMPRESS))
        return writeRestored(dir, base, path, *file.get_content());
    if (!FileHelper::faultAllows("write", path)) return false;
    RestoredFile out(dir, base);
    Deflate::Inflater z(packed.data(), packed.size(), Deflate::Format::Raw);
    std::vector<uint8_t> piece(kOutPiece);
    uint32_t crc = 0;
    uint64_t produced = 0;
    for (;;) {
        size_t got = 0;
        Deflate::Status st = z.next(piece.data(), piece.size(), got);
        produced += got;
        if (produced > file.get_sizeUncompressed()) break;  // reported below
        crc = Deflate::crc32(crc, piece.data(), got);
        out.write(piece.data(), got);
        if (st == Deflate::Status::End) break;
        if (st != Deflate::Status::Ok) Error::raise("Bad compressed data in file " + file.get_filename() + ".");
    }
    if (z.inputLeft() != 0) Error::raise("Bad compressed data in file " + file.get_filename() + ": data after the stream.");
    if (produced != file.get_sizeUncompressed())
        Error::raise("Size mismatch in file " + file.get_filename() + ": " + std::to_string(produced) + " bytes instead of " +
                     std::to_string(file.get_sizeUncompressed()) + ".");
    if (crc != file.get_crc32()) Error::raise("CRC-32 mismatch in file " + file.get_filename() + ".");
    packed.clear();
    return out.commit();
}

// An entry whose data the reader passed over (FZipFile::get_contentSkipped) read from the
// archive at offset a piece at a time, inflated or copied into its file, and checked as
// the reader checks what it hands out: neither its data nor its content is ever whole in
// memory.
bool writeFromArchive(const ClientFolder::Folder& dir, const String& base, const String& path, FZipFile& file,
                      const String& archive, uint64_t offset) {
    if (!FileHelper::faultAllows("write", path)) return false;
    const String name = file.get_filename();
    int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Error::raise("Cannot read the archive " + archive + ": " + std::strerror(errno));
    std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
    ::posix_fadvise(fd, off_t(offset), off_t(file.get_sizeCompressed()), POSIX_FADV_SEQUENTIAL);
    RestoredFile out(dir, base);
    std::vector<uint8_t> in(kInPiece), piece(kOutPiece);
    std::unique_ptr<Deflate::Inflater> z;
    if (file.isCompressed) z = std::make_unique<Deflate::Inflater>(nullptr, 0, Deflate::Format::Raw);
    uint64_t left = file.get_sizeCompressed(), produced = 0;
    uint32_t crc = 0;
    bool ended = false;
    auto take = [&](const uint8_t* data, size_t size) {
        produced += size;
        if (produced > file.get_sizeUncompressed())
            Error::raise("Size mismatch in file " + name + ": more than " + std::to_string(file.get_sizeUncompressed()) +
                         " bytes.");
        crc = Deflate::crc32(crc, data, size);
        out.write(data, size);
    };
    while (left > 0) {
        size_t want = size_t(std::min<uint64_t>(left, in.size())), got = 0;
        while (got < want) {
            ssize_t r = ::pread(fd, in.data() + got, want - got, off_t(offset + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) Error::raise("The archive " + archive + " changed while file " + name + " was read.");
            got += size_t(r);
        }
        offset += want;
        left -= want;
        if (!z) {
            take(in.data(), want);
            continue;
        }
        if (ended) Error::raise("Bad compressed data in file " + name + ": data after the stream.");
        z->feed(in.data(), want);
        for (;;) {
            size_t made = 0;
            Deflate::Status st = z->next(piece.data(), piece.size(), made);
            take(piece.data(), made);
            if (st == Deflate::Status::End) {
                ended = true;
                if (z->inputLeft() != 0) Error::raise("Bad compressed data in file " + name + ": data after the stream.");
                break;
            }
            if (st == Deflate::Status::Truncated) break;  // this piece is used up
            if (st != Deflate::Status::Ok) Error::raise("Bad compressed data in file " + name + ".");
        }
    }
    if (z && !ended) Error::raise("Bad compressed data in file " + name + ": truncated stream.");
    if (produced != file.get_sizeUncompressed())
        Error::raise("Size mismatch in file " + name + ": " + std::to_string(produced) + " bytes instead of " +
                     std::to_string(file.get_sizeUncompressed()) + ".");
    if (crc != file.get_crc32()) Error::raise("CRC-32 mismatch in file " + name + ".");
    return out.commit();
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
        ClientFolder* client = nullptr;  // where it is written: folder, then base name
        String folder, base;
        String archive;       // where a skipped entry's data lies,
        uint64_t offset = 0;  // and from where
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
            if (s->file->get_contentSkipped())
                s->bytes = kInPiece + kOutPiece;
            else
                s->bytes = size_t(s->file->get_sizeCompressed()) +
                           (s->file->isCompressed ? kOutPiece : size_t(s->file->get_sizeUncompressed()));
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
                // Preferably a file in a folder no other writer is in: writers that create
                // files in one folder queue on its lock.
                auto pick = std::find_if(_jobs.begin(), _jobs.end(), [this](const Slot* j) {
                    return std::find(_busyFolders.begin(), _busyFolders.end(), j->folder) == _busyFolders.end();
                });
                if (pick == _jobs.end()) pick = _jobs.begin();
                s = *pick;
                _jobs.erase(pick);
                _busyFolders.push_back(s->folder);
            }
            bool ok = write(*s);
            {
                std::lock_guard<std::mutex> g(_lock);
                _busyFolders.erase(std::find(_busyFolders.begin(), _busyFolders.end(), s->folder));
                s->ok = ok;
                s->done = true;
            }
            _slotDone.notify_all();
        }
    }

    static bool write(Slot& s) {
        bool ok = false;
        try {
            // Its folder is made beneath the client folder, never through a link that leads
            // out of it: such an entry is refused like one named with "..".
            ClientFolder::Folder dir = s.client->folder(s.folder, true);
            if (!dir) {
                sayFolderArchive(__LINE__, ClientFolder::leavesFolder(errno)
                                  ? "[Error] foldDecode refused entry outside the folder: " + s.name
                                  : "[Error] foldDecode: " + s.name + ": " + std::strerror(errno));
                s.file->clearRawContent();
                return false;
            }
            // Inflated and checked here.
            ok = s.file->get_contentSkipped() ? writeFromArchive(dir, s.base, s.name, *s.file, s.archive, s.offset)
                                              : writeInflated(dir, s.base, s.name, *s.file);
        } catch (const DynamicException& e) {
            sayFolderArchive(__LINE__, "[Error] foldDecode: " + s.name + ": " + e.value().toString());
        } catch (const std::exception& e) {
            sayFolderArchive(__LINE__, "[Error] foldDecode: " + s.name + ": " + String(e.what()));
        }
        s.file->clearRawContent();
        return ok;
    }

    std::vector<std::thread> _threads;
    std::mutex _lock;
    std::condition_variable _jobReady, _slotDone;
    std::deque<std::unique_ptr<Slot>> _pending;  // in entry order
    std::deque<Slot*> _jobs;
    std::vector<String> _busyFolders;  // of the files being written, one per writer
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
    zip->set_skipContentOver(kKeptData);
    zip->addEventListener(FZipEvent::FILE_LOADED, closure([](const DynArgs& a) {
        FZipEvent* event = a.empty() ? nullptr : a[0].as<FZipEvent>();
        if (event && event->file) event->file->clearRawContent();
        return Dynamic();
    }));
    return zip->loadInput(in.get()) ? zip->getFileCount() : -1;
}

}  // namespace

bool FolderArchive::pack(const String& folder, const String& archivePath, const FileHelper::Progress& progress) {
    if (!FileHelper::existsPath(folder)) {
        sayFolderArchive(__LINE__, "foldCompress path no exist: " + folder);
        return false;
    }
    String temp;
    try {
        if (!progress) return false;
        std::vector<String> files;
        int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool listed = top >= 0 && listFiles(top, (!folder.empty() && folder.back() == '/') ? folder : folder + "/", files);
        if (top >= 0) ::close(top);
        if (!listed) {
            sayFolderArchive(__LINE__, "[Error] foldCompress can't list: " + folder);
            return false;
        }
        // Written under a temporary name, flushed and renamed: a killed backup never
        // leaves a truncated archive under the name that later runs trust.
        temp = StagedFile::temporarySibling(archivePath);
        bool ok = packFiles(files, temp, progress);
        if (ok) {
            progress(49);
            ok = StagedFile::sync(temp, false) && FileHelper::faultAllows("write", archivePath) &&
                 ::rename(temp.c_str(), archivePath.c_str()) == 0;
        }
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        StagedFile::sync(StagedFile::folderOf(archivePath), true);
        progress(50);
        return true;
    } catch (const std::exception& e) {
        if (!temp.empty()) ::unlink(temp.c_str());
        sayFolderArchive(__LINE__, "[Error] foldCompress: " + String(e.what()));
        return false;
    }
}

bool FolderArchive::unpack(const String& archivePath, const FileHelper::Progress& progress) {
    // A missing, unreadable or empty archive throws to the caller.
    int first;
    {
        Ref<FileStream> in = make<FileStream>();
        in->open(archivePath, FileStream::READ);
        if (in->get_bytesAvailable() == 0) throwValue(Dynamic("foldDecode: empty archive: " + archivePath));
        first = int(in->readUnsignedByte());
    }
    if (first == 0x78) {
        sayFolderArchive(__LINE__, "[Attention] 0x78 not Support");
        return false;
    }
    if (first != 0x50) {
        sayFolderArchive(__LINE__, "[Error] foldDecode: not a ZIP archive: " + archivePath);
        return false;
    }
    // The archive is read twice from the file, never held whole: once to know that it
    // reads to its end (a truncated archive restores nothing rather than a mix of
    // versions), then to write the files while it is read.
    int n = countEntries(archivePath);
    if (n < 0) {
        sayFolderArchive(__LINE__, "[Error] foldDecode: incomplete archive: " + archivePath);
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
    zip->set_skipContentOver(kKeptData);
    std::unique_ptr<ClientFolder> client;  // opened, or made, for the first file written
    EntryWriters writers(workerThreads(size_t(n)));
    int index = 0;
    zip->addEventListener(FZipEvent::FILE_LOADED, closure([&](const DynArgs& a) {
        FZipEvent* event = a.empty() ? nullptr : a[0].as<FZipEvent>();
        if (!event || !event->file) return Dynamic();
        sayFolderArchive(__LINE__, std::to_string(index++) + " is index : file count is: " + std::to_string(n));
        auto slot = std::make_unique<EntryWriters::Slot>();
        slot->name = event->file->get_filename();
        const String& name = slot->name;
        if (!name.empty() && name.back() == '/') {
            sayFolderArchive(__LINE__, "foldName: " + name);
            event->file->clearRawContent();
        } else if (!SwapJournal::isSafeTarget(name) || !ClientFolder::split(name, slot->folder, slot->base)) {
            // Beside the client folder lie the journal and the updater itself.
            sayFolderArchive(__LINE__, "[Error] foldDecode refused entry outside the folder: " + name);
            slot->ok = false;
            event->file->clearRawContent();
        } else {
            sayFolderArchive(__LINE__, "fileName: " + name);
            if (!client) client = std::make_unique<ClientFolder>(true);
            slot->client = client.get();
            slot->key = FileHelper::normalizeRelative(name);
            slot->file = event->file;
            if (event->file->get_contentSkipped()) {
                // The reader stands right after the entry's data.
                slot->archive = archivePath;
                slot->offset = uint64_t(in->get_position()) - event->file->get_sizeCompressed();
            }
        }
        writers.add(std::move(slot), report);
        return Dynamic();
    }));
    bool whole = zip->loadInput(in.get());
    writers.collectAll(report);
    if (!whole) {
        sayFolderArchive(__LINE__, "[Error] foldDecode: the archive changed while it was read: " + archivePath);
        result = false;
    }
    return result;
}
