#pragma once
// Helpers of the browser-emulation tests: a fresh working directory per test.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace browsertest {

// Makes a new empty folder the working directory; restores and removes it afterwards.
class TempWorkingDir {
public:
    TempWorkingDir() {
        _old = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "browser-XXXXXX").string();
        _dir = ::mkdtemp(tmpl.data());
        std::filesystem::current_path(_dir);
    }
    ~TempWorkingDir() {
        std::error_code ec;
        std::filesystem::current_path(_old, ec);
        // A test may have made a folder read-only.
        for (auto& e : std::filesystem::recursive_directory_iterator(_dir, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(_dir, ec);
    }
    const std::filesystem::path& path() const { return _dir; }

private:
    std::filesystem::path _old;
    std::filesystem::path _dir;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace browsertest
