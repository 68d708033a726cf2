#pragma once
// The compatibility functions' copy of the timer adapter (see compat/FlashTimerAdapter.h):
// same behaviour, its own table, so its ids mean nothing to the other copy.
#include "runtime/Containers.h"

namespace avatar::_Compat {

class FlashTimerAdapter : public Object {
    RT_CLASS(FlashTimerAdapter)
public:
    static Ref<Array> timers;

    static int setInterval(const Dynamic& closure, int delay, const Ref<Array>& args);
    static void clearInterval(int id);
    static int setTimeout(const Dynamic& closure, int delay, const Ref<Array>& args);
    static void clearTimeout(int id);
    static void stopTimer(int id);
};

}  // namespace avatar::_Compat
