/*
 * Checks the crash dump writer in two ways. The helpers for file name, calendar time and exception
 * code are called directly and compared with tables. The handler itself can only be tried in a
 * process that dies, so runFaultingChild starts this same test binary again, limited to
 * CrashDumpChild.Fault, with the kind of fault in an environment variable. The parent then reads
 * the wait status and the dump files left in the child's working directory.
 */
#include "src/CrashDumpFilter.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include "UpdaterTestSupport.h"

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;
namespace fs = std::filesystem;

// The code is printed in decimal, so 0xC0000005 becomes 3221225477, and the date and time fields
// are padded with zeros.
TEST(CrashDumpFilter, NameFollowsThePattern) {
    struct Case {
        int y, mo, d, h, mi, s;
        uint32_t code;
        const char* want;
    } cases[] = {
        {2024, 3, 7, 9, 5, 3, 0xC0000005u, "DumpFile-20240307-09-05-03-3221225477.dmp"},
        {1999, 12, 31, 23, 59, 59, 0xC0000094u, "DumpFile-19991231-23-59-59-3221225620.dmp"},
        {2001, 1, 1, 0, 0, 0, 0u, "DumpFile-20010101-00-00-00-0.dmp"},
    };
    for (const Case& c : cases) {
        char buf[260];
        size_t n = CrashDumpFilter::formatName(buf, sizeof(buf), c.y, c.mo, c.d, c.h, c.mi, c.s, c.code);
        EXPECT_STREQ(buf, c.want);
        EXPECT_EQ(n, std::strlen(c.want));
    }
    // A short buffer is cut, never overrun.
    char small[12];
    size_t n = CrashDumpFilter::formatName(small, sizeof(small), 2024, 3, 7, 9, 5, 3, 0xC0000005u);
    // Twelve bytes hold 11 characters and the terminator; the result counts what was written, not
    // the full length.
    EXPECT_EQ(n, 11u);
    EXPECT_STREQ(small, "DumpFile-20");
}

TEST(CrashDumpFilter, CivilTimeMatchesTheCLibrary) {
    // The times sit at calendar edges: 951782400 and 951868799 are the first and last second of 29
    // February 2000, 4102444800 is the start of 2100, and -86401 is 23:59:59 on 30 December 1969,
    // where division has to round down and not towards zero.
    struct Case {
        int64_t t, offset;
    } cases[] = {{0, 0},           {951782400, 0},     {951868799, 0},      {1709802303, 0},
                 {1709802303, 28800}, {1709802303, -18000}, {4102444800LL, 0}, {-86401, 0}};
    for (const Case& c : cases) {
        // Adding the offset first and converting with gmtime_r keeps the expected value
        // independent of the time zone of the machine.
        time_t shifted = time_t(c.t + c.offset);
        struct tm want;
        gmtime_r(&shifted, &want);
        CrashDumpFilter::Civil got = CrashDumpFilter::civilFromEpoch(c.t, c.offset);
        EXPECT_EQ(got.year, want.tm_year + 1900) << c.t;
        EXPECT_EQ(got.month, want.tm_mon + 1) << c.t;
        EXPECT_EQ(got.day, want.tm_mday) << c.t;
        EXPECT_EQ(got.hour, want.tm_hour) << c.t;
        EXPECT_EQ(got.minute, want.tm_min) << c.t;
        EXPECT_EQ(got.second, want.tm_sec) << c.t;
    }
}

TEST(CrashDumpFilter, SignalsMapToWindowsCodes) {
    struct Case {
        int sig, code;
        uint32_t want;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 3221225477u}, {SIGSEGV, SEGV_ACCERR, 3221225477u},
        {SIGFPE, FPE_INTDIV, 0xC0000094u},   {SIGFPE, FPE_FLTDIV, 0xC000008Eu},
        {SIGILL, ILL_ILLOPC, 0xC000001Du},   {SIGILL, ILL_PRVOPC, 0xC0000096u},
        {SIGBUS, BUS_ADRALN, 0x80000002u},   {SIGBUS, BUS_ADRERR, 0xC0000006u},
        {SIGABRT, 0, 0xC0000409u},
    };
    for (const Case& c : cases) EXPECT_EQ(CrashDumpFilter::windowsCode(c.sig, c.code), c.want) << c.sig;
}

// ---- A child process that faults ----

// Runs inside the child only (the parent starts this test binary again with the filter
// set to this test and the kind of fault in the environment).
TEST(CrashDumpChild, Fault) {
    const char* kind = std::getenv("ORVANA_CRASH_CHILD");
    // In an ordinary run the variable is not set, and without this skip the whole test program
    // would crash here.
    if (!kind) GTEST_SKIP() << "runs as a child of the crash tests";
    CrashDumpFilter::install();
    std::string k = kind;
    if (k == "segv") {
        // volatile keeps the compiler from dropping the faulting write.
        volatile int* p = nullptr;
        *p = 1;
    } else if (k == "fpe") {
        // Volatile operands force the division to happen at run time instead of being worked out
        // by the compiler.
        volatile int zero = 0, seven = 7;
        volatile int r = seven / zero;
        (void)r;
    } else if (k == "abort") {
        std::abort();
    } else if (k == "worker") {
        std::thread t([] {
            volatile int* p = nullptr;
            *p = 2;
        });
        // The main thread waits here, so the fault is the worker's alone and the signal ends the
        // whole process.
        t.join();
    } else if (k == "overflow") {
        struct Deep {
            static int down(int n) {
                static volatile bool keepGoing = true;
                // Each call uses up at least 4 KB of stack, and reading pad after the recursive
                // call keeps it from becoming a loop. A handler can report this fault only if it
                // runs on a stack other than the exhausted one.
                volatile char pad[4096];
                pad[0] = char(n);
                if (keepGoing) return down(n + 1) + pad[0];
                return 0;
            }
        };
        Deep::down(0);
    }
    std::_Exit(3);  // not reached when the fault works
}

namespace {
struct ChildResult {
    bool signaled = false;
    // Holds the signal number if a signal ended the child, otherwise the negated exit code, such
    // as -3 when the fault did not happen.
    int signal = 0;
    std::vector<std::string> dumps;
};

ChildResult runFaultingChild(const std::string& kind, const std::string& dir) {
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--gtest_filter=CrashDumpChild.Fault"};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change or go away before
    // execve.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs = {"ORVANA_CRASH_CHILD=" + kind};
    // An inherited value is left out so that the child finds just the one set above; 19 is the
    // length of the name with its equals sign.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ORVANA_CRASH_CHILD=", 19) != 0) envs.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    ChildResult r;
    pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the exit handlers and stream buffers copied from the parent. The codes 120
        // and 121 tell a failed chdir from a failed execve.
        if (chdir(dir.c_str()) != 0) _exit(120);
        // A core file limit of zero keeps the deliberate crashes from leaving core files behind.
        struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execve(self.c_str(), argv.data(), envp.data());
        _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.signaled = WIFSIGNALED(status);
    r.signal = r.signaled ? WTERMSIG(status) : -WEXITSTATUS(status);
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("DumpFile-", 0) == 0) r.dumps.push_back(e.path().filename().string());
    return r;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(CrashDumpFilter, FaultingChildWritesOneDumpAndDiesByTheSignal) {
    struct Case {
        const char* kind;
        int signal;
        const char* code;
        const char* signalLine;
    } cases[] = {
        {"segv", SIGSEGV, "3221225477", "signal: 11 (SIGSEGV)"},
        {"fpe", SIGFPE, "3221225620", "signal: 8 (SIGFPE)"},
        {"abort", SIGABRT, "3221226505", "signal: 6 (SIGABRT)"},
        {"overflow", SIGSEGV, "3221225477", "signal: 11 (SIGSEGV)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WorkDir dir;
        // The name holds whole seconds, so the bounds on both sides are taken in seconds and
        // compared inclusively.
        time_t before = time(nullptr);
        ChildResult r = runFaultingChild(c.kind, dir.path());
        time_t after = time(nullptr);
        EXPECT_TRUE(r.signaled);
        EXPECT_EQ(r.signal, c.signal);
        ASSERT_EQ(r.dumps.size(), 1u);
        std::regex pattern(std::string("DumpFile-(\\d{4})(\\d{2})(\\d{2})-(\\d{2})-(\\d{2})-(\\d{2})-") + c.code +
                           "\\.dmp");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.dumps[0], m, pattern)) << r.dumps[0];
        // The name carries the local time of the fault.
        struct tm t = {};
        t.tm_year = std::stoi(m[1]) - 1900;
        t.tm_mon = std::stoi(m[2]) - 1;
        t.tm_mday = std::stoi(m[3]);
        t.tm_hour = std::stoi(m[4]);
        t.tm_min = std::stoi(m[5]);
        t.tm_sec = std::stoi(m[6]);
        // -1 lets mktime find out whether daylight saving time applied; a fixed value could shift
        // the result by an hour.
        t.tm_isdst = -1;
        time_t named = mktime(&t);
        EXPECT_GE(named, before);
        EXPECT_LE(named, after);
        std::string body = readAll(dir.path() + "/" + r.dumps[0]);
        EXPECT_NE(body.find(c.signalLine), std::string::npos);
        EXPECT_NE(body.find("fault address: 0x"), std::string::npos);
        EXPECT_NE(body.find("process id: "), std::string::npos);
        EXPECT_NE(body.find("backtrace:\n"), std::string::npos);
        // The memory map names the faulting program.
        EXPECT_NE(body.find("updater_tests"), std::string::npos);
    }
}

TEST(CrashDumpFilter, FaultOfAnotherThreadWritesNoDump) {
    WorkDir dir;
    ChildResult r = runFaultingChild("worker", dir.path());
    EXPECT_TRUE(r.signaled);
    EXPECT_EQ(r.signal, SIGSEGV);
    // The process still dies by the signal, but only a fault on the main thread is expected to
    // leave a file.
    EXPECT_TRUE(r.dumps.empty());
}
