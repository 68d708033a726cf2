#include "ui/core/StaticReset.h"

namespace {
struct Registrations {
    std::vector<StaticReset::Fn> values, after;
};
// Filled by static initialisers in any order, so built on first use and never destroyed.
Registrations& registrations() {
    static auto* r = new Registrations();
    return *r;
}
}  // namespace

void StaticReset::add(bool after, Fn reset) {
    Registrations& r = registrations();
    (after ? r.after : r.values).push_back(std::move(reset));
}

void StaticReset::runAll(Held& held) {
    Registrations& r = registrations();
    for (const Fn& f : r.values) f(held);
    for (const Fn& f : r.after) f(held);
}
