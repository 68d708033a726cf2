/*
 * Writes a text report to the working directory when the main thread receives a fatal signal, then
 * lets the signal end the process. install has to run on the main thread, because it records the
 * caller's thread id, and it prepares what a signal handler must not do itself, such as looking up
 * the time zone. The handler passes the signal to writeDump, which builds its text in fixed stack
 * buffers and sends it out with plain write calls. Faults on other threads end the process without
 * a report.
 */
#include "src/CrashDumpFilter.h"
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Large enough for the handler's own frames, backtrace() included.
alignas(16) char g_altStack[256 * 1024];
// Set by install and refreshUtcOffset and read inside the handler, where taking a lock could
// deadlock.
std::atomic<long> g_mainTid{0};
std::atomic<long> g_utcOffset{0};
std::atomic<bool> g_installed{false};
std::atomic<bool> g_writing{false};

long currentTid() { return static_cast<long>(syscall(SYS_gettid)); }

// ---- Async-signal-safe text output ----
size_t putText(char* buf, size_t size, size_t at, const char* s) {
    while (*s && at + 1 < size) buf[at++] = *s++;
    // No terminator is written. The bound at + 1 < size leaves the last byte free, so a caller can
    // add one; text that does not fit is cut off.
    return at;
}
// Unsigned decimal, zero-padded to width.
size_t putDec(char* buf, size_t size, size_t at, uint64_t v, int width = 0) {
    // Digits are produced lowest first and copied out backwards: 7 with width 2 is stored as "7",
    // "0" and comes out as "07". The longest 64-bit value has 20 digits, so 24 bytes are enough.
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v && n < 24);
    while (n < width && n < 24) tmp[n++] = '0';
    while (n && at + 1 < size) buf[at++] = tmp[--n];
    return at;
}
size_t putHex(char* buf, size_t size, size_t at, uint64_t v) {
    at = putText(buf, size, at, "0x");
    // Sixteen digits hold all 64 bits, and the do loop makes zero come out as "0x0".
    char tmp[16];
    int n = 0;
    do {
        tmp[n++] = "0123456789abcdef"[v & 0xF];
        v >>= 4;
    } while (v);
    while (n && at + 1 < size) buf[at++] = tmp[--n];
    return at;
}
void writeAll(int fd, const char* data, size_t n) {
    while (n) {
        // write may take fewer bytes than offered, so the loop goes on with the rest. An
        // interrupted call is repeated; any other error drops the remaining text, as there is
        // nowhere to report it.
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += w;
        n -= size_t(w);
    }
}
void writeLine(int fd, const char* label, uint64_t value, bool hex) {
    char line[128];
    size_t at = putText(line, sizeof(line), 0, label);
    at = hex ? putHex(line, sizeof(line), at, value) : putDec(line, sizeof(line), at, value);
    at = putText(line, sizeof(line), at, "\n");
    writeAll(fd, line, at);
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

// Reads until end of file without asking for the size, because files under /proc report a size of
// zero.
void copyFile(int to, const char* path) {
    int from = ::open(path, O_RDONLY | O_CLOEXEC);
    if (from < 0) return;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(from, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        writeAll(to, chunk, size_t(n));
    }
    ::close(from);
}

void writeDump(int sig, siginfo_t* info) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // localtime_r may take locks and is not allowed in a handler, so local time comes from the
    // offset stored earlier.
    CrashDumpFilter::Civil t = CrashDumpFilter::civilFromEpoch(now.tv_sec, g_utcOffset.load());
    uint32_t code = CrashDumpFilter::windowsCode(sig, info ? info->si_code : 0);
    char name[260];
    std::memset(name, 0, sizeof(name));
    CrashDumpFilter::formatName(name, sizeof(name), t.year, t.month, t.day, t.hour, t.minute, t.second, code);
    // A dump of the same second and code replaces the earlier one.
    int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // The literal lengths passed to writeAll here and below are counted by hand and must change
    // with the text.
    writeAll(fd, "OrvanaUpdate crash dump\n", 24);
    char line[128];
    size_t at = putText(line, sizeof(line), 0, "signal: ");
    at = putDec(line, sizeof(line), at, uint64_t(sig));
    at = putText(line, sizeof(line), at, " (");
    at = putText(line, sizeof(line), at, signalName(sig));
    at = putText(line, sizeof(line), at, ")\n");
    writeAll(fd, line, at);
    // A negative si_code is sign-extended and printed unsigned: -6, which raise and abort produce
    // on Linux, appears as 18446744073709551610.
    writeLine(fd, "si_code: ", uint64_t(int64_t(info ? info->si_code : 0)), false);
    writeLine(fd, "exception code: ", code, true);
    writeLine(fd, "fault address: ", info ? uint64_t(reinterpret_cast<uintptr_t>(info->si_addr)) : 0, true);
    writeLine(fd, "process id: ", uint64_t(getpid()), false);
    writeLine(fd, "thread id: ", uint64_t(currentTid()), false);
    writeAll(fd, "\nbacktrace:\n", 12);
    void* frames[64];
    int n = backtrace(frames, 64);
    // This variant writes straight to the descriptor, whereas backtrace_symbols would allocate
    // memory, which may hang after a crash inside the allocator.
    backtrace_symbols_fd(frames, n, fd);
    writeAll(fd, "\nmemory map:\n", 13);
    // The map shows where each module was loaded, so raw addresses in the backtrace can be matched
    // to it.
    copyFile(fd, "/proc/self/maps");
    ::close(fd);
}

void onFault(int sig, siginfo_t* info, void*) {
    int savedErrno = errno;
    // The thread check comes first, so a fault on another thread does not use up the flag. The
    // flag is never cleared: a second fault while the dump is being written skips the writing and
    // goes straight on to end the process.
    if (currentTid() == g_mainTid.load() && !g_writing.exchange(true)) writeDump(sig, info);
    errno = savedErrno;
    // The handler was reset on entry (SA_RESETHAND): the signal now ends the process with
    // its default action, whether it came from the hardware or from raise()/abort().
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

// Has to run again if the time zone or daylight saving changes during the run. If the conversion
// fails, the previous offset stays.
void CrashDumpFilter::refreshUtcOffset() {
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local)) g_utcOffset.store(local.tm_gmtoff);
}

void CrashDumpFilter::install() {
    g_mainTid.store(currentTid());
    refreshUtcOffset();
    // backtrace() loads its unwinder on first use, which is not safe inside a handler.
    void* warm[2];
    backtrace(warm, 2);

    stack_t ss;
    std::memset(&ss, 0, sizeof(ss));
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof(g_altStack);
    // After a stack overflow the normal stack has no room for a handler, hence the separate one.
    // It applies only to the calling thread and is in place before any handler is installed.
    sigaltstack(&ss, nullptr);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof(sa));
    sa.sa_sigaction = onFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals) sigaction(s, &sa, nullptr);
    g_installed.store(true);
}

bool CrashDumpFilter::installed() { return g_installed.load(); }

// The signal is examined before siCode because the same small numbers recur with different
// meanings: on Linux, 1 is BUS_ADRALN for SIGBUS but FPE_INTDIV for SIGFPE. A signal outside the
// list gets the access violation code.
uint32_t CrashDumpFilter::windowsCode(int signal, int siCode) {
    switch (signal) {
        case SIGSEGV: return 0xC0000005u;  // EXCEPTION_ACCESS_VIOLATION
        case SIGBUS:
            if (siCode == BUS_ADRALN) return 0x80000002u;  // EXCEPTION_DATATYPE_MISALIGNMENT
            return 0xC0000006u;                            // EXCEPTION_IN_PAGE_ERROR
        case SIGILL:
            if (siCode == ILL_PRVOPC || siCode == ILL_PRVREG) return 0xC0000096u;  // EXCEPTION_PRIV_INSTRUCTION
            return 0xC000001Du;                                                    // EXCEPTION_ILLEGAL_INSTRUCTION
        case SIGFPE:
            switch (siCode) {
                case FPE_INTDIV: return 0xC0000094u;  // EXCEPTION_INT_DIVIDE_BY_ZERO
                case FPE_INTOVF: return 0xC0000095u;  // EXCEPTION_INT_OVERFLOW
                case FPE_FLTDIV: return 0xC000008Eu;  // EXCEPTION_FLT_DIVIDE_BY_ZERO
                case FPE_FLTOVF: return 0xC0000091u;  // EXCEPTION_FLT_OVERFLOW
                case FPE_FLTUND: return 0xC0000093u;  // EXCEPTION_FLT_UNDERFLOW
                case FPE_FLTRES: return 0xC000008Fu;  // EXCEPTION_FLT_INEXACT_RESULT
                case FPE_FLTSUB: return 0xC000008Cu;  // EXCEPTION_ARRAY_BOUNDS_EXCEEDED
                default: return 0xC0000090u;          // EXCEPTION_FLT_INVALID_OPERATION
            }
        case SIGABRT: return 0xC0000409u;  // abort() ends a Windows process with a fast fail
        default: return 0xC0000005u;
    }
}

// Returns the length without the terminator, or 0 for a null or empty buffer; a short buffer gets
// a truncated name. For 5 March 2024, 09:07:02 and code 0xC0000005 the result is
// "DumpFile-20240305-09-07-02-3221225477.dmp", with the code in decimal.
size_t CrashDumpFilter::formatName(char* buf, size_t size, int year, int month, int day, int hour, int minute,
                                   int second, uint32_t code) {
    if (!buf || size == 0) return 0;
    size_t at = putText(buf, size, 0, "DumpFile-");
    at = putDec(buf, size, at, uint64_t(year), 4);
    at = putDec(buf, size, at, uint64_t(month), 2);
    at = putDec(buf, size, at, uint64_t(day), 2);
    at = putText(buf, size, at, "-");
    at = putDec(buf, size, at, uint64_t(hour), 2);
    at = putText(buf, size, at, "-");
    at = putDec(buf, size, at, uint64_t(minute), 2);
    at = putText(buf, size, at, "-");
    at = putDec(buf, size, at, uint64_t(second), 2);
    at = putText(buf, size, at, "-");
    at = putDec(buf, size, at, code);
    at = putText(buf, size, at, ".dmp");
    buf[at] = '\0';
    return at;
}

CrashDumpFilter::Civil CrashDumpFilter::civilFromEpoch(int64_t seconds, int64_t utcOffset) {
    int64_t s = seconds + utcOffset;
    int64_t days = s / 86400, rem = s % 86400;
    // C++ division rounds towards zero, so times before 1970 need a correction: -1 gives day 0 and
    // remainder -1, which becomes day -1 and 86399, or 23:59:59 on 31 December 1969.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    // Days since 1970-01-01 to a proleptic Gregorian date (era arithmetic, no tables).
    int64_t z = days + 719468;
    // An era is 400 years, or 146097 days. The adjustment makes the division round down for
    // negative z as well.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Years here start on 1 March, which puts the leap day last. Day 0 of 1970 gives z = 719468,
    // era 4, doe 135080 and yoe 369, hence y = 1969.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March on have 153 days, which turns the day of the year into a month
    // counted from March as 0. Continuing the example, doy 306 gives mp 10, d 1 and m 1.
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    Civil c;
    // January and February belong to the year that began the previous March, so they need one
    // more: 1969 becomes 1970.
    c.year = int(y + (m <= 2 ? 1 : 0));
    c.month = int(m);
    c.day = int(d);
    c.hour = int(rem / 3600);
    c.minute = int(rem % 3600 / 60);
    c.second = int(rem % 60);
    return c;
}
