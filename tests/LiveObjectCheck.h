#pragma once
// The leak check the kit and UI tests run after their reset: an object born during a test
// and still alive once the test's state is reset again has leaked (a cycle, or a static
// nobody clears). The check names the leaked classes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include "runtime/Object.h"

class LiveObjectCheck {
public:
    // Run-long caches that rightly outlive the test that first filled them.
    static bool allowed(const std::string& cls) {
        static const char* const kRunLong[] = {
            "ClassInfo",  // the class registry: interfaces and vector classes declared on first use
            "Font",       // the font cache: a face is loaded once per process
        };
        return std::find(std::begin(kRunLong), std::end(kRunLong), cls) != std::end(kRunLong);
    }

    void start() {
        Object::trackLive(true);
        _mark = Object::liveMark();
        _startCount = Object::liveCount();
    }

    // "" when nothing leaked, else what did: "3 objects left alive (...): Button, Timer x2".
    // A background job that has just delivered its outcome may still hold its last
    // references for a moment, so the answer waits up to a second for them to go.
    std::string leaks() const {
        std::string r = look();
        for (int i = 0; i < 200 && !r.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            r = look();
        }
        return r;
    }

private:
    std::string look() const {
        std::string names;
        int64_t n = 0;
        for (const auto& [cls, count] : Object::liveSince(_mark)) {
            if (allowed(cls)) continue;
            if (!names.empty()) names += ", ";
            names += cls;
            if (count > 1) names += " x" + std::to_string(count);
            n += count;
        }
        if (n == 0) return {};
        return std::to_string(n) + " object" + (n == 1 ? "" : "s") + " left alive (live count " +
               std::to_string(_startCount) + " -> " + std::to_string(Object::liveCount()) + "): " + names;
    }

    uint64_t _mark = 0;
    int64_t _startCount = 0;
};

// The test of the check itself runs a leaking test, disabled in normal runs, in a process
// of its own: its exit status and everything it printed.
struct LeakingTestRun {
    int status = -1;
    std::string out;
};
inline LeakingTestRun runDisabledTestAlone(const std::string& fullName) {
    std::string cmd = std::filesystem::read_symlink("/proc/self/exe").string() +
                      " --gtest_also_run_disabled_tests --gtest_filter=" + fullName + " 2>&1";
    LeakingTestRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    r.status = pclose(p);
    return r;
}
