#pragma once
// Writes a crash dump when the main thread faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT), then lets the fault end the process as it would have without us.
//
// The dump is named "DumpFile-%04d%02d%02d-%02d-%02d-%02d-%u.dmp" from the local time and
// the code of the Windows exception that matches the signal (3221225477 for an access
// violation), in the working directory; the support tools sort dumps by that name. Its
// content is what Linux can give: signal, code, fault address, process and thread ids, a
// backtrace and the memory map, written with async-signal-safe calls from a handler that
// runs on an alternate stack (so a stack overflow still gets its dump).
#include <cstddef>
#include <cstdint>

class CrashDumpFilter {
public:
    // Installs the handlers for the calling thread, which becomes the covered (main)
    // thread. Faults of other threads are not dumped. Safe to call again.
    static void install();
    // Whether install() ran.
    static bool installed();

    // ---- Pieces of the handler, exposed for tests (all async-signal-safe) ----
    // The Windows exception code that matches a signal and its si_code.
    static uint32_t windowsCode(int signal, int siCode);
    // The dump file name into buf (at most size - 1 characters and a NUL); answers the length.
    static size_t formatName(char* buf, size_t size, int year, int month, int day, int hour, int minute,
                             int second, uint32_t code);
    // Local civil time of seconds since 1970, with the offset from UTC in seconds.
    struct Civil {
        int year, month, day, hour, minute, second;
    };
    static Civil civilFromEpoch(int64_t seconds, int64_t utcOffset);
    // Refreshes the cached offset from UTC (read by the handler, which cannot ask the
    // time-zone database itself).
    static void refreshUtcOffset();
};
