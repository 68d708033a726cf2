/*
 * Drives a stage with queued pointer, key and activation input and checks which object is hit,
 * which events it receives and in what order, and where focus goes. Input only takes effect in
 * processInput(), which the fixture's helpers call right after queueing, so no frame is needed.
 * Scenes are small named rectangles, and a shared log of short strings turns event order into a
 * plain comparison. The last tests drop a stage in the middle of an interaction and check through
 * weak references that it is freed.
 */
#include <gtest/gtest.h>
#include "kit/events/FocusEvent.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/utils/KitClock.h"
#include "kit/events/MouseEvent.h"
#include "kit/display/Shape.h"
#include "kit/display/SimpleButton.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "runtime/Containers.h"

namespace {
using Log = std::vector<String>;

// The rectangle is drawn from the object's own origin and then moved, so local coordinates run
// from 0 to w and 0 to h wherever the box stands.
Ref<Sprite> box(const String& name, double x, double y, double w, double h, double alpha = 1) {
    auto s = make<Sprite>();
    s->set_name(name);
    s->get_graphics()->beginFill(0x00FF00, alpha);
    s->get_graphics()->drawRect(0, 0, w, h);
    s->set_x(x);
    s->set_y(y);
    return s;
}

// A stage is recognised as the display object that is its own stage, and needs no name. Objects
// outside the display classes give "?", so a wrong target shows up in a log instead of crashing
// the helper.
String nameOf(Object* o) {
    if (!o) return "null";
    if (auto* d = dynamic_cast<DisplayObject*>(o)) return d->get_stage() == d ? "stage" : d->get_name();
    return "?";
}

// Records "type target [related]" for the given types on every listed object (at target only).
void watch(Log& log, std::initializer_list<DisplayObject*> objs, std::initializer_list<const char*> types) {
    // The closures capture the object as a raw pointer. A counted one would make each watched
    // object own itself through its listener, and the tests that expect a dropped stage to be
    // freed would fail.
    for (DisplayObject* o : objs)
        for (const char* t : types)
            o->addEventListener(t, closure([&log, o](const DynArgs& a) {
                auto* e = a[0].as<Event>();
                // Without this check a bubbling event would be logged again under each watched
                // ancestor's name: a release on b would also add "mouseUp stage".
                if (e->target.get() != o) return Dynamic();
                String line = e->type + " " + nameOf(o);
                if (auto* m = dynamic_cast<MouseEvent*>(e))
                    if (e->type.find("Over") != String::npos || e->type.find("Out") != String::npos)
                        line += " <" + nameOf(m->relatedObject.get()) + ">";
                log.push_back(line);
                return Dynamic();
            }));
}

// The clock is manual because telling a double click from two single ones depends on time. The
// helpers process their input at once, so a test can check the result right after the call.
class StageMouse : public ::testing::Test {
protected:
    void SetUp() override { KitClock::useManual(0); }
    void TearDown() override { KitClock::useSystem(); }
    void move(double x, double y) { stage->queueMouseMove(x, y); stage->processInput(); }
    void press(double x, double y) { stage->queueMouseDown(x, y); stage->processInput(); }
    void release(double x, double y) { stage->queueMouseUp(x, y); stage->processInput(); }
    Ref<Stage> stage = make<Stage>(200, 200);
};
}  // namespace

TEST_F(StageMouse, OverOutAndRollAcrossSiblingsAndNestedChildren) {
    // stage > a(0,0 100x100) > inner(10,10 20x20);  stage > b(120,0 50x50)
    auto a = box("a", 0, 0, 100, 100), inner = box("inner", 10, 10, 20, 20), b = box("b", 120, 0, 50, 50);
    a->addChild(inner.get());
    stage->addChild(a.get());
    stage->addChild(b.get());
    Log log;
    watch(log, {a.get(), inner.get(), b.get()}, {"mouseOver", "mouseOut", "rollOver", "rollOut"});
    struct Step {
        double x, y;
        Log expected;
    };
    // Moving from a into its child gives a a "mouseOut" but no "rollOut", since the pointer is
    // still inside its subtree; coming back gives no second "rollOver". Leaving inner for b rolls
    // out the child, then the parent, before b is entered. The related object is the other end of
    // the move, and empty stage counts as null. The last step stays on empty stage, so nothing is
    // sent.
    const Step steps[] = {
        {50, 50, {"rollOver a <null>", "mouseOver a <null>"}},
        {15, 15, {"mouseOut a <inner>", "rollOver inner <a>", "mouseOver inner <a>"}},
        {60, 60, {"mouseOut inner <a>", "rollOut inner <a>", "mouseOver a <inner>"}},
        {15, 15, {"mouseOut a <inner>", "rollOver inner <a>", "mouseOver inner <a>"}},
        {130, 10, {"mouseOut inner <b>", "rollOut inner <b>", "rollOut a <b>", "rollOver b <inner>",
                   "mouseOver b <inner>"}},
        {190, 190, {"mouseOut b <null>", "rollOut b <null>"}},
        {191, 191, {}},
    };
    for (const Step& s : steps) {
        log.clear();
        move(s.x, s.y);
        EXPECT_EQ(log, s.expected) << "at " << s.x << "," << s.y;
    }
}

TEST_F(StageMouse, MouseOverBubblesAndRollOverDoesNot) {
    auto a = box("a", 0, 0, 100, 100), inner = box("inner", 10, 10, 20, 20);
    a->addChild(inner.get());
    stage->addChild(a.get());
    Log log;
    a->addEventListener("mouseOver", closure([&](const DynArgs& args) {
        log.push_back("a hears mouseOver from " + nameOf(args[0].as<Event>()->target.get()));
        return Dynamic();
    }));
    a->addEventListener("rollOver", closure([&](const DynArgs& args) {
        log.push_back("a hears rollOver from " + nameOf(args[0].as<Event>()->target.get()));
        return Dynamic();
    }));
    // The point lies in inner, which has no listener. "mouseOver" reaches a by bubbling and keeps
    // inner as its target, while "rollOver" is sent to a itself.
    move(15, 15);
    EXPECT_EQ(log, (Log{"a hears rollOver from a", "a hears mouseOver from inner"}));
}

TEST_F(StageMouse, ClickOnlyWhenPressAndReleaseHitTheSameObject) {
    auto a = box("a", 0, 0, 50, 50), b = box("b", 100, 0, 50, 50);
    stage->addChild(a.get());
    stage->addChild(b.get());
    Log log;
    watch(log, {a.get(), b.get(), stage.get()}, {"mouseDown", "mouseUp", "click"});
    // Press on a and release on b: each gets its own half, and no click follows.
    press(10, 10);
    release(110, 10);
    EXPECT_EQ(log, (Log{"mouseDown a", "mouseUp b"}));
    log.clear();
    press(110, 10);
    // The release point may differ from the press point as long as both hit the same object.
    release(120, 20);
    EXPECT_EQ(log, (Log{"mouseDown b", "mouseUp b", "click b"}));
    log.clear();
    // The stage itself is the target where nothing else is hit, and it can be clicked like any
    // other object.
    press(180, 180);  // empty stage
    release(180, 180);
    EXPECT_EQ(log, (Log{"mouseDown stage", "mouseUp stage", "click stage"}));
}

TEST_F(StageMouse, DoubleClickOnlyWhenEnabled) {
    auto a = box("a", 0, 0, 50, 50);
    stage->addChild(a.get());
    Log log;
    watch(log, {a.get()}, {"click", "doubleClick"});
    // The clock stands still, so both clicks are as close as they can be and still count as two
    // single clicks while the option is off.
    for (int i = 0; i < 2; ++i) { press(5, 5); release(5, 5); }
    EXPECT_EQ(log, (Log{"click a", "click a"}));
    log.clear();
    a->set_doubleClickEnabled(true);
    // Moves well away from the earlier clicks, so the first click of the new pair is not paired
    // with the last of the old one.
    KitClock::advance(1000);
    // The presses are 100 ms apart. The second press and release give "doubleClick" in place of
    // "click", not in addition to it.
    for (int i = 0; i < 2; ++i) { press(5, 5); release(5, 5); KitClock::advance(100); }
    EXPECT_EQ(log, (Log{"click a", "doubleClick a"}));
}

TEST_F(StageMouse, TargetSelectionRules) {
    struct Case {
        const char* name;
        std::function<void(Stage*)> build;
        double x, y;
        const char* expected;
    };
    // Where two boxes overlap, the later one lies on top and carries the property being tested, so
    // the expected name tells whether it took the hit or let it through to "under".
    const Case cases[] = {
        {"alpha-0 fill catches the mouse",
         [](Stage* s) { s->addChild(box("ghost", 0, 0, 50, 50, 0).get()); }, 10, 10, "ghost"},
        {"topmost sibling wins",
         [](Stage* s) { s->addChild(box("under", 0, 0, 50, 50).get()); s->addChild(box("over", 0, 0, 50, 50).get()); },
         10, 10, "over"},
        {"invisible objects are skipped",
         [](Stage* s) {
             s->addChild(box("under", 0, 0, 50, 50).get());
             auto hidden = box("hidden", 0, 0, 50, 50);
             hidden->set_visible(false);
             s->addChild(hidden.get());
         }, 10, 10, "under"},
        {"mouseEnabled false lets the mouse through",
         [](Stage* s) {
             s->addChild(box("under", 0, 0, 50, 50).get());
             auto off = box("off", 0, 0, 50, 50);
             off->set_mouseEnabled(false);
             s->addChild(off.get());
         }, 10, 10, "under"},
        {"mouseChildren false makes the container the target",
         [](Stage* s) {
             auto outer = box("outer", 0, 0, 100, 100);
             outer->addChild(box("child", 10, 10, 20, 20).get());
             // The point (15, 15) lies in the child, which would be the target without this
             // setting.
             outer->set_mouseChildren(false);
             s->addChild(outer.get());
         }, 15, 15, "outer"},
        {"a shape child belongs to its sprite",
         [](Stage* s) {
             auto holder = make<Sprite>();
             holder->set_name("holder");
             auto shape = make<Shape>();
             shape->get_graphics()->beginFill(0);
             shape->get_graphics()->drawRect(0, 0, 30, 30);
             // The holder draws nothing itself. The hit comes from the shape, which cannot be a
             // mouse target, so it passes to the nearest parent that can.
             holder->addChild(shape.get());
             s->addChild(holder.get());
         }, 5, 5, "holder"},
        {"scrollRect clips hits",
         [](Stage* s) {
             auto clip = box("clip", 0, 0, 100, 100);
             // The box is drawn 100 by 100 but only its first 20 by 20 remain reachable, so (50,
             // 50) falls through to the stage.
             clip->set_scrollRect(make<Rectangle>(0, 0, 20, 20).get());
             s->addChild(clip.get());
         }, 50, 50, "stage"},
        {"scrollRect offsets hits",
         [](Stage* s) {
             auto clip = make<Sprite>();
             clip->set_name("clip");
             clip->addChild(box("content", 40, 40, 10, 10).get());
             // The rectangle's corner (40, 40) is shown at the clip's origin, so stage point (5,
             // 5) means (45, 45) inside the clip, which lies in the content's 40 to 50 range.
             clip->set_scrollRect(make<Rectangle>(40, 40, 20, 20).get());
             s->addChild(clip.get());
         }, 5, 5, "content"},
        {"nothing there: the stage", [](Stage*) {}, 10, 10, "stage"},
    };
    for (const Case& c : cases) {
        // A fresh stage for each case keeps the objects of one from catching the hits of the next.
        auto s = make<Stage>(200, 200);
        c.build(s.get());
        EXPECT_EQ(nameOf(s->hitTarget(c.x, c.y)), c.expected) << c.name;
    }
}

TEST_F(StageMouse, SimpleButtonStatesAndBubblingClick) {
    auto up = box("up", 0, 0, 40, 20), over = box("over", 0, 0, 40, 20), down = box("down", 0, 0, 40, 20);
    auto hit = box("hit", 0, 0, 40, 20);
    auto button = make<SimpleButton>(up, over, down, hit);
    button->set_name("button");
    auto panel = make<Sprite>();
    panel->addChild(button.get());
    stage->addChild(panel.get());
    Log log;
    // The listener sits on the parent, so the entry shows two things: the click bubbles, and its
    // target is the button rather than the box of the state being shown.
    panel->addEventListener("click", closure([&](const DynArgs& a) {
        log.push_back("panel hears click from " + nameOf(a[0].as<Event>()->target.get()));
        return Dynamic();
    }));
    // The states follow the pointer: up while it is away, over on entry, down while pressed, over
    // again after a release inside, and up once it leaves.
    EXPECT_EQ(button->currentState(), up.get());
    move(5, 5);
    EXPECT_EQ(button->currentState(), over.get());
    press(5, 5);
    EXPECT_EQ(button->currentState(), down.get());
    release(5, 5);
    EXPECT_EQ(button->currentState(), over.get());
    move(100, 100);
    EXPECT_EQ(button->currentState(), up.get());
    EXPECT_EQ(log, (Log{"panel hears click from button"}));
}

TEST_F(StageMouse, WheelAndLeave) {
    auto a = box("a", 0, 0, 50, 50);
    stage->addChild(a.get());
    int delta = 0;
    bool cancelable = false;
    Log log;
    a->addEventListener("mouseWheel", closure([&](const DynArgs& args) {
        auto* m = args[0].as<MouseEvent>();
        delta = m->delta;
        cancelable = m->cancelable;
        return Dynamic();
    }));
    watch(log, {a.get(), stage.get()}, {"mouseOut", "mouseLeave"});
    // The wheel event also places the pointer over a. That is why the leave queued behind it has
    // an object to send "mouseOut" to before the stage gets "mouseLeave".
    stage->queueMouseWheel(10, 10, -3);
    stage->queueMouseLeave();
    stage->processInput();
    EXPECT_EQ(delta, -3);
    EXPECT_TRUE(cancelable);
    EXPECT_EQ(log, (Log{"mouseOut a <null>", "mouseLeave stage"}));
}

TEST_F(StageMouse, MouseEventCoordinates) {
    auto a = box("a", 30, 40, 50, 50);
    // With the box at (30, 40) and doubled in width, stage x 50 becomes (50 - 30) / 2 = 10 and
    // stage y 60 becomes 60 - 40 = 20.
    a->set_scaleX(2);
    stage->addChild(a.get());
    double lx = 0, ly = 0, sx = 0, sy = 0;
    a->addEventListener("mouseDown", closure([&](const DynArgs& args) {
        auto* m = args[0].as<MouseEvent>();
        lx = m->localX;
        ly = m->localY;
        sx = m->get_stageX();
        sy = m->get_stageY();
        return Dynamic();
    }));
    press(50, 60);
    EXPECT_DOUBLE_EQ(lx, 10);
    EXPECT_DOUBLE_EQ(ly, 20);
    EXPECT_DOUBLE_EQ(sx, 50);
    EXPECT_DOUBLE_EQ(sy, 60);
    // The object's own pointer reading uses the same local space as the event, while the stage's
    // reading stays in stage coordinates.
    EXPECT_DOUBLE_EQ(a->get_mouseX(), 10);
    EXPECT_DOUBLE_EQ(stage->get_mouseY(), 60);
    release(50, 60);
}

TEST_F(StageMouse, GetObjectsUnderPointBottomToTop) {
    auto a = box("a", 0, 0, 50, 50), inner = box("inner", 0, 0, 10, 10), b = box("b", 5, 5, 50, 50);
    a->addChild(inner.get());
    stage->addChild(a.get());
    stage->addChild(b.get());
    // The point (6, 6) lies in all three boxes. A parent comes before its child, and a later
    // sibling comes after the whole subtree of the earlier one.
    auto list = stage->getObjectsUnderPoint(make<Point>(6, 6).get());
    Log names;
    for (auto& d : list->items) names.push_back(nameOf(d.asObject()));
    EXPECT_EQ(names, (Log{"a", "inner", "b"}));
}

TEST_F(StageMouse, AContainerListsItsDescendantsUnderAStagePoint) {
    // A moved, scaled container maps the stage point into its own space; itself is not listed.
    auto holder = box("holder", 100, 50, 10, 10), a = box("a", 0, 0, 20, 20), inner = box("inner", 5, 5, 5, 5),
         far = box("far", 30, 0, 10, 10);
    // The doubled width makes local x equal to (stage x - 100) / 2, and local y is stage y - 50.
    // So (113, 56) is (6.5, 6), inside a and inner; (165, 55) is (32.5, 5), inside far; and (150,
    // 90) is (25, 40), in nothing. (101, 51) also lies on the holder's own drawing, which is left
    // out.
    holder->set_scaleX(2);
    a->addChild(inner.get());
    holder->addChild(a.get());
    holder->addChild(far.get());
    stage->addChild(holder.get());
    struct Case {
        double x, y;
        Log expected;
    } cases[] = {{101, 51, {"a"}}, {113, 56, {"a", "inner"}}, {165, 55, {"far"}}, {150, 90, {}}};
    for (const Case& c : cases) {
        auto list = holder->getObjectsUnderPoint(make<Point>(c.x, c.y).get());
        Log names;
        for (auto& d : list->items) names.push_back(nameOf(d.asObject()));
        EXPECT_EQ(names, c.expected) << c.x << "," << c.y;
    }
    // Through the class registry, as converted code calls it.
    Dynamic viaName = Dynamic(holder).asObject()->callMethod("getObjectsUnderPoint", {Dynamic(make<Point>(113, 56))});
    // The same point as the second case above, so the two entries are a and inner.
    EXPECT_EQ(viaName.as<Array>()->items.size(), 2u);
}

TEST_F(StageMouse, RootIsTheStageOnlyWhileOnIt) {
    auto a = box("a", 0, 0, 5, 5), b = box("b", 0, 0, 5, 5);
    a->addChild(b.get());
    // Having a parent is not enough: a's subtree is on no stage yet, so b has no root.
    EXPECT_EQ(b->get_root(), nullptr);
    stage->addChild(a.get());
    EXPECT_EQ(b->get_root(), stage.get());
    // Reading the field by name must give the same answer as the getter.
    EXPECT_EQ(Dynamic(b).asObject()->getField("root").asObject(), stage.get());
    stage->removeChild(a.get());
    EXPECT_EQ(b->get_root(), nullptr);
}

// ---- Focus and keys ----

namespace {
// A sprite that is tab-enabled from the start, which lets a press give it focus in the tests
// below. It also counts how often the built-in press action runs, separately from any "mouseDown"
// listener.
struct Focusable : Sprite {
    Focusable() { _tabEnabled = true; }
    int nativeDowns = 0;
    void nativeMouseDown(MouseEvent*) override { ++nativeDowns; }
};
}  // namespace

TEST_F(StageMouse, ClickFocusAndVetoedMouseFocusChangeKeepsTheOldFocus) {
    auto first = make<Focusable>(), second = make<Focusable>();
    first->set_name("first");
    second->set_name("second");
    for (auto* f : {first.get(), second.get()}) {
        f->get_graphics()->beginFill(0);
        f->get_graphics()->drawRect(0, 0, 40, 40);
    }
    second->set_x(100);
    stage->addChild(first.get());
    stage->addChild(second.get());
    Log log;
    watch(log, {first.get(), second.get()}, {"focusIn", "focusOut"});
    press(5, 5);
    release(5, 5);
    EXPECT_EQ(stage->get_focus(), first.get());
    EXPECT_EQ(log, (Log{"focusIn first"}));

    // Read by the listener at each event, so the same listener first refuses the change and later
    // lets it through.
    bool veto = true;
    String related;
    stage->addEventListener("mouseFocusChange", closure([&](const DynArgs& a) {
        auto* e = a[0].as<FocusEvent>();
        related = nameOf(e->relatedObject.get());
        if (veto) e->preventDefault();
        return Dynamic();
    }));
    log.clear();
    // "mouseFocusChange" comes before the focus moves and names the object about to receive it.
    // Preventing it leaves the first object focused, and neither "focusOut" nor "focusIn" is sent.
    press(105, 5);
    release(105, 5);
    EXPECT_EQ(related, "second");
    EXPECT_EQ(stage->get_focus(), first.get());
    EXPECT_TRUE(log.empty());
    veto = false;
    press(105, 5);
    release(105, 5);
    EXPECT_EQ(stage->get_focus(), second.get());
    // The old object hears of its loss before the new one hears of its gain.
    EXPECT_EQ(log, (Log{"focusOut first", "focusIn second"}));
}

TEST_F(StageMouse, KeysGoToTheFocusAndBuiltInActionsRunOncePerNativeEvent) {
    auto f = make<Focusable>();
    f->get_graphics()->beginFill(0);
    f->get_graphics()->drawRect(0, 0, 40, 40);
    stage->addChild(f.get());
    // A listener re-dispatches a cancelable copy of the press, as the system manager does.
    stage->addEventListener("mouseDown", closure([&](const DynArgs& a) {
        auto* e = a[0].as<MouseEvent>();
        // The copy is cancelable, so it passes through here untouched. Without this test the
        // listener would answer its own copy with another, without end.
        if (!e->cancelable) {
            // The listener runs in the capture phase on the stage, so stopping the event here
            // keeps the original from reaching the target; only the copy arrives there.
            e->stopImmediatePropagation();
            auto copy = make<MouseEvent>(e->type, e->bubbles, true, e->localX, e->localY);
            dynamic_cast<DisplayObject*>(e->target.get())->dispatchEvent(copy);
        }
        return Dynamic();
    }), true);
    int focusChanges = 0;
    stage->addEventListener("mouseFocusChange", closure([&](const DynArgs&) { ++focusChanges; return Dynamic(); }));
    press(5, 5);
    release(5, 5);
    // Two "mouseDown" events were dispatched for one queued press, but the built-in action and the
    // focus request each ran once.
    EXPECT_EQ(f->nativeDowns, 1);
    EXPECT_EQ(focusChanges, 1);

    Log keys;
    // The casts give both list elements one type; a braced list of two different pointer types
    // would not compile here.
    for (DisplayObject* o : {static_cast<DisplayObject*>(f.get()), static_cast<DisplayObject*>(stage.get())})
        o->addEventListener("keyDown", closure([&keys, o](const DynArgs& a) {
            auto* k = a[0].as<KeyboardEvent>();
            // An entry reads target, key code, then the object whose listener ran, so "f:65@stage"
            // is a press aimed at f and heard by the stage through bubbling.
            keys.push_back(nameOf(k->target.get()) + ":" + std::to_string(k->keyCode) + (o->get_stage() == o ? "@stage" : "@f"));
            return Dynamic();
        }));
    f->set_name("f");
    stage->queueKeyDown(65, 'a');
    stage->processInput();
    // With no focus the stage becomes the target of keys, so the second press is logged once and f
    // hears nothing.
    stage->set_focus(nullptr);
    stage->queueKeyDown(66, 'b');
    stage->processInput();
    EXPECT_EQ(keys, (Log{"f:65@f", "f:65@stage", "stage:66@stage"}));
}

TEST_F(StageMouse, ActivateReachesStageListeners) {
    Log log;
    stage->addEventListener("activate", closure([&](const DynArgs&) { log.push_back("activate"); return Dynamic(); }));
    stage->addEventListener("deactivate", closure([&](const DynArgs&) { log.push_back("deactivate"); return Dynamic(); }));
    // Both changes wait in the queue and are handled by one processInput() in the order they were
    // queued.
    stage->queueActivation(false);
    stage->queueActivation(true);
    stage->processInput();
    EXPECT_EQ(log, (Log{"deactivate", "activate"}));
}

TEST_F(StageMouse, AStageDroppedMidPressIsFreedAndAPressAfterAReleaseStillClicks) {
    // A program may drop its stage while a button is down on the stage itself or on a child.
    struct Case {
        const char* what;
        Stage::Button button;
        double x, y;
    };
    const Case cases[] = {
        {"left on the stage", Stage::Button::Left, 150, 150},
        {"right on the stage", Stage::Button::Right, 150, 150},
        {"left on a child", Stage::Button::Left, 10, 10},
        {"right on a child", Stage::Button::Right, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Stage> s = make<Stage>(200, 200);
        auto a = box("a", 0, 0, 50, 50);
        s->addChild(a.get());
        Log log;
        watch(log, {s.get(), a.get()}, {"click", "rightClick"});
        // A whole press and release still clicks what it pressed.
        s->queueMouseDown(c.x, c.y, c.button);
        s->queueMouseUp(c.x, c.y, c.button);
        s->processInput();
        // The child covers 0 to 50 and the stage cases press at 150, so x alone tells which target
        // to expect.
        String target = c.x > 100 ? "stage" : "a";
        String type = c.button == Stage::Button::Left ? "click" : "rightClick";
        EXPECT_EQ(log, Log({type + " " + target}));
        // This press gets no release, so the stage still remembers what was pressed when its last
        // counted reference goes.
        s->queueMouseDown(c.x, c.y, c.button);
        s->processInput();
        WeakRef<Stage> gone(s);
        s = nullptr;
        // If the stage held a counted reference to itself as the pressed object, it would stay
        // alive here. In the child cases the local a still lives, so a child must not keep its
        // stage alive either.
        EXPECT_TRUE(gone.expired());
    }
}

TEST_F(StageMouse, AStageFocusedOnItselfIsFreedOnceDropped) {
    Ref<Stage> s = make<Stage>(200, 200);
    auto a = box("a", 0, 0, 50, 50);
    s->addChild(a.get());
    // Focus on the stage itself raises the same ownership question as a press: a counted reference
    // to itself would keep it alive. Going to the child and back covers switching in both
    // directions before the stage is dropped.
    s->set_focus(s.get());
    EXPECT_EQ(s->get_focus(), s.get());
    s->set_focus(a.get());
    EXPECT_EQ(s->get_focus(), a.get());
    s->set_focus(s.get());
    EXPECT_EQ(s->get_focus(), s.get());
    WeakRef<Stage> gone(s);
    s = nullptr;
    EXPECT_TRUE(gone.expired());
}
