#include "src/UpdateLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

const String UpdateLock::FILE_NAME = "OrvanaUpdate.lock";

namespace {
// The lock files this process holds: a second open of one of them would be refused by the
// lock the process already has on it.
struct Held {
    pid_t owner;  // a forked child does not hold what its parent holds
    int fd;
    dev_t dev;
    ino_t ino;
    int holds;
};
std::mutex g_lock;
std::vector<Held>& heldFiles() {
    static std::vector<Held> files;
    return files;
}
}  // namespace

UpdateLock::~UpdateLock() { release(); }

UpdateLock::State UpdateLock::take() {
    if (_held) return State::Held;
    // Never through a link, never blocking on a FIFO, never truncating: the file only
    // carries the lock, and the launched client does not inherit it.
    int fd = ::open(FILE_NAME.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        _error = std::strerror(errno);
        return State::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        _error = "not a plain file";
        ::close(fd);
        return State::Failed;
    }
    std::lock_guard<std::mutex> g(g_lock);
    for (Held& h : heldFiles()) {
        if (h.owner != ::getpid() || h.dev != st.st_dev || h.ino != st.st_ino) continue;
        ::close(fd);
        ++h.holds;
        _fd = h.fd;
        _held = true;
        return State::Held;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        bool busy = errno == EWOULDBLOCK;
        _error = std::strerror(errno);
        ::close(fd);
        return busy ? State::Busy : State::Failed;
    }
    heldFiles().push_back({::getpid(), fd, st.st_dev, st.st_ino, 1});
    _fd = fd;
    _held = true;
    return State::Held;
}

void UpdateLock::release() {
    if (!_held) return;
    _held = false;
    std::lock_guard<std::mutex> g(g_lock);
    auto& files = heldFiles();
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->fd != _fd) continue;
        if (--it->holds == 0) {
            ::close(it->fd);
            files.erase(it);
        }
        break;
    }
    _fd = -1;
}
