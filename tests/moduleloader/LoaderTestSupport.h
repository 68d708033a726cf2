#pragma once
// Shared pieces of the plugin-loader tests: the kit on a manual clock with the plugin
// loader's globals saved and put back, a pump for transfers and timers, a scratch working
// directory, trace capture and zlib encoding.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace loadertest {

// Runs what transfers and the main-thread queue deliver, and the kit's due timers, until
// done() holds or 10 s of real time pass. The manual clock is not moved.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);
// Pumps for a while of real time (to see that nothing more arrives).
void pumpFor(int ms);
// Moves the manual clock by ms and runs the timers then due.
void advance(double ms);

// The zlib stream of the bytes.
std::string zlibOf(const std::string& bytes);

// Trace lines written while alive (main thread).
class Traces {
public:
    Traces();
    ~Traces();
    static std::vector<String>& lines();
    // The message part of each line (after "source:line: ").
    static std::vector<String> messages();
    // Messages that begin with prefix, in order.
    static std::vector<String> startingWith(const String& prefix);
};

// A fresh temporary folder as the working directory for its lifetime.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return _path; }
private:
    std::string _path, _previous;
};

// Base fixture: the kit reset on a manual clock at startMs(), the development switch off,
// and every static of the launch parameters, the location record and the manager put
// back afterwards.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual double startMs() const { return 1000; }
private:
    std::map<String, Dynamic> _flashvars;
    std::map<String, Dynamic> _location;
    Dynamic _development;
};

}  // namespace loadertest
