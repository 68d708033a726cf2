/*
 * Owns the stage and the window and drives them frame by frame: pump native input into the stage,
 * run the stage's frame, present if something was painted. exec() repeats this and paces it
 * against the kit clock, while step() does it once without pacing. quit() only records the code
 * and clears a flag, which exec() reads after the frame.
 */
#include "kit/app/Application.h"
#include <algorithm>
#include "kit/app/TransferEngine.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace {
Application* g_current = nullptr;
}

Application::Application(const Ref<ApplicationConfig>& config)
    : _config(config ? config : make<ApplicationConfig>()) {
    WindowAttributes* w = _config->window();
    // A width or height that is zero or negative falls back on its own: 800 x 0 becomes 800 x 400.
    int width = w->width > 0 ? w->width : 550, height = w->height > 0 ? w->height : 400;
    _stage = make<Stage>(width, height, w->background);
    _stage->set_frameRate(_config->fps > 0 ? _config->fps : 60);
    if (!_config->headless) _window = Window::openNative(*w, width, height);
    // Reached when headless was asked for or no native window could be opened, so the rest of the
    // class can use _window without a null test.
    if (!_window) _window = Window::openHeadless();
    // Transfers deliver their events through the one main-thread queue.
    TransferEngine::setMainThreadPoster([](TransferEngine::Task t) { MainThreadQueue::post(std::move(t)); });
    g_current = this;
}

Application::~Application() {
    // A newer application may have taken the pointer over; only the current one clears it.
    if (g_current == this) g_current = nullptr;
}

Application* Application::current() { return g_current; }

void Application::step() {
    // Handlers run during the frame may drop the last outside reference; this one keeps the object
    // until the method returns.
    KeepAlive self(this);
    // The count is taken before pumping, so painting caused by input also leads to a present.
    int64_t painted = _stage->paintCount();
    if (!_window->pump(*_stage)) quit(0);
    _stage->frame();
    if (_stage->paintCount() != painted) _window->present(*_stage);
}

int Application::exec() {
    KeepAlive self(this);
    _running = true;
    double next = KitClock::now();
    while (_running) {
        int64_t painted = _stage->paintCount();
        if (!_window->pump(*_stage)) quit(0);
        _stage->frame();
        if (_stage->paintCount() != painted) _window->present(*_stage);
        // Leaves before the pacing below, so quitting does not wait out one more frame.
        if (!_running) break;
        double frameMs = 1000.0 / std::max(1.0, _stage->get_frameRate());
        // Adding to the previous target, not to the present time, keeps small delays from piling
        // up. At 50 fps with a target of 100, the next is 120; if the frame ends at 130 it stays
        // 120 and the loop catches up, but at 170 it is more than 20 ms late and becomes 170.
        next += frameMs;
        double now = KitClock::now();
        if (next < now - frameMs) next = now;  // a slow frame does not cause a burst
        if (!_stage->needsFrame() && _window->canWait() && !KitClock::isManual()) {
            // Nothing wants the next tick: sleep until a timer is due, input arrives or
            // another thread posts. The frame after still keeps to the cap.
            double due = TimerQueue::nextDue();
            if (due > next) {
                _window->waitUntil(due);
                // Input may end the wait early, and then the old target still holds the cap; after
                // a long wait the target moves to now, so idle time does not count as late frames.
                next = std::max(next, KitClock::now());
            }
        }
        KitClock::sleepUntil(next);
    }
    return _exitCode;
}

void Application::quit(int code) {
    _exitCode = code;
    _running = false;
}

void Application::resizeWindow(int width, int height) {
    if (width <= 0 || height <= 0) {
        trace("kit/app/Application", __LINE__, "[Error] window size refused: " + std::to_string(width) + " x " +
                                                   std::to_string(height));
        return;
    }
    _window->resize(width, height);
    _stage->resize(width, height);
}

RT_REGISTER_CLASS(Application, "kit.app.Application", Object) {
    RT_PROP_ONLY_READONLY(stage);
    RT_METHOD(exec);
    RT_METHOD(quit, {Dynamic(0)});
    RT_METHOD(resizeWindow);
}
