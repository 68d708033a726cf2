/*
 * Checks how an event travels through the display tree: down from the stage in the capture phase,
 * to the target, then up again if it bubbles. Most tests hang recording listeners on the chain
 * built by Tree, dispatch from one of its objects and compare the log. An entry reads tag@phase,
 * with 1 for capture, 2 for the target and 3 for bubbling, so both order and phase are checked.
 * Later tests change the tree and check the events this sends, and call a method bound as a
 * listener.
 */
#include <gtest/gtest.h>
#include "kit/events/MouseEvent.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"

namespace {
using DisplayEventFlowLog = std::vector<String>;

// The entry is logged before extra runs, so it is there even when extra stops the event or changes
// the tree. The log is held by reference and must outlive the listener's last call, while tag and
// extra are copied.
Ref<Function> rec(DisplayEventFlowLog& log, String tag, std::function<void(Event*)> extra = {}) {
    return closure([&log, tag, extra](const DynArgs& a) {
        Event* e = a[0].as<Event>();
        log.push_back(tag + "@" + std::to_string(e->eventPhase));
        if (extra) extra(e);
        return Dynamic();
    });
}

// Stage, a, b and c form a single line, so an event from c has three ancestors to pass. The Refs
// keep an object alive after a test has taken it out of its parent.
struct Tree {
    Ref<Stage> stage = make<Stage>(100, 100);
    Ref<Sprite> a = make<Sprite>(), b = make<Sprite>(), c = make<Sprite>();
    Tree() {
        stage->addChild(a.get());
        a->addChild(b.get());
        b->addChild(c.get());
    }
};
}  // namespace

TEST(DisplayEventFlow, CaptureTargetBubbleWithPriorities) {
    Tree t;
    DisplayEventFlowLog log;
    t.stage->addEventListener("x", rec(log, "stage-cap"), true);
    t.a->addEventListener("x", rec(log, "a-cap0"), true, 0);
    // Added after a-cap0 but run before it, because the higher priority goes first. Listeners of
    // equal priority, like a-bub1 and a-bub2, run in the order they were added.
    t.a->addEventListener("x", rec(log, "a-cap9"), true, 9);
    t.b->addEventListener("x", rec(log, "b-cap"), true);
    t.c->addEventListener("x", rec(log, "c-cap"), true);  // capture on the target itself never runs
    t.c->addEventListener("x", rec(log, "c-low"), false, -5);
    t.c->addEventListener("x", rec(log, "c-high"), false, 5);
    t.b->addEventListener("x", rec(log, "b-bub"));
    t.a->addEventListener("x", rec(log, "a-bub1"), false, 1);
    t.a->addEventListener("x", rec(log, "a-bub2"), false, 1);
    t.stage->addEventListener("x", rec(log, "stage-bub"));

    // The result is true because no listener has prevented the default.
    EXPECT_TRUE(t.c->dispatchEvent(make<Event>("x", true)));
    EXPECT_EQ(log, (DisplayEventFlowLog{"stage-cap@1", "a-cap9@1", "a-cap0@1", "b-cap@1", "c-high@2", "c-low@2", "b-bub@3",
                        "a-bub1@3", "a-bub2@3", "stage-bub@3"}));

    log.clear();
    t.c->dispatchEvent(make<Event>("x", false));  // no bubbling: capture and target only
    EXPECT_EQ(log, (DisplayEventFlowLog{"stage-cap@1", "a-cap9@1", "a-cap0@1", "b-cap@1", "c-high@2", "c-low@2"}));
}

TEST(DisplayEventFlow, StopPropagationFinishesTheCurrentObject) {
    struct Case {
        const char* name;
        bool immediate;
        DisplayEventFlowLog expected;
    };
    const Case cases[] = {
        {"stopPropagation", false, {"b1@3", "b2@3"}},
        {"stopImmediatePropagation", true, {"b1@3"}},
    };
    for (const Case& k : cases) {
        Tree t;
        DisplayEventFlowLog log;
        bool imm = k.immediate;
        // The stop comes while the event is at b in the bubbling phase. The plain stop still lets
        // b2 on the same object run and keeps the event from a, while the immediate one cuts off
        // b2 as well.
        t.b->addEventListener("x", rec(log, "b1", [imm](Event* e) {
            if (imm) e->stopImmediatePropagation();
            else e->stopPropagation();
        }));
        t.b->addEventListener("x", rec(log, "b2"));
        t.a->addEventListener("x", rec(log, "a"));
        t.c->dispatchEvent(make<Event>("x", true));
        EXPECT_EQ(log, k.expected) << k.name;
    }
}

TEST(DisplayEventFlow, StopInCaptureKeepsTheTargetFromHearing) {
    Tree t;
    DisplayEventFlowLog log;
    // Stopped on its way down, the event never gets to c, yet the second capture listener on a
    // still runs.
    t.a->addEventListener("x", rec(log, "a-cap", [](Event* e) { e->stopPropagation(); }), true);
    t.a->addEventListener("x", rec(log, "a-cap2"), true);
    t.c->addEventListener("x", rec(log, "c"));
    t.c->dispatchEvent(make<Event>("x", true));
    EXPECT_EQ(log, (DisplayEventFlowLog{"a-cap@1", "a-cap2@1"}));
}

TEST(DisplayEventFlow, PreventDefaultOnlyWhenCancelableAndReportedByDispatch) {
    Tree t;
    t.a->addEventListener("x", closure([](const DynArgs& a) {
        a[0].as<Event>()->preventDefault();
        return Dynamic();
    }));
    // The third argument makes an event cancelable. On the plain one preventDefault has no effect
    // and dispatch returns true. On the other, dispatch returns false.
    auto plain = make<Event>("x", true, false), cancelable = make<Event>("x", true, true);
    EXPECT_TRUE(t.c->dispatchEvent(plain));
    EXPECT_FALSE(plain->isDefaultPrevented());
    EXPECT_FALSE(t.c->dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable->isDefaultPrevented());
}

TEST(DisplayEventFlow, RedispatchedEventGetsItsNewTargetAndPhases) {
    Tree t;
    DisplayEventFlowLog log;
    Object* seenTarget = nullptr;
    Object* seenCurrent = nullptr;
    t.a->addEventListener("x", closure([&](const DynArgs& a) {
        Event* e = a[0].as<Event>();
        seenTarget = e->target.get();
        seenCurrent = e->currentTarget.get();
        return Dynamic();
    }));
    auto ev = make<Event>("x", true);
    t.c->dispatchEvent(ev);
    EXPECT_EQ(seenTarget, t.c.get());
    EXPECT_EQ(seenCurrent, t.a.get());
    // This sets the flag between two dispatches. If the second one did not clear it at the start,
    // a would not hear the event and seenTarget would still be c.
    ev->stopPropagation();  // flags from the last dispatch do not stick
    t.b->dispatchEvent(ev);
    EXPECT_EQ(seenTarget, t.b.get());
    EXPECT_EQ(ev->target.get(), t.b.get());
}

TEST(DisplayEventFlow, PathIsFixedWhenDispatchStarts) {
    Tree t;
    DisplayEventFlowLog log;
    // b's listener takes c out of the tree; a still hears the bubbling event.
    t.b->addEventListener("x", rec(log, "b", [&](Event*) { t.b->removeChild(t.c.get()); }));
    t.a->addEventListener("x", rec(log, "a"));
    // By the time a is reached, c has no parent any more, so the way up cannot be looked up from
    // the target step by step during the dispatch.
    t.c->dispatchEvent(make<Event>("x", true));
    EXPECT_EQ(log, (DisplayEventFlowLog{"b@3", "a@3"}));
    EXPECT_EQ(t.c->get_parent(), nullptr);
}

TEST(DisplayEventFlow, WillTriggerWalksAncestors) {
    Tree t;
    EXPECT_FALSE(t.c->willTrigger("y"));
    // The listener sits on a, two levels above c. willTrigger counts it, while hasEventListener
    // looks at c alone.
    t.a->addEventListener("y", closure([](const DynArgs&) { return Dynamic(); }));
    EXPECT_TRUE(t.c->willTrigger("y"));
    EXPECT_FALSE(t.c->hasEventListener("y"));
}

TEST(DisplayEventFlow, AddedAndStageEventsInOrder) {
    auto stage = make<Stage>(10, 10);
    auto parent = make<Sprite>(), child = make<Sprite>(), grandchild = make<Sprite>();
    child->addChild(grandchild.get());
    DisplayEventFlowLog log;
    for (auto [obj, name] : {std::pair{child.get(), "child"}, std::pair{grandchild.get(), "grand"}})
        for (const char* type : {"added", "removed", "addedToStage", "removedFromStage"}) {
            String tag = String(name) + ":" + type;
            // The target check drops events that only pass through obj on their way to or from
            // another object. The capture is spelled obj = obj because C++17 does not let a lambda
            // capture a structured binding by name.
            obj->addEventListener(type, closure([&log, tag, obj = obj](const DynArgs& a) {
                if (a[0].as<Event>()->target.get() == obj) log.push_back(tag);
                return Dynamic();
            }));
        }
    parent->addChild(child.get());  // off stage: only "added"
    EXPECT_EQ(log, (DisplayEventFlowLog{"child:added"}));
    log.clear();
    // The child already has its parent, so no second "added" is sent. The stage event goes down
    // through the subtree, the child before the grandchild.
    stage->addChild(parent.get());
    EXPECT_EQ(log, (DisplayEventFlowLog{"child:addedToStage", "grand:addedToStage"}));
    EXPECT_EQ(grandchild->get_stage(), stage.get());
    log.clear();
    // Moving to another parent on the stage removes it there first.
    auto other = make<Sprite>();
    stage->addChild(other.get());
    // The child leaves its old parent completely, with the stage events for its subtree, before
    // the new parent reports it. That holds even though both parents are on the same stage.
    other->addChild(child.get());
    EXPECT_EQ(log, (DisplayEventFlowLog{"child:removed", "child:removedFromStage", "grand:removedFromStage", "child:added",
                        "child:addedToStage", "grand:addedToStage"}));
    EXPECT_EQ(parent->get_numChildren(), 0);
    EXPECT_EQ(child->get_parent(), other.get());
}

TEST(DisplayEventFlow, BoundMethodListenersOnDisplayObjects) {
    struct Counter : Sprite {
        int hits = 0;
        void onClick(MouseEvent*) { ++hits; }
    };
    Tree t;
    auto counter = make<Counter>();
    t.c->addChild(counter.get());
    // onClick takes a MouseEvent* and not an Event*, so the bound listener has to hand the event
    // over as that type. It stays attached after the first click, hence two hits.
    counter->addEventListener("click", bindMethod(counter.get(), &Counter::onClick));
    counter->dispatchEvent(make<MouseEvent>("click"));
    counter->dispatchEvent(make<MouseEvent>("click"));
    EXPECT_EQ(counter->hits, 2);
}
