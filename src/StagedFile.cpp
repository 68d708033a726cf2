#include "src/StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <thread>

#include "src/FileHelper.h"

StagedFile::StagedFile(const String& path) : _path(path), _temp(temporarySibling(path)) {
    struct stat old {};
    bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return;
    _fd = ::open(_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (_fd >= 0 && replacing && ::fchmod(_fd, old.st_mode & 07777) != 0) _ok = false;
    _created = _fd >= 0;
}

StagedFile::~StagedFile() {
    if (_fd >= 0) ::close(_fd);
    if (_created && !_committed) ::unlink(_temp.c_str());
}

void StagedFile::write(const uint8_t* data, size_t size) {
    while (_fd >= 0 && _ok && size > 0) {
        ssize_t w = ::write(_fd, data, std::min(size, kPiece));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            _ok = false;
            break;
        }
        data += w;
        size -= size_t(w);
    }
}

bool StagedFile::commit(bool durable) {
    if (_fd < 0 || !_ok) return false;
    int fd = _fd;
    _fd = -1;
    bool ok = !durable || ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok || !FileHelper::faultAllows("rename", _path) || ::rename(_temp.c_str(), _path.c_str()) != 0) return false;
    _committed = true;
    if (durable) sync(folderOf(_path), true);
    return true;
}

String StagedFile::temporarySibling(const String& path) {
    static std::atomic<unsigned> counter{0};
    size_t slash = path.rfind('/');
    String folder = slash == String::npos ? String() : path.substr(0, slash + 1);
    String name = slash == String::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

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

bool StagedFile::syncAll(const std::vector<String>& files, const std::vector<String>& flushed) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto flushFiles = [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fdatasync(fd) != 0) ok = false;
            if (fd >= 0) ::close(fd);
        }
    };
    // Each flush mostly waits for the device: more threads than cores keep it busy.
    unsigned threads = unsigned(std::min<size_t>(files.size(), 16));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(flushFiles);
    flushFiles();
    for (auto& t : pool) t.join();
    std::set<String> folders;
    for (auto& f : files) folders.insert(folderOf(f));
    for (auto& f : flushed) folders.insert(folderOf(f));
    for (auto& f : folders)
        if (!sync(f, true)) ok = false;
    return ok;
}
