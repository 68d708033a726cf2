/*
 * Carries new content from construction to rename: the constructors open the temporary sibling,
 * write appends to it, and commit closes it and moves it over the target. The object resolves its
 * names against _dir, the working directory or an opened folder, so both constructors share the
 * same code. A failed mode change or write is remembered in _ok and surfaces as a false commit,
 * and the destructor then removes the sibling. The static helpers name and recognise siblings and
 * flush files and folders.
 */
#include "src/StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include "src/FileHelper.h"

StagedFile::StagedFile(const String& path) : _path(path), _name(path), _temp(temporarySibling(path)) { open(); }

StagedFile::StagedFile(const ClientFolder::Folder& folder, const String& name, const String& path)
    : _path(path), _folder(folder), _dir(folder->fd()), _name(name), _temp(temporarySibling(name)) {
    open();
}

void StagedFile::open() {
    // The entry itself, not what a link there names: a link is replaced like any file, and
    // the new file keeps no permission bits of a link or its target.
    struct stat old {};
    bool replacing = ::fstatat(_dir, _name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // With _fd left at -1, write does nothing and commit returns false.
    if (replacing && S_ISDIR(old.st_mode)) return;
    _fd = ::openat(_dir, _temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // The umask cuts the mode given to openat but not that of fchmod, which can therefore restore
    // the old bits.
    if (_fd >= 0 && replacing && S_ISREG(old.st_mode) && ::fchmod(_fd, old.st_mode & 07777) != 0) _ok = false;
    _created = _fd >= 0;
}

StagedFile::~StagedFile() {
    if (_fd >= 0) ::close(_fd);
    if (_created && !_committed) ::unlinkat(_dir, _temp.c_str(), 0);
}

bool StagedFile::writeFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t w = ::write(fd, data, std::min(size, kPiece));
        if (w < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (w <= 0) return false;
        data += w;
        size -= size_t(w);
    }
    return true;
}

void StagedFile::write(const uint8_t* data, size_t size) {
    if (_fd >= 0 && _ok) _ok = writeFully(_fd, data, size);
}

bool StagedFile::commit(bool durable) {
    if (_fd < 0 || !_ok) return false;
    int fd = _fd;
    // Given up before closing, so the destructor cannot close the same number again and a second
    // commit returns false.
    _fd = -1;
    bool ok = !durable || ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok || !FileHelper::faultAllows("rename", _path) ||
        ::renameat(_dir, _temp.c_str(), _dir, _name.c_str()) != 0)
        return false;
    _committed = true;
    if (durable) {
        if (_folder) {
            int folderFd = ::openat(_dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folderFd >= 0) {
                ::fsync(folderFd);
                ::close(folderFd);
            }
        } else {
            sync(folderOf(_path), true);
        }
    }
    return true;
}

String StagedFile::temporarySibling(const String& path) {
    static std::atomic<unsigned> counter{0};
    size_t slash = path.rfind('/');
    String folder = slash == String::npos ? String() : path.substr(0, slash + 1);
    String name = slash == String::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// For ".b.txt.tmp-812-3" the counter's digits start at 15 and the process id's at 11; the tag
// fills 6 to 10, and the five characters from 1 on give "b.txt". A process id starting below 7
// would leave no room for the dot and a name, and is refused.
bool StagedFile::isTemporarySibling(const String& entryName, String* of) {
    // From the end: "-" counter, "-" process id, ".tmp", then the name after the dot.
    auto digitsBefore = [&](size_t end) -> size_t {
        size_t i = end;
        while (i > 0 && entryName[i - 1] >= '0' && entryName[i - 1] <= '9') --i;
        return i < end ? i : String::npos;
    };
    if (entryName.size() < 9 || entryName[0] != '.') return false;
    size_t counter = digitsBefore(entryName.size());
    if (counter == String::npos || counter == 0 || entryName[counter - 1] != '-') return false;
    size_t pid = digitsBefore(counter - 1);
    static const String kTag = ".tmp-";
    if (pid == String::npos || pid < kTag.size() + 2 || entryName.compare(pid - kTag.size(), kTag.size(), kTag) != 0)
        return false;
    if (of) *of = entryName.substr(1, pid - kTag.size() - 1);
    return true;
}

String StagedFile::folderOf(const String& path) {
    size_t slash = path.rfind('/');
    return slash == String::npos ? String(".") : slash == 0 ? String("/") : path.substr(0, slash);
}

bool StagedFile::sync(const String& path, bool folder) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// open is called from several threads at once and must allow it. The calling thread works too:
// count 3 starts two more threads, while count 0 starts none and returns true.
bool StagedFile::flushAll(size_t count, const std::function<int(size_t)>& open) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto flushFiles = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            int fd = open(i);
            if (fd < 0 || ::fdatasync(fd) != 0) ok = false;
            if (fd >= 0) ::close(fd);
        }
    };
    // Each flush mostly waits for the device: more threads than cores keep it busy.
    unsigned threads = unsigned(std::min<size_t>(count, 16));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(flushFiles);
    flushFiles();
    // The threads use locals of this call by reference, so it must not return before they end.
    for (auto& t : pool) t.join();
    return ok;
}
