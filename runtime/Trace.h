#pragma once
// Diagnostics: one line on standard output, "source path:line: message", flushed per line.
#include "runtime/Dynamic.h"

void trace(const char* source, int line, const String& message);
void trace(const char* source, int line, const Dynamic& message);
void trace(const char* source, int line, const char* message);
// Redirects trace output (tests); null restores standard output.
using TraceSink = void (*)(const String& line);
void setTraceSink(TraceSink sink);
