/*
 * Gives the loader tests control over time, output, the working directory and global state. Two
 * clocks are in play: kit timers follow the manual KitClock, moved by advance, while the pumps
 * limit their waiting by real time. Most helpers change something process-wide, such as the trace
 * sink, the current directory or the statics, and undo it in a destructor or TearDown.
 */
#include "LoaderTestSupport.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "kit/app/TransferEngine.h"
#include "kit/utils/ByteArray.h"
#include "kit/utils/KitClock.h"
#include "kit/display/KitState.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/utils/TimerQueue.h"
#include "moduleloader/DebugUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"
#include "compat/avatar/LocationAndJsFeild.h"

namespace fs = std::filesystem;

namespace loadertest {

namespace {
const char* const kFlashvars = "com.quenby.lumivo.moduleloader.Flashvars";
const char* const kManager = "com.quenby.lumivo.moduleloader.ModuleLoaderManager";
const char* const kLocationFields[] = {"href", "origin", "protocol", "host", "hostname",
                                       "port", "pathname", "search", "hash", "connectType"};

// Deliveries run before timers, so a timer that is due sees what has just arrived. The time comes
// from the kit clock, so timers stay put until advance moves it.
void runDue() {
    TransferEngine::drainMainThread();
    MainThreadQueue::drain();
    TimerQueue::runDue(KitClock::now());
}
}  // namespace

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    // A real clock is needed here: the manual one does not move by itself, so the loop would never
    // time out.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Work runs before the check, so deliveries already waiting count even with a timeout of
        // 0.
        runDue();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        TransferEngine::waitAndDrainMainThread(2);
    }
}

// The condition never holds, so the pump runs for the full time.
void pumpFor(int ms) { pumpUntil([] { return false; }, ms); }

void advance(double ms) {
    KitClock::advance(ms);
    runDue();
}

std::string zlibOf(const std::string& bytes) {
    Ref<ByteArray> a = ByteArray::fromString(bytes);
    a->compress(ByteArray::ZLIB);
    return std::string(a->bytes().begin(), a->bytes().end());
}

// ---- Traces ----

Traces::Traces() {
    // The list is shared by all captures, so a second one started while the first is alive empties
    // it and takes over the sink.
    lines().clear();
    setTraceSink([](const String& line) { lines().push_back(line); });
}

Traces::~Traces() { setTraceSink(nullptr); }

std::vector<String>& Traces::lines() {
    static std::vector<String> l;
    return l;
}

std::vector<String> Traces::messages() {
    std::vector<String> out;
    for (auto& l : lines()) {
        // The cut is at the first ": ", so "a:12: x: y" gives "x: y". A line without one is kept
        // whole.
        size_t a = l.find(": ");
        out.push_back(a == String::npos ? l : l.substr(a + 2));
    }
    return out;
}

std::vector<String> Traces::startingWith(const String& prefix) {
    std::vector<String> out;
    for (auto& m : messages())
        if (m.compare(0, prefix.size(), prefix) == 0) out.push_back(m);
    return out;
}

// ---- Scratch directory ----

ScratchDir::ScratchDir() {
    _previous = fs::current_path().string();
    std::string tmpl = (fs::temp_directory_path() / "loader-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer.
    _path = mkdtemp(tmpl.data());
    fs::current_path(_path);
}

ScratchDir::~ScratchDir() {
    // The process leaves the folder before it is removed. The error code keeps a failed removal
    // from throwing out of the destructor.
    fs::current_path(_previous);
    std::error_code ec;
    fs::remove_all(_path, ec);
}

// ---- Fixture ----

void LoaderTest::SetUp() {
    KitState::reset();
    KitClock::useManual(startMs());
    // Values are saved through each field's getter under its name, so a static added to Flashvars
    // is covered without a change here.
    for (auto& s : ClassRegistry::find(kFlashvars)->statics())
        if (s.kind == StaticInfo::Kind::Field) _flashvars[s.name] = s.getter();
    auto location = LocationAndJsFeild::getInstance();
    for (const char* f : kLocationFields) _location[f] = location->getField(f);
    _development = DebugUtil::_isDevelopment;
    DebugUtil::_isDevelopment = Dynamic();
}

void LoaderTest::TearDown() {
    KitState::reset();
    // A test program may lack the manager class, so it is looked up first. Dropping the instance
    // keeps it from reaching the next test.
    if (ClassInfo* manager = ClassRegistry::find(kManager)) manager->setStatic("_ajc_instance", Dynamic());
    ClassInfo* flashvars = ClassRegistry::find(kFlashvars);
    for (auto& [name, value] : _flashvars) flashvars->setStatic(name, value);
    auto location = LocationAndJsFeild::getInstance();
    for (auto& [name, value] : _location) location->setField(name, value);
    DebugUtil::_isDevelopment = _development;
}

}  // namespace loadertest
