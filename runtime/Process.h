#pragma once
// Starting other programs: no shell, detached, not waited for.
#include <vector>
#include "runtime/Dynamic.h"

class Process {
public:
    // Starts program with the arguments exactly as given (no shell, no quoting), in a new
    // session, with standard input from /dev/null and the same working directory, output
    // and environment. A program name without "/" is looked up in PATH; a file that the
    // system cannot execute is never handed to a shell instead. Returns once the
    // program has been executed, without waiting for it to end (it leaves no zombie);
    // false when it could not be started (missing, not executable, ...).
    static bool start(const String& program, const std::vector<String>& args);
};
