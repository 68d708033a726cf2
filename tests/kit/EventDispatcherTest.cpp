/*
 * Checks in what order listeners run, when they are skipped and who owns them. Listeners append to
 * a log or set a variable, and the test compares the result after dispatching. Some listeners are
 * closures, others are methods bound to a recorder object, which matter for equality and lifetime.
 * The logs are captured by reference or pointer, so they are declared before the dispatchers that
 * call into them.
 */
#include <gtest/gtest.h>
#include "kit/events/EventDispatcher.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"

namespace {
// Offers two methods to bind as listeners. They write different text, "name:type" and
// "name#other", so the log shows which of the two ran.
class EventDispatcherRecorder : public EventDispatcher {
public:
    // Not owned; it must outlive every dispatch that reaches the recorder. While it is null, the
    // methods do nothing.
    std::vector<String>* log = nullptr;
    String name;
    void onEvent(Event* e) { if (log) log->push_back(name + ":" + e->type); }
    void onOther(Event* e) { if (log) log->push_back(name + "#other"); }
};

// The tag is copied into the closure but the log is held by reference, so the log has to live as
// long as the function may be called.
Ref<Function> logTo(std::vector<String>& log, String tag) {
    return closure([&log, tag](const DynArgs&) { log.push_back(tag); return Dynamic(); });
}
}  // namespace

TEST(EventDispatcher, PriorityThenRegistrationOrderAndDuplicates) {
    std::vector<String> log;
    auto d = make<EventDispatcher>();
    auto a = logTo(log, "a0"), b = logTo(log, "b5"), c = logTo(log, "c0"), e = logTo(log, "e5");
    d->addEventListener("x", a);
    d->addEventListener("x", b, false, 5);
    d->addEventListener("x", c);
    d->addEventListener("x", e, false, 5);
    d->addEventListener("x", a);  // identical: ignored
    d->dispatchEvent(make<Event>("x"));
    // Higher priority goes first, and equal priorities keep the order of registration: b5 before
    // e5, then a0 before c0. The repeated registration of a neither adds a second a0 nor moves the
    // first.
    EXPECT_EQ(log, (std::vector<String>{"b5", "e5", "a0", "c0"}));
}

TEST(EventDispatcher, SnapshotAndStopImmediate) {
    std::vector<String> log;
    auto d = make<EventDispatcher>();
    auto late = logTo(log, "late");
    d->addEventListener("x", closure([&](const DynArgs&) {
        log.push_back("first");
        d->addEventListener("x", late);  // not part of this dispatch
        return Dynamic();
    }));
    d->dispatchEvent(make<Event>("x"));
    EXPECT_EQ(log, (std::vector<String>{"first"}));
    log.clear();
    d->dispatchEvent(make<Event>("x"));
    // The second dispatch sees the late listener added during the first. The first listener adds
    // it again, but that registration is identical and ignored, so "late" appears once.
    EXPECT_EQ(log, (std::vector<String>{"first", "late"}));

    auto s = make<EventDispatcher>();
    log.clear();
    s->addEventListener("y", closure([&](const DynArgs& args) {
        log.push_back("stopper");
        // The second listener has the same priority and was added later, so it would be next; the
        // stop also holds for listeners on the same dispatcher.
        args[0].as<Event>()->stopImmediatePropagation();
        return Dynamic();
    }));
    s->addEventListener("y", logTo(log, "never"));
    s->dispatchEvent(make<Event>("y"));
    EXPECT_EQ(log, (std::vector<String>{"stopper"}));
}

TEST(EventDispatcher, PreventDefaultOnlyWhenCancelable) {
    auto d = make<EventDispatcher>();
    d->addEventListener("x", closure([](const DynArgs& a) { a[0].as<Event>()->preventDefault(); return Dynamic(); }));
    // dispatchEvent returns false once the default has been prevented. The third constructor
    // argument makes the event cancelable; without it preventDefault has no effect and the result
    // stays true.
    EXPECT_TRUE(d->dispatchEvent(make<Event>("x", false, false)));
    EXPECT_FALSE(d->dispatchEvent(make<Event>("x", false, true)));
}

TEST(EventDispatcher, RedispatchSetsNewTarget) {
    auto d1 = make<EventDispatcher>(), d2 = make<EventDispatcher>();
    auto ev = make<Event>("x");
    d1->dispatchEvent(ev);
    EXPECT_EQ(ev->target.get(), d1.get());
    d2->dispatchEvent(ev);
    EXPECT_EQ(ev->target.get(), d2.get());
    EXPECT_EQ(ev->toString(), "[Event type=\"x\" bubbles=false cancelable=false eventPhase=2]");
}

TEST(EventDispatcher, RemoveThroughEqualBoundMethod) {
    std::vector<String> log;
    auto d = make<EventDispatcher>();
    auto r = make<EventDispatcherRecorder>();
    r->log = &log;
    r->name = "r";
    d->addEventListener("x", bindMethod(r.get(), &EventDispatcherRecorder::onEvent));
    // Same object, different method: the two listeners must not count as equal, or this one would
    // be ignored here or removed together with onEvent below.
    d->addEventListener("x", bindMethod(r.get(), &EventDispatcherRecorder::onOther));
    d->removeEventListener("x", bindMethod(r.get(), &EventDispatcherRecorder::onEvent));  // a new, equal value
    d->dispatchEvent(make<Event>("x"));
    EXPECT_EQ(log, (std::vector<String>{"r#other"}));
    // A capture registration is a different one.
    d->removeEventListener("x", bindMethod(r.get(), &EventDispatcherRecorder::onOther), true);
    EXPECT_TRUE(d->hasEventListener("x"));
}

TEST(EventDispatcher, ListenersDoNotOwnTheirObject) {
    std::vector<String> log;
    auto d = make<EventDispatcher>();
    // Taken after d exists, so the difference later counts only what the block leaves behind.
    int64_t before = Object::liveCount();
    {
        auto r = make<EventDispatcherRecorder>();
        r->log = &log;
        r->name = "dead";
        // The bound method does not keep the recorder alive, so r dies at the end of the block
        // although d still lists it.
        d->addEventListener("x", bindMethod(r.get(), &EventDispatcherRecorder::onEvent));
        // Listening to itself makes no cycle either.
        r->addEventListener("y", bindMethod(r.get(), &EventDispatcherRecorder::onEvent));
    }
    EXPECT_EQ(Object::liveCount(), before + 1);  // only the listener entry held by d remains
    // The dispatcher does not notice the death by itself: the entry still counts as a listener
    // until the next dispatch finds its object gone.
    EXPECT_TRUE(d->hasEventListener("x"));
    d->dispatchEvent(make<Event>("x"));  // skipped and dropped
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(d->hasEventListener("x"));
    EXPECT_EQ(Object::liveCount(), before);
}

TEST(EventDispatcher, ReflectiveRegistration) {
    auto d = make<EventDispatcher>();
    int hits = 0;
    Dynamic fn(closure([&](const DynArgs&) { ++hits; return Dynamic(); }));
    // The call goes by name with only two arguments, so the remaining parameters have to take
    // their defaults.
    Dynamic(d).callMethod("addEventListener", {Dynamic("z"), fn});
    Dynamic(d).callMethod("dispatchEvent", {Dynamic(make<Event>("z"))});
    EXPECT_EQ(hits, 1);
}

// A dispatcher usually belongs to its target, so it only watches it: once the target has
// died, events report the dispatcher itself instead of a freed object.
TEST(EventDispatcher, TargetThatDiedFirstIsNotReported) {
    auto target = make<EventDispatcher>();
    auto d = make<EventDispatcher>(target.get());
    Ref<Object> seen;
    Ref<Function> l = closure([&](const DynArgs& a) {
        seen = a[0].as<Event>()->target;
        return Dynamic();
    });
    d->addEventListener("x", l);
    d->dispatchEvent(make<Event>("x"));
    EXPECT_EQ(seen.get(), target.get());
    // seen is an owning reference to the target. It has to be released first, or clearing target
    // on the next line would not destroy the object.
    seen = nullptr;
    target = nullptr;
    d->dispatchEvent(make<Event>("x"));
    EXPECT_EQ(seen.get(), d.get());
}
