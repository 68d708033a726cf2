// The updater core against the common tools, each side in a child process of its own
// (wall clock, CPU time and peak RSS from wait4), each pair repeated and the medians shown:
//   update   2,000 files of 1-64 KiB and 5 large ones (plain, zlib and ZIP-wrapped in turn)
//            from a loopback nginx, version check to swapped list, against
//            `curl --parallel --parallel-max 16` fetching the same URLs;
//   backup   FileHelper::foldCompress of a client folder (1 GiB, 10,000 files by default,
//            plus --big files of --big-mib MiB of random data) against `zip -r -q -6` and
//            against eight `zip -6` processes side by side, each on an eighth of the files
//            (balanced by size);
//   restore  FileHelper::foldDecode of that archive against `unzip -q -o`, into an empty
//            folder and over the restored files (runs with the backup, which makes it;
//            --only restore makes the archive once and compares the restores alone).
//
//   UpdaterCoreBench [--only update|backup|restore] [--dir /tmp/orvana-corebench]
//                    [--mib 1024] [--files 10000] [--large-mib 100] [--large-count 5] [--repeat 3] [--keep]
//                    [--big 0] [--big-mib 200]
//
// The data is generated under --dir and removed at the end unless --keep is given.
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchData.h"
#include "kit/app/TransferEngine.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "src/FileHelper.h"
#include "src/UpdateManager.h"
#include "src/VersionLoader.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::string only;
    std::string dir = "/tmp/orvana-corebench";
    size_t mib = 1024;
    size_t files = 10000;
    size_t largeMib = 100;
    size_t largeCount = 5;
    int repeat = 3;
    bool keep = false;
    size_t big = 0;
    size_t bigMib = 200;
};

struct Measure {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system, all threads
    long peakKiB = 0;
    int status = 0;
};

using bench::makeContent;
using bench::rng;
using bench::zipOf;
using bench::zlibOf;

void writeFile(const fs::path& p, const std::string& data) { bench::writeFile(p.string(), data); }

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs body in a child with standard output and error sent to logPath (the traces).
Measure inChild(const std::function<int()>& body, const std::string& cwd, const std::string& logPath = "/dev/null") {
    std::fflush(stdout);
    std::fflush(stderr);
    // A child starts with the pages of this process: give back what generating the data used.
    malloc_trim(0);
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int rc = 1;
        prctl(PR_SET_NAME, "measured", 0, 0, 0);  // tells the measured side apart in a profile
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        try {
            rc = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "failed: %s\n", e.what());
        }
        std::fflush(stdout);
        _exit(rc);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    Measure m;
    m.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    m.peakKiB = ru.ru_maxrss;
    m.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

Measure command(const std::vector<std::string>& argv, const std::string& cwd) {
    return inChild(
        [&] {
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            return 127;
        },
        cwd);
}

double loadAverage() {
    double l = 0;
    std::ifstream("/proc/loadavg") >> l;
    return l;
}

struct Peer {
    const char* name;
    std::function<void()> prepare;  // before each of its runs, outside the timing
    std::function<Measure()> run;
};

// Runs ours and each peer `repeat` times, alternating, and prints each run and the medians.
// prepare(true) runs before each of ours, outside the timing.
void compareAll(const char* title, int repeat, const std::function<void()>& prepare, const std::function<Measure()>& ours,
                const std::vector<Peer>& peers) {
    std::vector<Measure> a;
    std::vector<std::vector<Measure>> b(peers.size());
    for (int r = 0; r < repeat; ++r) {
        prepare();
        double load = loadAverage();
        Measure m = ours();
        std::printf("  run %d (load %4.1f): ours %6.2f s (cpu %6.2f s) %7.1f MiB%s", r + 1, load, m.seconds,
                    m.cpuSeconds, m.peakKiB / 1024.0, m.status ? (" FAILED " + std::to_string(m.status)).c_str() : "");
        a.push_back(m);
        for (size_t k = 0; k < peers.size(); ++k) {
            peers[k].prepare();
            Measure p = peers[k].run();
            std::printf(" | %s %6.2f s (cpu %6.2f s) %7.1f MiB%s", peers[k].name, p.seconds, p.cpuSeconds,
                        p.peakKiB / 1024.0, p.status ? " FAILED" : "");
            b[k].push_back(p);
        }
        std::printf("\n");
    }
    auto median = [](std::vector<Measure> v, auto key) {
        std::sort(v.begin(), v.end(), [&](const Measure& x, const Measure& y) { return key(x) < key(y); });
        return key(v[v.size() / 2]);
    };
    auto secs = [](const Measure& m) { return m.seconds; };
    auto peak = [](const Measure& m) { return double(m.peakKiB) / 1024.0; };
    double ma = median(a, secs);
    std::printf("%s median: ours %.2f s, peak %.1f MiB", title, ma, median(a, peak));
    for (size_t k = 0; k < peers.size(); ++k) {
        double mb = median(b[k], secs);
        std::printf(" | %s %.2f s, peak %.1f MiB | ours/%s %.2f", peers[k].name, mb, median(b[k], peak), peers[k].name,
                    ma / mb);
    }
    std::printf("\n");
}

// Ours against one peer; prepare(forOurs) runs before each measurement, outside the timing.
void compare(const char* title, int repeat, const std::function<void(bool forOurs)>& prepare,
             const std::function<Measure()>& ours, const char* peerName, const std::function<Measure()>& peer) {
    compareAll(title, repeat, [&] { prepare(true); }, ours, {{peerName, [&] { prepare(false); }, peer}});
}

// ---- Backup and restore ----

// The client folder: o.files files, o.mib MiB in all, in 50 folders two levels deep.
void generateClient(const Options& o, const fs::path& client) {
    size_t total = o.mib << 20;
    size_t avg = total / o.files;
    uint64_t st = 12345;
    size_t written = 0;
    for (size_t i = 0; i < o.files; ++i) {
        size_t left = total - written;
        size_t n = i + 1 == o.files ? left : std::min(left, size_t(rng(st) % (avg * 2 + 1)));
        fs::path p = client / (std::string("d") + std::to_string(i % 10)) / (std::string("e") + std::to_string(i % 50)) /
                     (std::string("f") + std::to_string(i) + (i % 3 ? ".txt" : ".bin"));
        writeFile(p, makeContent(n, i * 7919 + 1, int(i % 3 == 0 ? 1 + (i / 3) % 2 : 0)));
        written += n;
    }
    for (size_t i = 0; i < o.big; ++i)
        writeFile(client / "big" / ("r" + std::to_string(i) + ".bin"), makeContent(o.bigMib << 20, 777 + i, 1));
    writeFile(client / "assets/ver.zpk", "<files ver=\"1.0.0\"/>");
}

// The client's files in eight lists of about equal bytes, for eight zip processes.
std::vector<fs::path> eighths(const fs::path& src) {
    std::vector<std::pair<uintmax_t, std::string>> files;
    for (auto& e : fs::recursive_directory_iterator(src / "Orvana"))
        if (e.is_regular_file()) files.push_back({e.file_size(), fs::relative(e.path(), src).string()});
    std::sort(files.rbegin(), files.rend());
    std::vector<uintmax_t> load(8, 0);
    std::vector<std::string> lists(8);
    for (auto& [size, name] : files) {
        size_t k = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[k] += size;
        lists[k] += name + "\n";
    }
    std::vector<fs::path> out;
    for (int k = 0; k < 8; ++k) {
        fs::path p = src / ("eighth" + std::to_string(k) + ".txt");
        writeFile(p, lists[size_t(k)]);
        out.push_back(p);
    }
    return out;
}

void benchBackupRestore(const Options& o, bool withBackup) {
    fs::path root = fs::path(o.dir) / "archive";
    fs::path src = root / "src";
    std::string stamp = ".complete-" + std::to_string(o.mib) + "-" + std::to_string(o.files) + "-" +
                        std::to_string(o.big) + "x" + std::to_string(o.bigMib);
    if (!fs::exists(src / stamp)) {
        fs::remove_all(root);
        std::printf("generating the client folder: %zu files, %zu MiB ...\n", o.files, o.mib);
        generateClient(o, src / "Orvana");
        writeFile(src / stamp, "");
    }
    fs::path ours = src / "Orvana1.0.0.zip", theirs = src / "peer.zip";
    // Warm the page cache once so that neither side pays for the first read.
    command({"sh", "-c", "find Orvana -type f -exec cat {} + > /dev/null"}, src.string());

    if (!withBackup) {
        // Only the archive the restores read.
        fs::remove(ours);
        if (inChild([&] { return FileHelper::foldCompress("Orvana", "./Orvana1.0.0.zip", [](double) {}) ? 0 : 1; },
                    src.string())
                .status != 0) {
            std::printf("backup FAILED\n");
            return;
        }
    } else {
        std::printf("backup: %zu files, %zu MiB, %u cores\n", o.files, o.mib, std::thread::hardware_concurrency());
        compare(
            "backup", o.repeat,
            [&](bool forOurs) { fs::remove(forOurs ? ours : theirs); },
            [&] {
                return inChild([&] { return FileHelper::foldCompress("Orvana", "./Orvana1.0.0.zip", [](double) {}) ? 0 : 1; },
                               src.string());
            },
            "zip -6", [&] { return command({"zip", "-r", "-q", "-6", "peer.zip", "Orvana"}, src.string()); });
        std::printf("  archives: ours %.1f MiB, zip %.1f MiB; unzip -t of ours: %s\n",
                    double(fs::file_size(ours)) / 1048576, double(fs::file_size(theirs)) / 1048576,
                    command({"unzip", "-tq", ours.string()}, src.string()).status == 0 ? "ok" : "FAILED");
        std::vector<fs::path> lists = eighths(src);
        std::string eight;
        for (int k = 0; k < 8; ++k)
            eight += "zip -q -6 part" + std::to_string(k) + ".zip -@ < " + lists[size_t(k)].string() + " & ";
        eight += "wait";
        compare(
            "backup vs 8 zip", o.repeat,
            [&](bool forOurs) {
                if (forOurs) fs::remove(ours);
                for (int k = 0; k < 8; ++k) fs::remove(src / ("part" + std::to_string(k) + ".zip"));
            },
            [&] {
                return inChild([&] { return FileHelper::foldCompress("Orvana", "./Orvana1.0.0.zip", [](double) {}) ? 0 : 1; },
                               src.string());
            },
            "8 x zip -6", [&] { return command({"sh", "-c", eight}, src.string()); });
        for (int k = 0; k < 8; ++k) {
            fs::remove(src / ("part" + std::to_string(k) + ".zip"));
            fs::remove(lists[size_t(k)]);
        }
    }

    fs::path outOurs = root / "restore-ours", outPeer = root / "restore-unzip";
    std::printf("restore of our archive into an empty folder\n");
    compare(
        "restore", o.repeat,
        [&](bool forOurs) {
            fs::path out = forOurs ? outOurs : outPeer;
            fs::remove_all(out);
            fs::create_directories(out);
            sync();
        },
        [&] { return inChild([&] { return FileHelper::foldDecode(ours.string(), [](double) {}) ? 0 : 1; }, outOurs.string()); },
        "unzip", [&] { return command({"unzip", "-q", "-o", ours.string(), "-d", outPeer.string()}, root.string()); });
    bool same = command({"diff", "-r", "-q", (outOurs / "Orvana").string(), (src / "Orvana").string()}, "").status == 0;
    std::printf("  restored tree identical to the client folder: %s\n", same ? "yes" : "NO");

    std::printf("restore over an existing client folder (files replaced)\n");
    compare(
        "restore-over", o.repeat, [&](bool) { sync(); },
        [&] { return inChild([&] { return FileHelper::foldDecode(ours.string(), [](double) {}) ? 0 : 1; }, outOurs.string()); },
        "unzip", [&] { return command({"unzip", "-q", "-o", ours.string(), "-d", outPeer.string()}, root.string()); });
    fs::remove_all(outOurs);
    fs::remove_all(outPeer);
    fs::remove(ours);
    fs::remove(theirs);
}

// ---- Update ----

constexpr int kSmall = 2000, kPort = 18941;

// The update inside this process: version check, downloads, swap of files and list.
int runUpdate(const std::string& domain, const std::string& expectedList) {
    // As the application's frame loop: transfer records and job results share one queue.
    TransferEngine::setMainThreadPoster([](TransferEngine::Task t) { MainThreadQueue::post(std::move(t)); });
    Ref<VersionLoader> loader = make<VersionLoader>(domain, "1.1.0");
    int checked = 0, failed = 0;
    loader->addEventListener("complete", closure([&](const DynArgs&) { ++checked; return Dynamic(); }));
    loader->addEventListener("ioError", closure([&](const DynArgs&) { ++failed; return Dynamic(); }));
    auto pump = [](const std::function<bool()>& done) {
        auto until = Clock::now() + std::chrono::minutes(30);
        while (!done() && Clock::now() < until) {
            TransferEngine::drainMainThread();
            MainThreadQueue::drain();
            if (done()) break;
            MainThreadQueue::waitUntil(KitClock::now() + 2);
        }
        return done();
    };
    auto t0 = Clock::now();
    auto phase = [&t0](const char* name) {
        auto now = Clock::now();
        std::fprintf(stderr, "phase %s: %.2f s\n", name, std::chrono::duration<double>(now - t0).count());
        t0 = now;
    };
    loader->start();
    if (!pump([&] { return checked + failed > 0; }) || failed) return 2;
    phase("version check");
    Ref<UpdateManager> manager =
        make<UpdateManager>(loader->getUpdateList(), nullptr, domain, loader->getDownLoadVer());
    int done = 0, errors = 0;
    manager->addEventListener("complete", closure([&](const DynArgs&) { ++done; return Dynamic(); }));
    manager->addEventListener("ioError", closure([&](const DynArgs&) { ++errors; return Dynamic(); }));
    manager->start();
    if (!pump([&] { return done + errors > 0; }) || errors) return 3;
    phase("downloads, decoded and staged");
    if (!manager->replaceAndClear()) return 4;
    loader->replaceAndClear();
    phase("swap");
    return readFile("Orvana/assets/ver.zpk") == expectedList ? 0 : 5;
}

void benchUpdate(const Options& o) {
    fs::path work = fs::path(o.dir) / "update";
    fs::path www = work / "www", rel = www / "update/1.1.0/x86", app = work / "app", out = work / "curl-out";
    fs::remove_all(work);
    fs::create_directories(work / "logs");
    fs::create_directories(work / "tmp");
    size_t largeSize = o.largeMib << 20;

    const int kLarge = int(o.largeCount);
    std::printf("generating the release: %d files of 1-64 KiB and %d of %zu MiB ...\n", kSmall, kLarge, o.largeMib);
    uint64_t st = 42;
    std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<files ver=\"1.1.0\">\r\n";
    std::vector<std::string> uris;
    uint64_t served = 0, plainTotal = 0;
    for (int i = 0; i < kSmall + kLarge; ++i) {
        bool large = i >= kSmall;
        size_t size = large ? largeSize : 1024 + rng(st) % (63 * 1024 + 1);
        std::string path = large ? std::string("big/b") + std::to_string(i - kSmall) + ".bin"
                                 : std::string("s") + std::to_string(i % 20) + "/f" + std::to_string(i) + ".bin";
        // Half the files compress (text), half do not (random).
        std::string data = makeContent(size, uint64_t(i) * 131 + 7, i % 2 ? 1 : 0), body, uri;
        // A plain file is told apart by its first byte: it must not look wrapped.
        if (i % 3 == 0 && (data[0] == 0x50 || data[0] == 0x78)) data[0] = 0x20;
        switch (i % 3) {
            case 0: body = data; uri = path; break;
            case 1: body = zlibOf(data, 6); uri = path + ".zpk"; break;
            default: body = zipOf(fs::path(path).filename().string(), data, true); uri = path + ".zip"; break;
        }
        writeFile(rel / uri, body);
        uris.push_back("update/1.1.0/x86/" + uri);
        served += body.size();
        plainTotal += size;
        list += "  <file path=\"" + path + "\" ver=\"1\" uri=\"" + uri + "\" size=\"" + std::to_string(body.size()) +
                "\"/>\r\n";
    }
    list += "</files>\r\n";
    writeFile(rel / "assets/ver.zpk", list);
    std::string installedList = "<files ver=\"1.0.0\">\r\n  <file path=\"Orvana.exe\" ver=\"1\"/>\r\n</files>\r\n";

    std::ofstream(work / "nginx.conf")
        << "daemon off;\nworker_processes 4;\npid " << (work / "nginx.pid").string() << ";\n"
        << "error_log " << (work / "logs/error.log").string() << ";\n"
        << "events { worker_connections 1024; }\n"
        << "http { access_log off; sendfile on; keepalive_requests 100000;\n"
        << "  client_body_temp_path " << (work / "tmp").string() << ";\n"
        << "  server { listen 127.0.0.1:" << kPort << " backlog=1024; root " << www.string() << "; } }\n";
    std::string nginxBin = fs::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
    std::fflush(stdout);
    pid_t nginx = fork();
    if (nginx == 0) {
        int fd = ::open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(fd, 2);
        execlp(nginxBin.c_str(), nginxBin.c_str(), "-p", work.c_str(), "-c", (work / "nginx.conf").c_str(), nullptr);
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string domain = "http://127.0.0.1:" + std::to_string(kPort) + "/";
    {
        std::ofstream cfg(work / "curl.cfg");
        for (size_t i = 0; i < uris.size(); ++i)
            cfg << "url = \"" << domain << uris[i] << "\"\noutput = \"" << (out / (std::string("o") + std::to_string(i))).string()
                << "\"\n";
    }
    // Warm nginx's page cache.
    command({"sh", "-c", "find www -type f -exec cat {} + > /dev/null"}, work.string());

    std::printf("update: %.1f MiB served (%.1f MiB plain), plain / zlib / ZIP in turn\n", served / 1048576.0,
                plainTotal / 1048576.0);
    std::string curlCmd = "curl --silent --fail --parallel --parallel-max 16 -K " + (work / "curl.cfg").string();
    auto freshOut = [&] {
        fs::remove_all(out);
        fs::create_directories(out);
        sync();
    };
    compareAll(
        "update", o.repeat,
        [&] {
            fs::remove_all(app);
            writeFile(app / "Orvana/Orvana.exe", "#!/bin/sh\necho ran\n");
            writeFile(app / "Orvana/assets/ver.zpk", installedList);
            sync();
        },
        [&] { return inChild([&] { return runUpdate(domain, list); }, app.string(), (work / "update.log").string()); },
        {{"curl", freshOut, [&] { return command({"sh", "-c", curlCmd}, work.string()); }},
         // A peer that also makes what it wrote durable: each file flushed (16 at a time), then
         // their folder, as the update does before its swap.
         {"curl+sync", freshOut, [&] {
              return command({"sh", "-c",
                              curlCmd + " && find curl-out -type f -print0 | xargs -0 -P 16 -n 64 sync && sync curl-out"},
                             work.string());
          }}});
    std::string log = readFile(work / "update.log");
    for (size_t at = log.find("phase "); at != std::string::npos; at = log.find("phase ", at + 1))
        std::printf("  last run, %s\n", log.substr(at, log.find('\n', at) - at).c_str());
    kill(nginx, SIGTERM);
    waitpid(nginx, nullptr, 0);
    if (!o.keep) fs::remove_all(work);
}

}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (k == "--only") o.only = next();
        else if (k == "--dir") o.dir = next();
        else if (k == "--mib") o.mib = std::stoul(next());
        else if (k == "--files") o.files = std::stoul(next());
        else if (k == "--large-mib") o.largeMib = std::stoul(next());
        else if (k == "--large-count") o.largeCount = std::stoul(next());
        else if (k == "--repeat") o.repeat = std::max(1, std::stoi(next()));
        else if (k == "--keep") o.keep = true;
        else if (k == "--big") o.big = std::stoul(next());
        else if (k == "--big-mib") o.bigMib = std::stoul(next());
    }
    if (o.only.empty() || o.only == "update") benchUpdate(o);
    if (o.only.empty() || o.only == "backup") benchBackupRestore(o, true);
    if (o.only == "restore") benchBackupRestore(o, false);
    if (!o.keep) fs::remove_all(o.dir);
    return 0;
}
