/*
 * Gives the updater tests a scratch working directory, a pump for the main-thread queues, file
 * helpers, encoders for download data and a child process that holds the update lock. A test makes
 * its WorkDir before using relative paths or the lock, since both depend on the current directory.
 * Results queued for the main thread reach a test while it pumps.
 */
#include "UpdaterTestSupport.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "kit/app/TransferEngine.h"
#include "kit/utils/ByteArray.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/Deflate.h"
#include "src/UpdateLock.h"
#include "zip/FZip.h"

namespace fs = std::filesystem;

WorkDir::WorkDir() {
    // A writable array, because mkdtemp puts the final name into it.
    char tmpl[] = "/tmp/updater-test-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    _path = tmpl;
    _previous = fs::current_path().string();
    fs::current_path(_path);
}

WorkDir::~WorkDir() {
    // The error-code overloads keep the destructor from throwing when a clean-up step fails.
    std::error_code ec;
    fs::current_path(_previous, ec);
    fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
    // Rights a test took away are given back here. An entry gets them before the iterator steps
    // down into it, so locked folders can be walked and removed.
    for (auto& e : fs::recursive_directory_iterator(_path, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(_path, ec);
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        TransferEngine::drainMainThread();
        MainThreadQueue::drain();
        // Asked after draining and before the time check, so even a timeout of 0 drains once and
        // gets an answer.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        MainThreadQueue::waitUntil(KitClock::now() + 2);
    }
}

void pumpFor(int ms) { pumpUntil([] { return false; }, ms); }

void putFile(const std::string& path, const Bytes& data) {
    fs::path p(path);
    // A bare file name has an empty parent path, which create_directories must not be given.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), std::streamsize(data.size()));
}

Bytes getFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return fs::exists(path); }

std::map<std::string, Bytes> snapshot(const std::string& root) {
    std::map<std::string, Bytes> out;
    // A missing root gives an empty map, and folders are not listed, so an empty folder leaves no
    // trace in a snapshot.
    if (!fs::exists(root)) return out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = getFile(e.path().string());
    return out;
}

long long mtimeNs(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

Bytes zlibOf(const Bytes& data) {
    std::vector<uint8_t> packed =
        Deflate::compress(reinterpret_cast<const uint8_t*>(data.data()), data.size(), Deflate::Format::Zlib);
    return Bytes(packed.begin(), packed.end());
}

Bytes zipOf(const std::vector<std::pair<std::string, Bytes>>& entries) {
    Ref<FZip> zip = make<FZip>();
    for (auto& [name, data] : entries) {
        Ref<ByteArray> content = ByteArray::fromString(data);
        zip->addFile(name, content.get());
    }
    Ref<ByteArray> out = make<ByteArray>();
    zip->serialize(out.get());
    return Bytes(reinterpret_cast<const char*>(out->data()), out->size());
}

Bytes pattern(size_t n, int seed) {
    Bytes b(n, '\0');
    uint32_t x = uint32_t(seed) * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Six bits give 0 to 63, so the characters run from 32 to 95. The same seed repeats the
        // same text, and a shorter result is the start of a longer one.
        b[i] = char((x >> 16) & 0x3F) + ' ';  // printable, compressible enough
    }
    return b;
}

int holdUpdateLockInChild() {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        UpdateLock lock;
        char c = lock.take() == UpdateLock::State::Held ? 'y' : 'n';
        if (::write(fds[1], &c, 1) != 1) ::_exit(1);
        // The child stays here until it is killed and so does not return into the test runner.
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char c = 0;
    // Blocks until the child reports. The parent has closed its own write end, so a child that
    // dies early ends the read with 0 instead of hanging it.
    bool held = pid > 0 && ::read(fds[0], &c, 1) == 1 && c == 'y';
    ::close(fds[0]);
    if (!held && pid > 0) endChild(pid);
    return held ? pid : -1;
}

void endChild(int pid) {
    // The -1 of a failed holdUpdateLockInChild may be passed in; kill would take 0 or -1 as a
    // group of processes.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}
