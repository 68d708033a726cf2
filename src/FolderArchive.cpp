#include "src/FolderArchive.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "kit/app/FileStream.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"
#include "runtime/Date.h"
#include "src/StagedFile.h"
#include "zip/FZip.h"
#include "zip/FZipEvent.h"
#include "zip/FZipWriter.h"

namespace {
const char* const kSource = "src/FolderArchive";
void say(int line, const String& message) { trace(kSource, line, message); }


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
    if (!FileHelper::prepareTarget(path) || !FileHelper::faultAllows("write", path)) return false;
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
            say(__LINE__, "[Error] foldDecode: " + s.name + ": " + String(e.what()));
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

bool FolderArchive::pack(const String& folder, const String& archivePath, const FileHelper::Progress& progress) {
    if (!FileHelper::existsPath(folder)) {
        say(__LINE__, "foldCompress path no exist: " + folder);
        return false;
    }
    String temp;
    try {
        if (!progress) return false;
        Ref<Array> files = FileHelper::getFoldAllFilesPath(folder);
        if (!files) return false;
        // Written under a temporary name, flushed and renamed: a killed backup never
        // leaves a truncated archive under the name that later runs trust.
        temp = StagedFile::temporarySibling(archivePath);
        bool ok = packFiles(*files, temp, progress);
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
        say(__LINE__, "[Error] foldCompress: " + String(e.what()));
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
        } else if (!FileHelper::isSafeRelativePath(name)) {
            say(__LINE__, "[Error] foldDecode refused entry outside the folder: " + name);
            slot->ok = false;
            event->file->_content->clear();
        } else {
            say(__LINE__, "fileName: " + name);
            slot->key = FileHelper::normalizeRelative(name);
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
