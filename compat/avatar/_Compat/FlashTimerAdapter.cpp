/*
 * Forwards interval and timeout calls to the global ::FlashTimerAdapter, handing it this class's
 * own array so that ids are looked up there alone. The two setters differ only in the last flag,
 * and both clear functions end in stopTimer, so either of them takes an id from either setter.
 */
#include "compat/avatar/_Compat/FlashTimerAdapter.h"
#include "runtime/ClassBuilder.h"
#include "compat/FlashTimerAdapter.h"

namespace avatar::_Compat {

// Passed on by address, so the shared code works on this very field and not on a copy of the
// reference.
Ref<Array> FlashTimerAdapter::timers = make<Array>();

int FlashTimerAdapter::setInterval(const Dynamic& closure, int delay, const Ref<Array>& args) {
    return ::FlashTimerAdapter::schedule(&timers, closure, delay, args, false);
}

int FlashTimerAdapter::setTimeout(const Dynamic& closure, int delay, const Ref<Array>& args) {
    return ::FlashTimerAdapter::schedule(&timers, closure, delay, args, true);
}

void FlashTimerAdapter::clearInterval(int id) { stopTimer(id); }
void FlashTimerAdapter::clearTimeout(int id) { stopTimer(id); }
void FlashTimerAdapter::stopTimer(int id) { ::FlashTimerAdapter::stopIn(&timers, id); }

RT_REGISTER_CLASS(FlashTimerAdapter, "avatar._Compat.FlashTimerAdapter", Object) {
    b.noFactory();
    b.staticField("timers", &FlashTimerAdapter::timers);
    b.staticMethod("setInterval", &FlashTimerAdapter::setInterval);
    b.staticMethod("clearInterval", &FlashTimerAdapter::clearInterval);
    b.staticMethod("setTimeout", &FlashTimerAdapter::setTimeout);
    b.staticMethod("clearTimeout", &FlashTimerAdapter::clearTimeout);
    b.staticMethod("stopTimer", &FlashTimerAdapter::stopTimer);
}

}  // namespace avatar::_Compat
