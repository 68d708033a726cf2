// Loads 2,000 small files (1 to 64 KiB) and 5 files of 100 MiB from a loopback nginx,
// all requested at once, through URLLoader in binary, then the same URLs with
// `curl --parallel --parallel-max 16`; prints wall time and peak memory of both.
//
//   HttpBench [workdir]      (needs nginx and curl on PATH or in /usr/sbin)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "kit/app/HTTPRequest.h"
#include "kit/app/TransferEngine.h"
#include "kit/display/ByteArray.h"
#include "kit/display/URLLoader.h"
#include "kit/display/URLRequest.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace fs = std::filesystem;

namespace {
constexpr int kSmall = 2000, kLarge = 5;
constexpr size_t kLargeSize = size_t(100) << 20;
constexpr int kPort = 18931;

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long currentRssKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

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
}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orvana-httpbench";
    fs::path root = work / "www", out = work / "curl-out";
    fs::create_directories(root / "s");
    fs::create_directories(out);
    fs::create_directories(work / "logs");

    // ---- Files ----
    std::mt19937 rng(42), fill(7);
    std::vector<std::string> paths;
    uint64_t totalBytes = 0;
    for (int i = 0; i < kSmall; ++i) {
        size_t size = 1024 + rng() % (63 * 1024 + 1);
        std::string p = "s/f" + std::to_string(i) + ".bin";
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
    pid_t nginx = spawn({nginxBin, "-p", work.string(), "-c", (work / "nginx.conf").string()});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string base = "http://127.0.0.1:" + std::to_string(kPort) + "/";

    // ---- URLLoader, binary, all at once ----
    long rssBefore = currentRssKiB();
    long peakRss = rssBefore;
    int done = 0, failed = 0;
    uint64_t received = 0;
    std::vector<Ref<URLLoader>> loaders;
    auto t0 = std::chrono::steady_clock::now();
    for (auto& p : paths) {
        auto l = make<URLLoader>();
        l->dataFormat = "binary";
        URLLoader* raw = l.get();
        // Each reply is dropped once counted, as the updater writes and forgets each file.
        l->addEventListener("complete", closure([&, raw](const DynArgs&) {
            if (auto* b = raw->data.as<ByteArray>()) received += b->size();
            raw->data = Dynamic();
            ++done;
            return Dynamic();
        }));
        l->addEventListener("ioError", closure([&](const DynArgs& a) {
            ++failed;
            ++done;
            return Dynamic();
        }));
        l->load(make<URLRequest>(base + p).get());
        loaders.push_back(l);
    }
    while (done < int(paths.size())) {
        TransferEngine::waitAndDrainMainThread(5);
        peakRss = std::max(peakRss, currentRssKiB());
    }
    double loaderTime = seconds(t0);
    loaders.clear();

    // ---- curl --parallel ----
    {
        std::ofstream cfg(work / "curl.cfg");
        for (size_t i = 0; i < paths.size(); ++i)
            cfg << "url = \"" << base << paths[i] << "\"\noutput = \"" << (out / ("o" + std::to_string(i))).string()
                << "\"\n";
    }
    auto t1 = std::chrono::steady_clock::now();
    pid_t curl = spawn({"curl", "--silent", "--fail", "--parallel", "--parallel-max", "16", "-K", (work / "curl.cfg").string()});
    int status = 0;
    rusage ru{};
    wait4(curl, &status, 0, &ru);
    double curlTime = seconds(t1);

    kill(nginx, SIGTERM);
    waitpid(nginx, nullptr, 0);
    fs::remove_all(out);

    std::printf("files: %d small (1-64 KiB) + %d x 100 MiB, %.1f MiB in all\n", kSmall, kLarge, totalBytes / 1048576.0);
    std::printf("URLLoader: %.2f s, %d failed, %.1f MiB received, peak RSS %.1f MiB (%.1f MiB above start)\n",
                loaderTime, failed, received / 1048576.0, peakRss / 1024.0, (peakRss - rssBefore) / 1024.0);
    std::printf("curl --parallel-max 16: %.2f s, exit %d, peak RSS %.1f MiB\n", curlTime,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, ru.ru_maxrss / 1024.0);
    std::printf("time ratio URLLoader/curl: %.2f\n", loaderTime / curlTime);
    return failed == 0 && received == totalBytes ? 0 : 1;
}
