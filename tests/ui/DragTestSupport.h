/*
 * Drives drags frame by frame on a manual clock and collects what happens. A test builds boxes,
 * registers watchers, accepting targets and an initiator, then calls the mouse helpers; each
 * queues input and runs a frame, in which the listeners call `DragManager` and the watchers append
 * to `log`. The stage is shared between tests, so `TearDown` undoes what `SetUp` put on it.
 */
#pragma once
// A drag scene on the test stage: an initiator that starts a drag from its "mouseDown"
// handler, drop targets that accept or refuse, and a log of every drag event that
// reaches a watched object. Input goes in as queued mouse events at stage points.
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "kit/display/Graphics.h"
#include "kit/utils/KitClock.h"
#include "kit/events/UncaughtErrorEvent.h"
#include "ui/core/DragSource.h"
#include "ui/effects/animation/Animation.h"
#include "ui/events/DragEvent.h"
#include "ui/managers/DragManager.h"
#include "ui/managers/impl/DragManagerImpl.h"

class DragTest : public ::testing::Test {
protected:
    // Copied out of the event while it is being delivered; `related` is a strong reference, so the
    // object can still be compared after it has left the stage.
    struct Entry {
        String who, type;
        double localX, localY;
        bool ctrl;
        Ref<Object> related;
    };

    void SetUp() override {
        clearUiTestStage();
        // From here time moves only through `frameAfter`, which makes animation steps repeatable.
        KitClock::useManual(200000);
        stage()->setModifiers({});
        errorListener = closure([this](const DynArgs& a) {
            auto* e = a[0].as<UncaughtErrorEvent>();
            errors.push_back(e->get_error().toString());
            // Marks the error as handled after its text is stored, so the test can go on and look
            // at `errors` itself.
            e->preventDefault();
            return Dynamic();
        });
        stage()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, errorListener);
        watch(stage(), "stage");
    }
    void TearDown() override {
        if (DragManager::get_isDragging()) DragManager::endDrag();
        // Each removal shortens the active list, so taking the first entry until none is left
        // empties it without an index that could go stale.
        while (Animation::activeCount() > 0)
            Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
        // Both closures on the stage capture `this`, and the fixture is destroyed after each test
        // while the stage lives on; left in place, they would write into a dead object.
        for (const String* t : dragTypes()) stage()->removeEventListener(*t, stageWatcher);
        stage()->removeEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, errorListener);
        stage()->setModifiers({});
        KitClock::useSystem();
        clearUiTestStage();
    }

    static Stage* stage() { return uiTestStage(); }
    // Null when an injection rule put another implementation behind the front.
    static DragManagerImpl* manager() { return dynamic_cast<DragManagerImpl*>(DragManager::get_impl()); }
    static const std::vector<const String*>& dragTypes() {
        // Used both to add and to remove the stage's listeners, so a type added here is covered on
        // both sides.
        static const std::vector<const String*> types{&DragEvent::DRAG_START, &DragEvent::DRAG_COMPLETE,
                                                      &DragEvent::DRAG_DROP,  &DragEvent::DRAG_ENTER,
                                                      &DragEvent::DRAG_EXIT,  &DragEvent::DRAG_OVER};
        return types;
    }

    // A drawn component, added to parent (the stage when null).
    static Ref<UIComponent> box(DisplayObjectContainer* parent, double x, double y, double w, double h, int color) {
        auto c = make<UIComponent>();
        c->set_x(x);
        c->set_y(y);
        Graphics* g = c->get_graphics();
        g->beginFill(color);
        g->drawRect(0, 0, w, h);
        g->endFill();
        (parent ? parent : stage())->addChild(c.get());
        return c;
    }

    // Records every drag event that reaches o, under a name.
    void watch(DisplayObject* o, const String& who) {
        auto f = closure([this, who](const DynArgs& a) {
            auto* e = a[0].as<DragEvent>();
            log.push_back({who, e->type, e->localX, e->localY, e->ctrlKey, Ref<Object>(e->relatedObject.get())});
            return Dynamic();
        });
        // Kept because removing a listener needs the same function object that was added.
        if (o == stage()) stageWatcher = f;
        for (const String* t : dragTypes()) o->addEventListener(*t, f);
    }
    // o takes the drag whenever it is offered.
    static void accepting(InteractiveObject* o) {
        // Captures a plain pointer: a strong reference inside the object's own listener would form
        // a cycle and keep the object alive.
        o->addEventListener(DragEvent::DRAG_ENTER, closure([o](const DynArgs&) {
                                DragManager::acceptDragDrop(o);
                                return Dynamic();
                            }));
    }
    // Pressing on the initiator starts a drag with the grab offsets (10, 5).
    void dragFrom(InteractiveObject* initiator, DisplayObject* image, std::function<void()> after = {}) {
        // The fixture's `source` field owns the data; initiator and image are plain pointers too,
        // so the test must hold them until the press.
        DragSource* src = source.get();
        initiator->addEventListener(MouseEvent::MOUSE_DOWN, closure([initiator, image, src, after](const DynArgs&) {
                                        // The offsets add to the grab point inside the initiator.
                                        // With a box at 50, 50 and a press at 60, 55, the local
                                        // point is 10, 5, so the image is held 20, 10 from its
                                        // corner; moving to 120, 200 puts that corner at 100, 190.
                                        DragManager::doDrag(initiator, src, image, 10, 5);
                                        // Runs in the same mouse-down, when the drag proxy already
                                        // exists and no further move has been handled, which is
                                        // the moment to adjust the proxy.
                                        if (after) after();
                                        return Dynamic();
                                    }));
    }

    static void move(double x, double y) {
        stage()->queueMouseMove(x, y);
        stage()->frame();
    }
    static void press(double x, double y) {
        // The move goes first so that the pointer is already at the point when the button goes
        // down, both within one frame.
        stage()->queueMouseMove(x, y);
        stage()->queueMouseDown(x, y);
        stage()->frame();
    }
    static void release(double x, double y) {
        stage()->queueMouseUp(x, y);
        stage()->frame();
    }
    static void frameAfter(double ms) {
        // Advances before the frame so that the frame sees the new time; the other helpers run
        // theirs with the clock standing still.
        KitClock::advance(ms);
        stage()->frame();
    }
    std::vector<String> types() const {
        std::vector<String> r;
        // One "who:type" text per entry, in order of arrival.
        for (const Entry& e : log) r.push_back(e.who + ":" + e.type);
        return r;
    }
    std::vector<String> takeTypes() {
        std::vector<String> r = types();
        // Empties the whole log, coordinates included, so the next call reports just the events of
        // the following step.
        log.clear();
        return r;
    }

    Ref<DragSource> source = make<DragSource>();
    std::vector<Entry> log;
    // Texts of uncaught errors, in order. The fixture does not check them, so a test that expects
    // none has to compare this list itself.
    std::vector<String> errors;
    Ref<Function> errorListener, stageWatcher;
};
