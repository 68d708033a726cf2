#pragma once
// Shared helpers of the archive tests: temporary folders, files, external tools.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "runtime/Exception.h"

namespace ziptest {

namespace fs = std::filesystem;

// A fresh folder, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        _path = fs::temp_directory_path() / ("ziptest-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& path() const { return _path; }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

private:
    fs::path _path;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline Ref<ByteArray> readArray(const std::string& path) { return ByteArray::fromString(readFile(path)); }

// Runs a fixed command line of the test (paths are our own temporary ones); exit status
// and combined output.
struct RunResult {
    int status;
    std::string output;
};
inline RunResult run(const std::string& command) {
    RunResult r{-1, {}};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

inline bool haveTool(const char* name) { return run(std::string("command -v ") + name).status == 0; }

// Text of mixed compressibility, reproducible.
inline std::string sampleText(size_t n, unsigned seed) {
    static const char* words[] = {"alpha ", "beta ", "gamma ", "delta\n", "更新 ", "zip ", "0123 "};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) s += words[rng() % 7];
    s.resize(n);
    return s;
}

inline std::string sampleBinary(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

// The kit error thrown by f, its message; "" when f did not throw one.
inline std::string errorMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        Error* err = asError(e.value());
        return err ? err->message : "(not an error object) " + e.value().toString();
    }
    return "";
}

}  // namespace ziptest
