/*
 * Writes each diagnostic as one line to standard output, or hands it to the installed sink, which
 * gets the text without the newline.
 */
#include "runtime/Trace.h"
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {
std::atomic<TraceSink> gSink{nullptr};
std::mutex gLock;
}

void setTraceSink(TraceSink sink) { gSink.store(sink); }

void trace(const char* source, int line, const String& message) {
    String text = String(source) + ":" + std::to_string(line) + ": " + message;
    if (TraceSink s = gSink.load()) {
        s(text);
        return;
    }
    // Keeps lines from different threads whole; the sink path above runs outside this lock.
    std::lock_guard<std::mutex> g(gLock);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);  // one line at a time, even into a pipe
}

void trace(const char* source, int line, const Dynamic& message) { trace(source, line, message.toString()); }
void trace(const char* source, int line, const char* message) { trace(source, line, String(message ? message : "null")); }
