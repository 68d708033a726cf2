/*
 * Turns paths below the client folder into open O_PATH descriptors, which callers can use as the
 * base of further file calls. A request goes first to the list of recent folders, then to openat2,
 * and to the component walk when that call is unavailable or a missing folder has to be made.
 * Failures travel as a null or negative result with the reason in errno, so nothing may disturb
 * errno on the way out. Handles are shared, so dropping one from the list does not close it under
 * a caller.
 */
#include "src/ClientFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include "src/FileHelper.h"
#include "src/PathConst.h"

namespace {
// Enough for the folders of most clients, so that a swap, which takes its items in no
// particular order, looks each folder up once; few against the process's descriptors.
constexpr size_t kRecent = 256;
// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

// Both flags hold for the whole process and are atomic because lookups run on several threads. The
// second remembers an ENOSYS answer, so later lookups skip the useless call.
std::atomic<bool> g_walkOnly{false};
std::atomic<bool> g_noOpenat2{false};

// Empty parts vanish, so "a//b/" gives "a" and "b", while "." and ".." are kept for the walk to
// interpret. The loop runs one step past the end to collect the last part.
std::deque<String> partsOf(const String& path) {
    std::deque<String> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The lookup below root in one call; -1 with errno, ENOSYS where the kernel lacks it.
int beneath(int root, const String& relative) {
    // Zeroing the structure matters: openat2 rejects a non-zero mode when no file is being
    // created.
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how));
}

// The same lookup one component at a time. Each descriptor on the way stays open, so that
// ".." goes back to the folder it came from and never above root.
int walk(int root, const String& relative, bool create) {
    std::vector<int> way;
    // errno is set after the closing, since close may overwrite it.
    auto fail = [&](int error) {
        for (int fd : way) ::close(fd);
        errno = error;
        return -1;
    };
    // The walk opens its own descriptor for root, so it can close everything in the list without
    // closing the caller's.
    int start = ::openat(root, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (start < 0) return -1;
    way.push_back(start);
    std::deque<String> parts = partsOf(relative);
    int links = 0;
    while (!parts.empty()) {
        String part = parts.front();
        parts.pop_front();
        if (part == ".") continue;
        if (part == "..") {
            // A single entry means the walk stands at root, where ".." would lead out.
            if (way.size() == 1) return fail(EXDEV);
            ::close(way.back());
            way.pop_back();
            continue;
        }
        int here = way.back();
        // With O_PATH, O_NOFOLLOW opens a link itself instead of failing, so the fstat below can
        // tell links, folders and other files apart.
        int fd = ::openat(here, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && create) {
            String shown = "Orvana/" + relative;
            if (!FileHelper::faultAllows("mkdir", shown)) return fail(EACCES);
            // EEXIST is accepted because another thread or process may have made the folder in
            // between; the second open then examines whatever is there.
            if (::mkdirat(here, part.c_str(), 0777) != 0 && errno != EEXIST) return fail(errno);
            fd = ::openat(here, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) return fail(errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            int error = errno;
            ::close(fd);
            return fail(error);
        }
        if (S_ISLNK(st.st_mode)) {
            ::close(fd);
            // The count covers the whole lookup, so a link that points to itself ends with ELOOP
            // instead of looping forever.
            if (++links > kMaxLinks) return fail(ELOOP);
            char target[PATH_MAX];
            ssize_t n = ::readlinkat(here, part.c_str(), target, sizeof target);
            if (n < 0) return fail(errno);
            // An absolute target leaves the folder whatever it names, as for the kernel.
            if (n == 0 || target[0] == '/') return fail(EXDEV);
            // The link's parts replace it at the front of the remaining way, and the link itself
            // was never pushed, so its text is read from the folder that holds it. For "a/l/c"
            // with l pointing to "../b", the rest becomes "..", "b", "c" and the walk ends in
            // "b/c".
            std::deque<String> spliced = partsOf(String(target, size_t(n)));
            parts.insert(parts.begin(), spliced.begin(), spliced.end());
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            ::close(fd);
            return fail(ENOTDIR);
        }
        way.push_back(fd);
    }
    // The last descriptor passes to the caller, who must close it; the others were needed only for
    // "..".
    int found = way.back();
    way.pop_back();
    for (int fd : way) ::close(fd);
    return found;
}
}  // namespace

ClientFolder::Handle::~Handle() {
    if (_fd >= 0) ::close(_fd);
}

void ClientFolder::setWalkOnly(bool walkOnly) { g_walkOnly = walkOnly; }

ClientFolder::ClientFolder(bool create) {
    const String& name = PathConst::RUN_ORVANA_PARENT_FOLD_NAME;
    int fd = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create && FileHelper::faultAllows("mkdir", name) &&
        (::mkdir(name.c_str(), 0777) == 0 || errno == EEXIST))
        fd = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // If the folder could not be opened, _root stays null and every later folder call answers
    // ENOENT.
    if (fd >= 0) _root = std::make_shared<const Handle>(fd);
}

ClientFolder::Folder ClientFolder::folder(const String& relative, bool create) {
    if (!_root) {
        errno = ENOENT;
        return nullptr;
    }
    if (relative.empty() || relative == ".") return _root;
    {
        std::lock_guard<std::mutex> g(_lock);
        for (auto it = _recent.begin(); it != _recent.end(); ++it) {
            if (it->first != relative) continue;
            // splice moves the entry to the front without invalidating the iterator, so it can
            // still be read below.
            _recent.splice(_recent.begin(), _recent, it);
            return it->second;
        }
    }
    // The lookup runs without the lock, so slow file system work does not hold up other threads.
    // Two threads may therefore add the same folder; the search takes the entry nearer the front
    // and the other ages out.
    Folder found = lookUp(relative, create);
    if (!found) return nullptr;
    std::lock_guard<std::mutex> g(_lock);
    _recent.emplace_front(relative, found);
    if (_recent.size() > kRecent) _recent.pop_back();
    return found;
}

ClientFolder::Folder ClientFolder::lookUp(const String& relative, bool create) {
    int root = _root->fd();
    int fd = -1;
    if (!g_walkOnly && !g_noOpenat2) {
        fd = beneath(root, relative);
        if (fd < 0 && errno == ENOSYS) g_noOpenat2 = true;
        // Filters that refuse the call outright answer EPERM: the walk does it then.
        bool unavailable = fd < 0 && (errno == ENOSYS || errno == EPERM);
        // Other errors are final answers. ENOENT with create goes on to the walk, because openat2
        // with these flags opens folders but makes none.
        if (fd < 0 && !unavailable && !(errno == ENOENT && create)) return nullptr;
    }
    if (fd < 0) fd = walk(root, relative, create);
    if (fd < 0) return nullptr;
    return std::make_shared<const Handle>(fd);
}

bool ClientFolder::sync(const String& relative) {
    Folder dir = folder(relative);
    if (!dir) return false;
    // fsync does not work on an O_PATH descriptor, so the folder is opened again for reading.
    int fd = ::openat(dir->fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool ClientFolder::confines(const String& path) {
    String folderPart, name;
    if (!split(path, folderPart, name)) return false;
    if (!_root) return true;
    if (folder(folderPart)) return true;
    // errno still holds the reason folder failed: EXDEV or ELOOP gives false, while ENOENT gives
    // true.
    return !leavesFolder(errno);
}

bool ClientFolder::split(const String& path, String& folderPart, String& name) {
    const String& prefix = PathConst::RUN_ORVANA_PARENT_PATH;
    if (path.compare(0, prefix.size(), prefix) != 0) return false;
    String rest = FileHelper::normalizeRelative(path.substr(prefix.size()));
    size_t slash = rest.rfind('/');
    // "a/b.txt" gives "a" and "b.txt"; "b.txt" alone gives an empty folder part, which folder
    // takes as the client folder itself.
    folderPart = slash == String::npos ? String() : rest.substr(0, slash);
    name = slash == String::npos ? rest : rest.substr(slash + 1);
    return !name.empty() && name != "..";
}

bool ClientFolder::entriesOf(int folder, std::vector<Entry>& out) {
    // closedir closes the descriptor it was given, so a duplicate is handed over and the caller's
    // stays open. The descriptor must be open for reading; an O_PATH one, as a Handle holds, is
    // refused by fdopendir.
    int fd = ::dup(folder);
    DIR* d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // has to be zero beforehand.
    errno = 0;
    while (dirent* e = ::readdir(d)) {
        String name = e->d_name;
        if (name != "." && name != "..") out.push_back({name, e->d_type});
    }
    bool whole = errno == 0;
    ::closedir(d);
    for (Entry& e : out) {
        // Some file systems do not report types, so these entries are examined one by one, without
        // following links. Sockets, pipes and devices stay DT_UNKNOWN here. An entry that has
        // vanished meanwhile makes the result false, with the list already filled.
        if (e.type != DT_UNKNOWN) continue;
        struct stat st {};
        if (::fstatat(folder, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        e.type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    return whole;
}
