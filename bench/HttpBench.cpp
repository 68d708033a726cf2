// Loads 2,000 small files (1 to 64 KiB) and 5 files of 100 MiB from a loopback nginx,
// all requested at once, through URLLoader in binary, and the same URLs with
// `curl --parallel --parallel-max 16`, each twice; prints wall time, CPU time and peak
// memory of each run.
//
//   HttpBench [workdir]      (needs nginx and curl on PATH or in /usr/sbin)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "kit/app/HTTPRequest.h"
#include "kit/app/TransferEngine.h"
#include "kit/utils/ByteArray.h"
#include "kit/net/URLLoader.h"
#include "kit/net/URLRequest.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace fs = std::filesystem;

namespace {
// kSmall is also the dividing index in runLoader: a path below it counts as small, so main must
// list the small files first.
constexpr int kSmall = 2000, kLarge = 5;
constexpr size_t kLargeSize = size_t(100) << 20;
constexpr int kPort = 18931;

// User and system time together: 1.5 s of user time and 0.25 s of system time give 1.75.
double cpuSeconds(const rusage& r) {
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Writes blocks of at most 1 MiB, each filled with new random bytes, and cuts the last one to what
// is left. A 100 MiB file takes 100 blocks, a small file a single one.
void writeFile(const fs::path& p, size_t size, std::mt19937& rng) {
    std::vector<char> buf(std::min<size_t>(size, 1 << 20));
    std::ofstream out(p, std::ios::binary);
    for (size_t done = 0; done < size;) {
        for (auto& c : buf) c = char(rng());
        size_t n = std::min(buf.size(), size - done);
        out.write(buf.data(), std::streamsize(n));
        done += n;
    }
}

// Starts a program without waiting for it; the caller has to reap the returned pid. execvp returns
// only on failure, and the child then leaves with 127 through _exit, which skips the exit handlers
// and stdio buffers copied from the parent.
pid_t spawn(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}
// Times are in seconds from just before the first request. smallTime is set when the last small
// file completes, so it stays 0 if one of them fails.
struct LoaderRun {
    double time = 0, smallTime = 0, cpu = 0;
    int failed = 0;
    uint64_t received = 0;
    long peakAboveStartKiB = 0;
    uint64_t peakInFlight = 0;  // bytes of the loads running at once, at most
};

// Takes the first line that starts with the key, colon included. stol skips the blanks before the
// number and stops at the unit, so "VmRSS:   2048 kB" gives 2048. A missing key gives 0.
long statusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0) return std::stol(line.substr(n));
    return 0;
}

// Every URL through its own URLLoader in binary, all requested at once.
LoaderRun runLoader(const std::string& base, const std::vector<std::string>& paths, const std::vector<uint64_t>& sizes) {
    LoaderRun r;
    // Without this the second run would report the peak of the first. The temporary stream closes
    // at the end of the statement, so the reset is written before VmRSS is read.
    std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak (VmHWM) from the current size
    long rssBefore = statusKiB("VmRSS:");
    int done = 0, smallDone = 0;
    uint64_t inFlight = 0;
    // Holds the loaders until the function returns; the raw pointer in the complete listener
    // depends on it. The listeners also refer to the locals above, which the wait for all replies
    // keeps in scope.
    std::vector<Ref<URLLoader>> loaders;
    rusage startUsage{};
    getrusage(RUSAGE_SELF, &startUsage);
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < paths.size(); ++i) {
        auto l = make<URLLoader>();
        l->dataFormat = "binary";
        URLLoader* raw = l.get();
        uint64_t size = sizes[i];
        // Counted on open rather than on load, so requests still waiting do not add to the peak.
        // With 200 MiB running, another large file raises inFlight to 300 MiB, and the same
        // expression compares that new total. size is captured by value because it belongs to one
        // pass of the loop.
        l->addEventListener("open", closure([&, size](const DynArgs&) {
            r.peakInFlight = std::max(r.peakInFlight, inFlight += size);
            return Dynamic();
        }));
        // Each reply is dropped once counted, as the updater writes and forgets each file.
        bool small = i < size_t(kSmall);
        // Adds the bytes that really arrived, not the expected size, so that main can compare the
        // sum with totalBytes. smallDone advances for small files only, and the 2,000th one stamps
        // smallTime.
        l->addEventListener("complete", closure([&, raw, small, size](const DynArgs&) {
            if (auto* b = raw->data.as<ByteArray>()) r.received += b->size();
            raw->data = Dynamic();
            inFlight -= size;
            ++done;
            if (small && ++smallDone == kSmall) r.smallTime = seconds(t0);
            return Dynamic();
        }));
        // A failure counts as done too; otherwise the wait below would never end.
        l->addEventListener("ioError", closure([&, size](const DynArgs&) {
            inFlight -= size;
            ++r.failed;
            ++done;
            return Dynamic();
        }));
        l->load(make<URLRequest>(base + paths[i]).get());
        loaders.push_back(l);
    }
    while (done < int(paths.size())) TransferEngine::waitAndDrainMainThread(5);
    r.time = seconds(t0);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    // RUSAGE_SELF covers all threads of this process since it started, hence the difference. The
    // nginx and curl children are not part of it.
    r.cpu = cpuSeconds(self) - cpuSeconds(startUsage);
    r.peakAboveStartKiB = statusKiB("VmHWM:") - rssBefore;
    return r;
}

// exitCode stays -1 when curl did not exit by itself, for example when a signal ended it.
struct CurlRun {
    double time = 0, cpu = 0;
    int exitCode = -1;
    long peakKiB = 0;
};

CurlRun runCurl(const fs::path& work, const fs::path& out) {
    CurlRun r;
    fs::create_directories(out);
    auto t0 = std::chrono::steady_clock::now();
    // curl.cfg pairs each address with an output file. --fail turns an HTTP error status into a
    // nonzero exit code, which main checks.
    pid_t curl = spawn({"curl", "--silent", "--fail", "--parallel", "--parallel-max", "16", "-K", (work / "curl.cfg").string()});
    int status = 0;
    rusage ru{};
    // wait4 reaps curl and returns the usage of this one child, so the two curl runs do not add
    // up.
    wait4(curl, &status, 0, &ru);
    r.time = seconds(t0);
    r.cpu = cpuSeconds(ru);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakKiB = ru.ru_maxrss;
    // Deleted after the time is taken, so the removal is not measured and the next run writes new
    // files again.
    fs::remove_all(out);
    return r;
}
}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orvana-httpbench";
    fs::path root = work / "www", out = work / "curl-out";
    fs::create_directories(root / "s");
    fs::create_directories(work / "logs");

    // ---- Files ----
    std::mt19937 rng(42), fill(7);
    std::vector<std::string> paths;
    uint64_t totalBytes = 0;
    for (int i = 0; i < kSmall; ++i) {
        // The remainder lies between 0 and 64512, so sizes run from 1024 to 65536 bytes.
        size_t size = 1024 + rng() % (63 * 1024 + 1);
        std::string p = "s/f" + std::to_string(i) + ".bin";
        // Files of the right size are kept from an earlier run in the same directory. Contents
        // come from the separate generator fill, so skipping a file does not shift the sizes drawn
        // from rng.
        if (!fs::exists(root / p) || fs::file_size(root / p) != size) writeFile(root / p, size, fill);
        paths.push_back(p);
        totalBytes += size;
    }
    for (int i = 0; i < kLarge; ++i) {
        std::string p = "big" + std::to_string(i) + ".bin";
        if (!fs::exists(root / p) || fs::file_size(root / p) != kLargeSize) writeFile(root / p, kLargeSize, fill);
        paths.push_back(p);
        totalBytes += kLargeSize;
    }

    // ---- nginx on loopback, with a configuration of our own ----
    std::ofstream(work / "nginx.conf")
        << "daemon off;\nworker_processes 4;\npid " << (work / "nginx.pid").string() << ";\n"
        << "error_log " << (work / "logs/error.log").string() << ";\n"
        << "events { worker_connections 1024; }\n"
        << "http { access_log off; sendfile on; keepalive_requests 100000;\n"
        << "  client_body_temp_path " << (work / "tmp").string() << ";\n"
        << "  server { listen 127.0.0.1:" << kPort << " backlog=1024; root " << root.string() << "; } }\n";
    fs::create_directories(work / "tmp");
    std::string nginxBin = fs::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
    // With "daemon off" this pid stays the nginx master process, which the SIGTERM at the end must
    // reach.
    pid_t nginx = spawn({nginxBin, "-p", work.string(), "-c", (work / "nginx.conf").string()});
    // Leaves nginx time to open its port; a refused connection would count as a failed load.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string base = "http://127.0.0.1:" + std::to_string(kPort) + "/";

    // Runs parallel to paths: runLoader looks up both by the same index.
    std::vector<uint64_t> sizes;
    for (auto& p : paths) sizes.push_back(fs::file_size(root / p));
    {
        // The enclosing block closes the stream, so the whole configuration is on disk before curl
        // reads it.
        std::ofstream cfg(work / "curl.cfg");
        for (size_t i = 0; i < paths.size(); ++i)
            cfg << "url = \"" << base << paths[i] << "\"\noutput = \"" << (out / ("o" + std::to_string(i))).string()
                << "\"\n";
    }

    // Freshly mapped memory costs far more on a first touch than memory the kernel just took
    // back (on virtual machines above all), so whichever side runs second is favoured: the
    // sides run in the order URLLoader, curl, curl, URLLoader and are compared by their sums.
    LoaderRun a = runLoader(base, paths, sizes);
    CurlRun b = runCurl(work, out);
    CurlRun c = runCurl(work, out);
    LoaderRun d = runLoader(base, paths, sizes);

    kill(nginx, SIGTERM);
    waitpid(nginx, nullptr, 0);

    std::printf("files: %d small (1-64 KiB) + %d x 100 MiB, %.1f MiB in all\n", kSmall, kLarge, totalBytes / 1048576.0);
    for (const LoaderRun* r : {&a, &d})
        std::printf("URLLoader: %.2f s (small files done at %.2f s), CPU %.2f s, %d failed, %.1f MiB received, "
                    "peak RSS %.1f MiB above start, %.2fx the %.1f MiB held by running loads at most\n",
                    r->time, r->smallTime, r->cpu, r->failed, r->received / 1048576.0, r->peakAboveStartKiB / 1024.0,
                    r->peakAboveStartKiB * 1024.0 / double(r->peakInFlight), r->peakInFlight / 1048576.0);
    for (const CurlRun* r : {&b, &c})
        std::printf("curl --parallel-max 16: %.2f s, CPU %.2f s, exit %d, peak RSS %.1f MiB\n", r->time, r->cpu,
                    r->exitCode, r->peakKiB / 1024.0);
    double loadAvg[3] = {0, 0, 0};
    getloadavg(loadAvg, 3);
    // Below 1 means URLLoader was faster: 4 s against 5 s over both runs prints 0.80.
    std::printf("time ratio URLLoader/curl: %.2f (load average %.2f)\n", (a.time + d.time) / (b.time + c.time),
                loadAvg[0]);
    bool ok = b.exitCode == 0 && c.exitCode == 0;
    // The byte total also catches a reply that completed but came up short. Any mismatch makes the
    // program return 1.
    for (const LoaderRun* r : {&a, &d}) ok = ok && r->failed == 0 && r->received == totalBytes;
    return ok ? 0 : 1;
}
