/*
 * Does file and folder work through POSIX calls and std::filesystem; its only lasting state is the
 * counter that helps name temporary files. Failing operations pass the error number to fail, which
 * throws and never returns, so the code after a check can rely on it. Text reads and writes go
 * through the byte versions. writeBytes fills a sibling file and renames it into place, while
 * rename refuses an existing target.
 */
#include "runtime/FileSystem.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include "runtime/Exception.h"

namespace {

[[noreturn]] void fail(const char* op, const String& path, int err) {
    throwValue(Dynamic(String(op) + " failed: " + path + ": " + std::strerror(err)));
}

// Closes a descriptor on every way out.
struct Fd {
    // A value of -1 means there is nothing to close.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) ::close(fd); }
    // Hands the descriptor to the caller and disarms the destructor, so it is not closed twice.
    int release() { int f = fd; fd = -1; return f; }
};

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
String parentOf(const String& path) {
    auto p = path.rfind('/');
    if (p == String::npos) return ".";
    if (p == 0) return "/";
    return path.substr(0, p);
}

}  // namespace

// stat follows links, so a link whose target is gone counts as missing, as does a path whose
// status cannot be read.
bool FileSystem::exists(const String& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool FileSystem::isDirectory(const String& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSystem::fileSize(const String& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) fail("fileSize", path, errno);
    return int64_t(st.st_size);
}

String FileSystem::absolutePath(const String& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path.empty() ? "." : path, ec);
    if (ec) fail("absolutePath", path, ec.value());
    // Parts are resolved by text alone, without following links: with "/w" as the working
    // directory, "a/../b/" becomes "/w/b/", and the loop then drops the trailing "/".
    String r = p.lexically_normal().generic_string();
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return r;
}

std::vector<String> FileSystem::readDirectory(const String& path) {
    DIR* d = ::opendir(path.c_str());
    if (!d) fail("readDirectory", path, errno);
    std::vector<String> names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it
    // must start at zero.
    errno = 0;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    // Saved before closedir, which may change errno.
    int err = errno;
    ::closedir(d);
    if (err) fail("readDirectory", path, err);
    std::sort(names.begin(), names.end());
    return names;
}

void FileSystem::createDirectory(const String& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) fail("createDirectory", path, ec.value());
    // Makes sure that a normal return means a folder, or a link to one, stands at path.
    if (!isDirectory(path)) fail("createDirectory", path, ENOTDIR);
}

void FileSystem::deleteDirectory(const String& path) {
    if (::rmdir(path.c_str()) != 0) fail("deleteDirectory", path, errno);
}

void FileSystem::deleteFile(const String& path) {
    if (::unlink(path.c_str()) != 0) fail("deleteFile", path, errno);
}

void FileSystem::rename(const String& from, const String& to) {
    // The kernel checks for the target and renames in one step. Only EINVAL and ENOSYS lead to the
    // fallback below; other errors, such as an existing target, are final.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    int err = errno;
    if (err != EINVAL && err != ENOSYS) fail("rename", from + " -> " + to, err);
    // File systems without no-replace renames: check, then rename.
    struct stat st;
    // lstat does not follow links, so a dangling link at the target also counts as existing.
    if (::lstat(to.c_str(), &st) == 0) fail("rename", from + " -> " + to, EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0) fail("rename", from + " -> " + to, errno);
}

std::vector<uint8_t> FileSystem::readBytes(const String& path) {
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) fail("readBytes", path, errno);
    struct stat st;
    if (::fstat(f.fd, &st) != 0) fail("readBytes", path, errno);
    // Opening a folder read-only succeeds, so it has to be refused here.
    if (S_ISDIR(st.st_mode)) fail("readBytes", path, EISDIR);
    std::vector<uint8_t> data;
    // The size is only a hint for the allocation; the loop reads until read returns 0, so a file
    // that grows meanwhile is still read to its end.
    data.reserve(st.st_size > 0 ? size_t(st.st_size) : 0);
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("readBytes", path, errno);
        }
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    return data;
}

String FileSystem::readText(const String& path) {
    std::vector<uint8_t> b = readBytes(path);
    return String(b.begin(), b.end());
}

void FileSystem::writeBytes(const String& path, const uint8_t* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    String dir = parentOf(path);
    String base = path.substr(path.rfind('/') == String::npos ? 0 : path.rfind('/') + 1);
    if (base.empty()) fail("writeBytes", path, EISDIR);
    // For "a/b.txt" the name is "a/.b.txt.tmp-", the process id, "-" and the counter, which keeps
    // processes and threads apart. Staying in the same folder keeps the final rename within one
    // file system.
    String tmp = (dir == "/" ? String() : dir) + "/." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter.fetch_add(1));

    struct stat old;
    bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) fail("writeBytes", path, EISDIR);

    Fd f(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (f.fd < 0) fail("writeBytes", path, errno);
    // Takes the error by value, because close and unlink may overwrite errno before it is
    // reported.
    auto abandon = [&](int err) {
        ::close(f.release());
        ::unlink(tmp.c_str());
        fail("writeBytes", path, err);
    };
    // The swapped-in file keeps the permission bits of the one it replaces.
    if (replacing && ::fchmod(f.fd, old.st_mode & 07777) != 0) abandon(errno);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(f.fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        // write may accept fewer bytes than asked, so the next round continues after those already
        // written.
        done += size_t(n);
    }
    // The content must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (::fsync(f.fd) != 0) abandon(errno);
    // Closed by hand because close can still report a write error, which the destructor would
    // drop.
    if (::close(f.release()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail("writeBytes", path, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail("writeBytes", path, err);
    }
    // Make the rename itself durable.
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The result is ignored: the new content already stands under path, so the write counts as
    // done.
    if (d.fd >= 0) ::fsync(d.fd);
}

void FileSystem::writeText(const String& path, const String& text) {
    writeBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
