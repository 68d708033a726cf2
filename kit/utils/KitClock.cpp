/*
 * Gives the time either from the steady system clock or from a stored number that moves only when
 * told to. One atomic flag picks the source, and both reading and sleeping check it first.
 */
#include "kit/utils/KitClock.h"
#include <atomic>
#include <chrono>
#include <thread>

namespace {
using Steady = std::chrono::steady_clock;
// Fixed on the first call, so zero is the first reading of the system clock.
const Steady::time_point& origin() {
    static const Steady::time_point t = Steady::now();
    return t;
}
std::atomic<bool> g_manual{false};
std::atomic<double> g_manualNow{0};
}  // namespace

double KitClock::now() {
    if (g_manual.load(std::memory_order_relaxed)) return g_manualNow.load(std::memory_order_relaxed);
    return std::chrono::duration<double, std::milli>(Steady::now() - origin()).count();
}

void KitClock::sleepUntil(double ms) {
    if (g_manual.load()) {
        // A target already past leaves the manual time alone, so sleeping never turns it back.
        if (g_manualNow.load() < ms) g_manualNow.store(ms);
        return;
    }
    double wait = ms - now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
}

void KitClock::useManual(double startMs) {
    g_manualNow.store(startMs);
    g_manual.store(true);
}

void KitClock::advance(double ms) {
    if (g_manual.load()) g_manualNow.store(g_manualNow.load() + ms);
}

void KitClock::useSystem() { g_manual.store(false); }

bool KitClock::isManual() { return g_manual.load(); }
