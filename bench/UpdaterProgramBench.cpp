// The whole update through the real OrvanaUpdate executable: 2,000 small files (1 to
// 64 KiB) and 5 large ones, mixed plain, zlib and ZIP-wrapped, from a loopback nginx.
// Headless, from the start of the process until the new file list is in place; and in a
// window on a private Xvfb, from the start until the process has ended after its finish
// prompt was clicked (as a user ends it). Then the idle CPU share while the prompt waits,
// and the same URLs with `curl --parallel --parallel-max 16` for comparison, bare and
// followed by `sync` (a peer that also makes the data durable). Runs alternate, and the
// medians are shown, with the peak RSS of each side.
//
//   UpdaterProgramBench [workdir]   (needs nginx and curl; Xvfb and xdotool for the window)
//     ORVANA_BENCH_LARGE_MIB    size of the large files, 100 by default
//     ORVANA_BENCH_LARGE_COUNT  number of large files, 5 by default
//     ORVANA_BENCH_REPEAT       runs of each side, 3 by default
//     ORVANA_BENCH_PORT         the loopback server's port, 18937 by default
//
// A plain file whose first byte is 0x50 or 0x78 would be read as ZIP or zlib: such files
// are published zlib-wrapped, as the format asks. A run whose updater reports a failed
// download, or exits, ends the benchmark at once with a non-zero status.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "bench/support/BenchData.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kSmall = 2000;


using bench::zipOf;
using bench::zlibOf;
void writeFile(const fs::path& p, const std::string& data) { bench::writeFile(p.string(), data); }

size_t envSize(const char* name, size_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? size_t(std::strtoull(v, nullptr, 10)) : fallback;
}

double loadAverage() {
    double l = 0;
    std::ifstream("/proc/loadavg") >> l;
    return l;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::string randomBytes(size_t n, std::mt19937& rng) {
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// display: the X display the child sees, none when empty.
pid_t spawn(const std::vector<std::string>& args, const fs::path& dir = {}, const fs::path& out = {},
            const std::string& display = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        if (!out.empty()) {
            FILE* f = std::fopen(out.c_str(), "w");
            if (f) {
                dup2(fileno(f), 1);
                dup2(fileno(f), 2);
            }
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// A private X server for the benchmark's lifetime; display() is empty when none started.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset",
                   (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) _display = ":" + number;
    }
    ~Xvfb() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

void spawnWait(const std::vector<std::string>& args, const fs::path& dir, const std::string& display = {}) {
    pid_t pid = spawn(args, dir, {}, display);
    waitpid(pid, nullptr, 0);
}

double cpuSeconds(pid_t pid) {
    std::string text = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    double t = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i)
        if (i == 14 || i == 15) t += std::stod(f);
    return t / double(sysconf(_SC_CLK_TCK));
}

long peakRssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    fs::path self = fs::read_symlink("/proc/self/exe");
    fs::path source = fs::path(__FILE__).parent_path().parent_path();
    fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orvana-programbench";
    size_t largeSize = envSize("ORVANA_BENCH_LARGE_MIB", 100) << 20;
    int kLarge = int(envSize("ORVANA_BENCH_LARGE_COUNT", 5));
    int repeat = std::max(1, int(envSize("ORVANA_BENCH_REPEAT", 3)));
    int port = int(envSize("ORVANA_BENCH_PORT", 18937));
    fs::remove_all(work);
    fs::path www = work / "www", rel = www / "update/1.1.0/x86", app = work / "app", out = work / "curl-out";
    fs::create_directories(work / "logs");
    fs::create_directories(work / "tmp");
    fs::create_directories(out);

    // ---- The release: a third each plain, zlib and ZIP-wrapped ----
    std::mt19937 rng(42);
    std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<files ver=\"1.1.0\">\r\n";
    std::vector<std::string> uris;
    uint64_t served = 0;
    for (int i = 0; i < kSmall + kLarge; ++i) {
        bool large = i >= kSmall;
        size_t size = large ? largeSize : 1024 + rng() % (63 * 1024 + 1);
        std::string path = large ? "big/b" + std::to_string(i - kSmall) + ".bin" : "s/f" + std::to_string(i) + ".bin";
        std::string data = randomBytes(size, rng), body, uri;
        int kind = i % 3;
        // The first byte tells plain from wrapped: such a plain file must go out wrapped.
        if (kind == 0 && (uint8_t(data[0]) == 0x50 || uint8_t(data[0]) == 0x78)) kind = 1;
        switch (kind) {
            case 0: body = data; uri = path; break;
            case 1: body = zlibOf(data, 1); uri = path + ".zpk"; break;
            default: body = zipOf(fs::path(path).filename().string(), data, false); uri = path + ".zip"; break;
        }
        writeFile(rel / uri, body);
        uris.push_back("update/1.1.0/x86/" + uri);
        served += body.size();
        list += "  <file path=\"" + path + "\" ver=\"1\" uri=\"" + uri + "\" size=\"" + std::to_string(body.size()) +
                "\"/>\r\n";
    }
    list += "</files>\r\n";
    writeFile(rel / "assets/ver.zpk", list);

    // ---- The installation: the updater beside a client at 1.0.0 ----
    std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    auto install = [&] {
        fs::remove_all(app);
        fs::create_directories(app);
        fs::copy_file(self.parent_path() / "OrvanaUpdate", app / "OrvanaUpdate");
        fs::copy(source / "assets", app / "assets", fs::copy_options::recursive);
        fs::copy(source / "manifest", app / "manifest", fs::copy_options::recursive);
        writeFile(app / "Orvana/Orvana.exe", "#!/bin/sh\necho ran\n");
        writeFile(app / "Orvana/assets/ver.zpk",
                  "<files ver=\"1.0.0\">\r\n  <file path=\"Orvana.exe\" ver=\"1\"/>\r\n</files>\r\n");
        writeFile(app / "rORIDI.xml", "<rORIDI><config code=\"bench\" Domain=\"" + base +
                                          "\"/><min ver=\"1.0.0\"/><open ver=\"1.1.0\"/></rORIDI>");
    };

    // ---- nginx on loopback ----
    std::ofstream(work / "nginx.conf")
        << "daemon off;\nworker_processes 4;\npid " << (work / "nginx.pid").string() << ";\n"
        << "error_log " << (work / "logs/error.log").string() << ";\n"
        << "events { worker_connections 1024; }\n"
        << "http { access_log off; sendfile on; keepalive_requests 100000;\n"
        << "  client_body_temp_path " << (work / "tmp").string() << ";\n"
        << "  server { listen 127.0.0.1:" << port << " backlog=1024; root " << www.string() << "; } }\n";
    std::string nginxBin = fs::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
    pid_t nginx = spawn({nginxBin, "-p", work.string(), "-c", (work / "nginx.conf").string()});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    {
        std::ofstream cfg(work / "curl.cfg");
        for (size_t i = 0; i < uris.size(); ++i)
            cfg << "url = \"" << base << uris[i] << "\"\noutput = \"" << (out / ("o" + std::to_string(i))).string()
                << "\"\n";
    }
    // nginx serves from the page cache on every run.
    spawnWait({"sh", "-c", "find www -type f -exec cat {} + > /dev/null"}, work);

    std::printf("release: %d small (1-64 KiB) + %d x %zu MiB, %.1f MiB served (plain, zlib, ZIP in turn)\n", kSmall,
                kLarge, largeSize >> 20, served / 1048576.0);
    std::unique_ptr<Xvfb> x;
    if (std::system("command -v Xvfb > /dev/null && command -v xdotool > /dev/null") == 0) x = std::make_unique<Xvfb>();
    bool windowed = x && !x->display().empty();
    if (!windowed) std::printf("no Xvfb or xdotool: headless runs only\n");

    // One run of the updater: headless until the new list is in place, or in the window
    // until the finish prompt shows, then clicked until the process ends.
    struct Run {
        double seconds = 0, toPrompt = 0, peakMiB = 0, cpu = 0;
        bool ok = false, loadedGl = false;
        const char* why = "timed out";
    };
    double idleShare = -1;
    auto runUpdater = [&](bool inWindow) {
        Run run;
        install();
        ::sync();
        std::vector<std::string> args = {"./OrvanaUpdate"};
        if (!inWindow) args.push_back("--headless");
        fs::remove(work / "updater.log");  // the last run's says it finished
        auto t0 = Clock::now();
        pid_t updater = spawn(args, app, work / "updater.log", inWindow ? x->display() : std::string());
        bool exited = false;
        while (since(t0) < 600) {
            std::string log = readFile(work / "updater.log");
            if (inWindow ? log.find("finish prompt shown") != std::string::npos
                         : readFile(app / "Orvana/assets/ver.zpk") == list) {
                run.ok = true;
                break;
            }
            int status;
            if (waitpid(updater, &status, WNOHANG) == updater) {
                run.why = "the updater exited";
                exited = true;
                break;
            }
            // The update error view waits for a click: a failed download ends the run now.
            if (log.find("_errorCnt: ") != std::string::npos) {
                run.why = "a download failed";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run.toPrompt = since(t0);
        run.seconds = run.toPrompt;
        if (!exited) run.cpu = cpuSeconds(updater);
        if (run.ok && idleShare < 0 && (inWindow || !windowed)) {
            // The finish prompt waits for a click: what does the waiting cost? Not timed.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            double cpu0 = cpuSeconds(updater);
            std::this_thread::sleep_for(std::chrono::seconds(3));
            idleShare = (cpuSeconds(updater) - cpu0) / 3;
        }
        run.peakMiB = exited ? 0 : double(peakRssKiB(updater)) / 1024.0;
        if (!exited && inWindow) {
            std::string maps = readFile("/proc/" + std::to_string(updater) + "/maps");
            run.loadedGl = maps.find("libGL") != std::string::npos || maps.find("_dri.so") != std::string::npos ||
                           maps.find("libgallium") != std::string::npos;
        }
        if (run.ok && inWindow) {
            if (readFile(app / "Orvana/assets/ver.zpk") != list) {
                run.ok = false;
                run.why = "the list was not swapped";
            }
            // As a user would, again when the first click came before the prompt took it.
            auto t1 = Clock::now();
            for (int i = 0; i < 8 && !exited; ++i) {
                spawnWait({"xdotool", "search", "--onlyvisible", "--name", "Tarvo3D", "mousemove", "--window", "%1", "266",
                           "174", "click", "1"},
                          work, x->display());
                for (auto until = Clock::now() + std::chrono::seconds(2); Clock::now() < until;) {
                    int status;
                    rusage ru{};
                    if (wait4(updater, &status, WNOHANG, &ru) == updater) {
                        exited = true;
                        run.peakMiB = std::max(run.peakMiB, ru.ru_maxrss / 1024.0);
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
            run.seconds += since(t1);
            if (!exited) {
                run.ok = false;
                run.why = "the click did not end it";
            }
        }
        if (!exited) {
            kill(updater, SIGTERM);
            waitpid(updater, nullptr, 0);
        }
        if (!run.ok)
            std::printf("OrvanaUpdate%s FAILED after %.2f s: %s (log: %s)\n", inWindow ? " in a window" : "",
                        run.seconds, run.why, (work / "updater.log").c_str());
        return run;
    };

    std::vector<double> ours, oursPeak, win, winPrompt, winPeak, bare, synced, curlPeak;
    bool failed = false;
    for (int r = 0; r < repeat && !failed; ++r) {
        double load = loadAverage();
        Run headless = runUpdater(false);
        if (!headless.ok) {
            failed = true;
            break;
        }
        Run inWindow;
        if (windowed) {
            inWindow = runUpdater(true);
            if (!inWindow.ok) {
                failed = true;
                break;
            }
        }

        // ---- curl --parallel, the same files, then sync ----
        fs::remove_all(out);
        fs::create_directories(out);
        ::sync();
        auto t1 = Clock::now();
        pid_t curl = spawn({"curl", "--silent", "--fail", "--parallel", "--parallel-max", "16", "-K",
                            (work / "curl.cfg").string()});
        int status = 0;
        rusage ru{};
        wait4(curl, &status, 0, &ru);
        double curlTime = since(t1);
        ::sync();
        double syncedTime = since(t1);
        int curlExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        double curlCpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
        std::printf("run %d (load %.1f): headless %.2f s (cpu %.2f s), %.1f MiB | window %.2f s (prompt at %.2f s, cpu "
                    "%.2f s), %.1f MiB%s | curl %.2f s (exit %d, cpu %.2f s), %.1f MiB | curl + sync %.2f s\n",
                    r + 1, load, headless.seconds, headless.cpu, headless.peakMiB, inWindow.seconds, inWindow.toPrompt,
                    inWindow.cpu, inWindow.peakMiB, inWindow.loadedGl ? ", GL loaded" : "", curlTime, curlExit, curlCpu,
                    ru.ru_maxrss / 1024.0, syncedTime);
        if (curlExit != 0) failed = true;
        ours.push_back(headless.seconds);
        oursPeak.push_back(headless.peakMiB);
        win.push_back(inWindow.seconds);
        winPrompt.push_back(inWindow.toPrompt);
        winPeak.push_back(inWindow.peakMiB);
        bare.push_back(curlTime);
        synced.push_back(syncedTime);
        curlPeak.push_back(ru.ru_maxrss / 1024.0);
    }

    kill(nginx, SIGTERM);
    waitpid(nginx, nullptr, 0);
    x.reset();
    fs::remove_all(out);
    if (failed) return 1;

    std::printf("OrvanaUpdate headless, start to swapped: median %.2f s, peak RSS %.1f MiB\n", median(ours),
                median(oursPeak));
    if (windowed)
        std::printf("OrvanaUpdate in a window, start to ended by the click: median %.2f s (prompt at %.2f s), "
                    "peak RSS %.1f MiB (%.1f MiB over headless)\n",
                    median(win), median(winPrompt), median(winPeak), median(winPeak) - median(oursPeak));
    std::printf("idle CPU at the finish prompt: %.1f %% of one core\n", idleShare * 100);
    std::printf("curl --parallel-max 16: median %.2f s, peak RSS %.1f MiB; with sync %.2f s\n", median(bare),
                median(curlPeak), median(synced));
    std::printf("time ratio headless/curl: %.2f, headless/(curl + sync): %.2f\n", median(ours) / median(bare),
                median(ours) / median(synced));
    if (windowed)
        std::printf("time ratio window/curl: %.2f, window/(curl + sync): %.2f\n", median(win) / median(bare),
                    median(win) / median(synced));
    if (!std::getenv("ORVANA_BENCH_KEEP")) fs::remove_all(work);
    return 0;
}
