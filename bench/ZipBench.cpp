// Archive writing and reading against Info-ZIP's zip and unzip, measured in the same run.
//
//   ZipBench [--mib 1024] [--files 10000] [--dir /tmp/zipbench] [--threads 0]
//
// Builds a folder of mixed text and binary files, then times (wall clock and peak RSS of a
// child process each): our parallel writer to a file, `zip -r -q -6`, our streamed reader
// extracting every entry, and `unzip -q -o`.
#include <fcntl.h>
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
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "bench/support/BenchData.h"
#include "kit/app/FileStream.h"
#include "kit/display/Error.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "zip/FZip.h"
#include "zip/FZipEvent.h"
#include "zip/FZipWriter.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    size_t mib = 1024;
    size_t files = 10000;
    std::string dir = "/tmp/zipbench";
    unsigned threads = 0;
};

// What one child process cost and how it ended, filled by inChild. A status of 0 is success;
// otherwise it is the exit code, or -1 if the child did not exit by itself, for instance when a
// signal ended it.
struct Measure {
    double seconds = 0;
    long peakKiB = 0;
    int status = 0;
};

using bench::makeContent;
using bench::rng;

// Spreads o.files files over up to fifty folders. The fixed starting state and the per-file seeds
// make equal options give an equal tree on each run.
void generate(const Options& o, const std::string& root) {
    size_t total = o.mib << 20;
    size_t avg = total / o.files;
    uint64_t st = 12345;
    size_t written = 0;
    for (size_t i = 0; i < o.files; ++i) {
        // Sizes spread from a few bytes to about four times the average.
        size_t left = total - written;
        // A draw runs from 0 to twice the average, capped by what is left, and the last file takes
        // the whole remainder so that the total comes out exact. With the defaults avg is 107374,
        // so a draw is at most 214748 bytes.
        size_t n = i + 1 == o.files ? left : std::min(left, size_t(rng(st) % (avg * 2 + 1)));
        std::string name = root + "/d" + std::to_string(i % 50) + "/f" + std::to_string(i) + (i % 3 ? ".txt" : ".bin");
        fs::create_directories(fs::path(name).parent_path());
        std::ofstream f(name, std::ios::binary);
        // Two of three files are text, kind 0. The .bin ones alternate between random bytes and
        // 16-byte records: i = 0 gives kind 1, i = 3 kind 2, i = 6 kind 1 again.
        std::string c = makeContent(n, i * 7919 + 1, int(i % 3 == 0 ? 1 + (i / 3) % 2 : 0));
        f.write(c.data(), std::streamsize(c.size()));
        written += n;
    }
}

// Runs body in a forked child so that wait4 returns the resource usage of that run alone. The time
// includes fork and exit. Whatever body changes in memory, or in the working directory, stays in
// the child; only the exit code comes back.
Measure inChild(const std::function<int()>& body) {
    std::fflush(stdout);  // or the child repeats what is buffered
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // Starts as a failure, so a body that throws a standard exception ends with exit code 1.
        int rc = 1;
        try {
            rc = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "failed: %s\n", e.what());
        }
        // _exit flushes no stdio, hence the flush first. It also skips the exit handlers and
        // static destructors inherited from the parent, which are the parent's to run.
        std::fflush(stdout);
        _exit(rc);
    }
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    Measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Linux gives this value in KiB; report divides it by 1024 to print MiB.
    m.peakKiB = ru.ru_maxrss;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

// Starts a program found through PATH, its arguments passed as they are with no shell in between.
// The chdir happens in the child, so relative paths resolve against cwd while the parent stays
// where it is. The lambda returns 2 if cwd can't be entered, and 127 if execvp comes back, which
// it does only on failure.
Measure command(const std::vector<std::string>& argv, const std::string& cwd) {
    return inChild([&] {
        if (chdir(cwd.c_str()) != 0) return 2;
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        return 127;
    });
}

std::vector<uint8_t> readWhole(const std::string& path) {
    std::vector<uint8_t> v;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return v;
    struct stat st {};
    fstat(fd, &st);
    v.resize(size_t(st.st_size));
    size_t done = 0;
    // read may deliver less than asked, so the loop goes on up to the size fstat gave. If the file
    // ends sooner, the resize below drops the unfilled tail.
    while (done < v.size()) {
        ssize_t n = ::read(fd, v.data() + done, v.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    v.resize(done);
    return v;
}

void writeWhole(const std::string& path, const uint8_t* data, size_t n) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, data + done, n - done);
        if (w <= 0) break;
        done += size_t(w);
    }
    ::close(fd);
}

// Each file is read whole and then handed to the writer, so disk reading is part of the measured
// time. Folders get no entries of their own. finish must come before the stream under the writer
// is closed.
int writeOurs(const Options& o, const std::string& src, const std::string& archive) {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(src))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), src).string());
    // Directory iteration has no specified order. Sorting fixes the entry order and keeps the
    // files of one folder together, which helps readOurs.
    std::sort(names.begin(), names.end());
    FileStream out;
    out.open(archive, "write");
    FZipWriter w(&out, o.threads);
    auto now = Date::now();
    for (auto& n : names) w.addFile(n, readWhole(src + "/" + n), now);
    w.finish();
    out.close();
    return 0;
}

// Extraction happens in the FILE_LOADED listener, so it has to be registered before loadInput
// runs. A false result from loadInput becomes exit code 3, which report prints as FAILED.
int readOurs(const std::string& archive, const std::string& dest) {
    FileStream in;
    in.open(archive, "read");
    auto zip = make<FZip>();
    std::string madeDir;
    zip->addEventListener(FZipEvent::FILE_LOADED, closure([&](const DynArgs& a) {
        FZipFile* f = a[0].as<FZipEvent>()->file.get();
        std::string path = dest + "/" + f->get_filename();
        if (path.back() == '/') {  // a folder entry
            fs::create_directories(path);
            return Dynamic();
        }
        std::string parent = fs::path(path).parent_path().string();
        if (parent != madeDir) {
            fs::create_directories(parent);
            madeDir = parent;
        }
        auto content = f->get_content();
        writeWhole(path, content->data(), content->size());
        content->clear();  // done with it: keeps memory independent of the archive
        return Dynamic();
    }));
    return zip->loadInput(&in) ? 0 : 3;
}

// Whole-buffer deflate and inflate at level 6: zlib against libdeflate, same input.
void compareCodecs() {
    std::string input;
    // Yields 48 pieces of 1 MiB: 32 of text, 8 of random bytes and 8 of records, the same mix of
    // kinds as in generate.
    for (int i = 0; input.size() < (size_t(48) << 20); ++i) input += makeContent(1 << 20, uint64_t(i) * 31 + 7, i % 3 == 0 ? 1 + (i / 3) % 2 : 0);
    auto secs = [](auto&& f) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    const size_t chunk = 128 * 1024;  // about one entry
    std::vector<std::vector<uint8_t>> zpacked, lpacked;
    double zc = secs([&] {
        for (size_t at = 0; at < input.size(); at += chunk) {
            size_t n = std::min(chunk, input.size() - at);
            z_stream z{};
            // Window bits of -15 select raw deflate with no zlib header, the form libdeflate's
            // deflate calls use too. Here each buffer sets up its own stream, while the libdeflate
            // loop reuses one compressor.
            deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
            // The bound depends on the initialised stream, and a buffer of this size lets a single
            // Z_FINISH call complete.
            std::vector<uint8_t> out(deflateBound(&z, uLong(n)));
            z.next_in = reinterpret_cast<Bytef*>(input.data() + at);
            z.avail_in = uInt(n);
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, Z_FINISH);
            out.resize(z.total_out);
            deflateEnd(&z);
            zpacked.push_back(std::move(out));
        }
    });
    double lc = secs([&] {
        libdeflate_compressor* c = libdeflate_alloc_compressor(6);
        for (size_t at = 0; at < input.size(); at += chunk) {
            size_t n = std::min(chunk, input.size() - at);
            std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, n));
            out.resize(libdeflate_deflate_compress(c, input.data() + at, n, out.data(), out.size()));
            lpacked.push_back(std::move(out));
        }
        libdeflate_free_compressor(c);
    });
    // Both decoders read lpacked, so they work on identical bytes. One chunk of room is enough, as
    // no buffer was packed from more than that.
    std::vector<uint8_t> plain(chunk);
    double zd = secs([&] {
        for (auto& p : lpacked) {
            z_stream z{};
            inflateInit2(&z, -15);
            z.next_in = p.data();
            z.avail_in = uInt(p.size());
            z.next_out = plain.data();
            z.avail_out = uInt(plain.size());
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
    });
    double ld = secs([&] {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        size_t got;
        for (auto& p : lpacked) libdeflate_deflate_decompress(d, p.data(), p.size(), plain.data(), plain.size(), &got);
        libdeflate_free_decompressor(d);
    });
    // The ratios are packed size over input size, so lower is smaller: 12 MiB out of 48 would
    // print 0.250.
    size_t zs = 0, ls = 0;
    for (auto& p : zpacked) zs += p.size();
    for (auto& p : lpacked) ls += p.size();
    double mib = double(input.size()) / (1 << 20);
    std::printf("codec, %.0f MiB in 128 KiB buffers, level 6:\n", mib);
    std::printf("  deflate  zlib %7.1f MiB/s (ratio %.3f)   libdeflate %7.1f MiB/s (ratio %.3f)\n", mib / zc,
                double(zs) / double(input.size()), mib / lc, double(ls) / double(input.size()));
    std::printf("  inflate  zlib %7.1f MiB/s                 libdeflate %7.1f MiB/s\n", mib / zd, mib / ld);
}

void report(const char* what, const Measure& m, const std::string& file) {
    double mib = 0;
    // The size is printed only for an archive that exists and is not empty; the read runs pass no
    // file.
    if (!file.empty() && fs::exists(file)) mib = double(fs::file_size(file)) / (1 << 20);
    std::printf("%-28s %8.2f s %9.1f MiB peak RSS", what, m.seconds, double(m.peakKiB) / 1024);
    if (mib > 0) std::printf("   archive %.1f MiB", mib);
    std::printf("%s\n", m.status == 0 ? "" : "   (FAILED)");
}

}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    Options o;
    // Arguments are taken in pairs: an unknown key is skipped along with its value, and a last key
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--mib") o.mib = std::stoul(argv[i + 1]);
        else if (k == "--files") o.files = std::stoul(argv[i + 1]);
        else if (k == "--dir") o.dir = argv[i + 1];
        else if (k == "--threads") o.threads = unsigned(std::stoul(argv[i + 1]));
    }
    std::string src = o.dir + "/src";
    // The marker name carries both sizes, for example .complete-1024-10000, so changing either
    // option builds a new tree.
    if (!fs::exists(src + "/.complete-" + std::to_string(o.mib) + "-" + std::to_string(o.files))) {
        // This deletes everything under --dir, not just src, so the option must name a folder that
        // holds nothing else.
        fs::remove_all(o.dir);
        std::printf("generating %zu files, %zu MiB in %s ...\n", o.files, o.mib, src.c_str());
        generate(o, src);
        // The marker is made only after generate returns, so an interrupted build is redone next
        // time. Once moved into src it is archived along with the other files.
        std::ofstream(src + "/../.complete-" + std::to_string(o.mib) + "-" + std::to_string(o.files));
        fs::rename(o.dir + "/.complete-" + std::to_string(o.mib) + "-" + std::to_string(o.files),
                   src + "/.complete-" + std::to_string(o.mib) + "-" + std::to_string(o.files));
    }
    std::string ours = o.dir + "/ours.zip", theirs = o.dir + "/theirs.zip";
    // zip updates an archive that already exists, so a leftover one would change what is measured.
    fs::remove(ours);
    fs::remove(theirs);
    std::printf("%u cores\n", std::thread::hardware_concurrency());
    compareCodecs();
    // Warm the page cache once so that neither side pays for the first read.
    command({"sh", "-c", "cat $(find . -type f) > /dev/null"}, src);

    report("write: FZipWriter", inChild([&] { return writeOurs(o, src, ours); }), ours);
    // Running inside src on "." gives entry names relative to src, as writeOurs does.
    report("write: zip -r -q -6", command({"zip", "-r", "-q", "-6", theirs, "."}, src), theirs);

    fs::remove_all(o.dir + "/out-ours");
    fs::remove_all(o.dir + "/out-unzip");
    fs::create_directories(o.dir + "/out-ours");
    report("read: FZip stream + extract", inChild([&] { return readOurs(ours, o.dir + "/out-ours"); }), "");
    report("read: unzip -q -o (ours)", command({"unzip", "-q", "-o", ours, "-d", o.dir + "/out-unzip"}, o.dir), "");
    // Old trees are removed between runs, outside the timing, so that each extraction creates its
    // files anew.
    fs::remove_all(o.dir + "/out-ours");
    fs::create_directories(o.dir + "/out-ours");
    report("read: FZip of zip's archive", inChild([&] { return readOurs(theirs, o.dir + "/out-ours"); }), "");
    fs::remove_all(o.dir + "/out-unzip");
    report("read: unzip of zip's archive", command({"unzip", "-q", "-o", theirs, "-d", o.dir + "/out-unzip"}, o.dir), "");
    // Both trees now come from zip's archive, so this checks our reader against unzip on the same
    // input. diff exits with 0 only if it finds no difference.
    Measure diff = command({"diff", "-r", "-q", "out-ours", "out-unzip"}, o.dir);
    std::printf("extracted trees identical: %s\n", diff.status == 0 ? "yes" : "NO");
    return 0;
}
