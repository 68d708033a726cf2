#include "kit/display/KitState.h"
#include <cstdio>
#include <cstdlib>
#include <thread>
#include "kit/app/TransferEngine.h"
#include "kit/events/BroadcastList.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/display/MovieClip.h"
#include "kit/display/Stage.h"
#include "kit/text/TextField.h"
#include "kit/utils/TimerQueue.h"

namespace {
// Static initialisers run on the thread that starts the process.
const std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

bool KitState::onMainThread() { return std::this_thread::get_id() == g_mainThread; }

void KitState::wrongThread(const char* where) {
    std::fprintf(stderr, "%s: the display, the frame loop and the UI managers belong to the main thread\n", where);
    std::abort();
}

void KitState::reset() {
    KIT_ASSERT_MAIN_THREAD();
    TimerQueue::clear();
    MainThreadQueue::clear();
    MovieClip::stopAllClips();
    BroadcastList::clear();
    TextField::setClipboardText(String());
    Stage::resetShared();
    KitClock::useSystem();
    // Transfers deliver to the engine's own queue again until an application takes them.
    TransferEngine::setMainThreadPoster(nullptr);
}
