#pragma once
// Shared pieces of the fuzz targets: one-time start-up, a private working folder, and a
// failure that libFuzzer records as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"

namespace fuzz {

namespace fs = std::filesystem;

inline void quietTrace(const String&) {}

// Classes registered, traces dropped (they would drown the fuzzer's own output).
inline void start() {
    static bool done = [] {
        ClassRegistration::runAll();
        setTraceSink(&quietTrace);
        return true;
    }();
    (void)done;
}

[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::abort();
}

// A folder of its own under the system's temporary folder, made the working directory
// once; `fresh` empties a sandbox inside it for each input.
class Sandbox {
public:
    explicit Sandbox(const char* name) {
        _outer = fs::temp_directory_path() / (std::string("orvana-fuzz-") + name + "-" + std::to_string(::getpid()));
        fs::create_directories(_outer);
        _inner = _outer / "work";
    }
    const fs::path& outer() const { return _outer; }
    const fs::path& inner() const { return _inner; }
    // An empty sandbox, made the working directory.
    void fresh() {
        fs::current_path(_outer);
        std::error_code ec;
        fs::remove_all(_inner, ec);
        fs::create_directories(_inner);
        fs::current_path(_inner);
    }

private:
    fs::path _outer, _inner;
};

// Path (relative to root) -> size and contents of every file, and every folder, below root.
inline std::map<std::string, std::string> listing(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = fs::relative(it->path(), root, ec).string();
        if (it->is_symlink(ec)) out[rel] = "symlink";
        else if (it->is_directory(ec)) out[rel] = "dir";
        else out[rel] = std::to_string(it->file_size(ec));
    }
    return out;
}

}  // namespace fuzz
