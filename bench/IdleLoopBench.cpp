// CPU share of an idle application loop at the 600 frames-per-second cap: headless, and
// in a real window when DISPLAY is set (e.g. under xvfb-run). CPU is the process's
// (getrusage); the load average is printed because a loaded machine inflates it.
//   IdleLoopBench [--seconds=N] [--headless-only]
#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "kit/app/Application.h"
#include "kit/app/Window.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runIdle(double seconds, bool headless) {
    auto config = make<ApplicationConfig>();
    config->fps = 600;
    config->headless = headless;
    config->window()->width = 400;
    config->window()->height = 274;
    config->window()->borderless = true;
    auto app = make<Application>(config);
    // The steady share is taken after the first half second: a window's first present
    // (shader compilation in a software GL) is start-up work, not idle work.
    constexpr double kStartUp = 0.5;
    using Clock = std::chrono::steady_clock;
    double steadyCpu0 = 0;
    Clock::time_point steadyT0;
    int64_t steadyFrames0 = 0;
    setTimeout(closure([&](const DynArgs&) {
        steadyCpu0 = cpuSeconds();
        steadyT0 = Clock::now();
        steadyFrames0 = app->get_stage()->frameCount();
        setTimeout(closure([&](const DynArgs&) {
            app->quit(0);
            return Dynamic();
        }), seconds * 1000);
        return Dynamic();
    }), kStartUp * 1000);
    double cpu0 = cpuSeconds();
    auto t0 = Clock::now();
    app->exec();
    double cpu1 = cpuSeconds();
    auto t1 = Clock::now();
    double wall = std::chrono::duration<double>(t1 - t0).count();
    double steadyWall = std::chrono::duration<double>(t1 - steadyT0).count();
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%-8s idle at 600 fps: whole run %.2f s wall, %.3f s CPU = %.2f%% of one core; "
                "after start-up %.2f s, %.3f s CPU = %.2f%%, %lld frames; load average %.2f\n",
                app->isHeadless() ? "headless" : "window", wall, cpu1 - cpu0, 100.0 * (cpu1 - cpu0) / wall,
                steadyWall, cpu1 - steadyCpu0, 100.0 * (cpu1 - steadyCpu0) / steadyWall,
                static_cast<long long>(app->get_stage()->frameCount() - steadyFrames0), load[0]);
}
}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    double seconds = 5;
    bool headlessOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::atof(argv[i] + 10);
        else if (std::strcmp(argv[i], "--headless-only") == 0) headlessOnly = true;
    }
    if (!(seconds > 0)) seconds = 5;
    runIdle(seconds, true);
    if (!headlessOnly && Window::hasDisplay()) runIdle(seconds, false);
    return 0;
}
