/*
 * Runs closures after a delay, once or repeatedly, by keeping kit timers in a table and handing
 * out the slot index as id. schedule() fills a slot and starts its timer; stopIn() stops it and
 * nulls the slot. Both take the address of the table reference, so other tables can use the same
 * code.
 */
#include "compat/FlashTimerAdapter.h"
#include <algorithm>
#include "kit/utils/Timer.h"
#include "kit/events/TimerEvent.h"
#include "runtime/ClassBuilder.h"

Ref<Array> FlashTimerAdapter::timers = make<Array>();

namespace {
// Empties the slot when the one-shot's call ends, also by an exception.
struct SlotRelease {
    // Holds the table reference's address, so the slot is looked up in the array in place when the
    // call ends.
    Ref<Array>* table;
    int id;
    ~SlotRelease() { FlashTimerAdapter::stopIn(table, id); }
};
}  // namespace

int FlashTimerAdapter::schedule(Ref<Array>* table, const Dynamic& closure, int delay, const Ref<Array>& args,
                                bool once) {
    if (!*table) *table = make<Array>();
    // Negative delays are raised to 0.
    auto timer = make<Timer>(double(std::max(delay, 0)));
    (*table)->push(Dynamic(timer));
    // The new timer is last, so its index is the length minus one; slots must therefore never be
    // erased, only nulled.
    int id = (*table)->length() - 1;
    // The run action holds no reference to its timer: the slot and the running timer own it.
    timer->addEventListener(TimerEvent::TIMER, ::closure([table, id, closure, args, once](const DynArgs&) {
        DynArgs values = args ? args->items : DynArgs{};
        if (once) {
            // If the closure clears its own id, the release finds a null slot and does nothing.
            SlotRelease release{table, id};
            closure.call(values);
        } else {
            closure.call(values);
        }
        return Dynamic();
    }));
    timer->start();
    return id;
}

void FlashTimerAdapter::stopIn(Ref<Array>* table, int id) {
    if (!*table) return;
    Array& slots = **table;
    auto* timer = slots.get(id).as<Timer>();
    if (!timer) return;
    // Keeps the timer alive until this function returns, since clearing the slot may drop its last
    // other reference.
    Ref<Timer> keep(timer);
    timer->stop();
    slots.set(id, Dynamic());
}

int FlashTimerAdapter::setInterval(const Dynamic& closure, int delay, const Ref<Array>& args) {
    return schedule(&timers, closure, delay, args, false);
}

int FlashTimerAdapter::setTimeout(const Dynamic& closure, int delay, const Ref<Array>& args) {
    return schedule(&timers, closure, delay, args, true);
}

void FlashTimerAdapter::clearInterval(int id) { stopIn(&timers, id); }
void FlashTimerAdapter::clearTimeout(int id) { stopIn(&timers, id); }
void FlashTimerAdapter::stopTimer(int id) { stopIn(&timers, id); }

RT_REGISTER_CLASS(FlashTimerAdapter, "FlashTimerAdapter", Object) {
    b.noFactory();
    b.staticField("timers", &FlashTimerAdapter::timers);
    b.staticMethod("setInterval", &FlashTimerAdapter::setInterval);
    b.staticMethod("clearInterval", &FlashTimerAdapter::clearInterval);
    b.staticMethod("setTimeout", &FlashTimerAdapter::setTimeout);
    b.staticMethod("clearTimeout", &FlashTimerAdapter::clearTimeout);
    b.staticMethod("stopTimer", &FlashTimerAdapter::stopTimer);
}
