// Whole drags on the headless stage: mouse input at stage points, frames, a manual clock.
#include "DragTestSupport.h"
#include "kit/display/Error.h"
#include "runtime/Exception.h"
#include "ui/core/KivGlobals.h"

using Types = std::vector<String>;

// One whole drag from press to drop. The boxes overlap so that each mouse point hits a chosen set
// of them, and the log is emptied between steps so it holds the events of one step.
TEST_F(DragTest, FullDragFindsTargetsTopmostFirstAndDropsOnTheAcceptingOne) {
    auto initiator = box(nullptr, 50, 50, 60, 40, 0x888888);
    auto under = box(nullptr, 180, 40, 120, 80, 0xCC0000);   // refuses
    // Lies inside the box before it: (210, 60) hits both, while (185, 45) hits the lower one
    // alone.
    auto accept = box(nullptr, 200, 50, 80, 60, 0x00AA00);   // on top of it, accepts
    auto holder = box(nullptr, 50, 150, 100, 100, 0xEEEEEE);  // mouse flag off: not a candidate
    holder->set_mouseEnabled(false);
    auto child = box(holder.get(), 10, 10, 60, 60, 0x0000CC);  // accepts
    auto image = make<Sprite>();
    image->get_graphics()->beginFill(0x1790FF);
    image->get_graphics()->drawRect(0, 0, 40, 30);
    accepting(accept.get());
    accepting(child.get());
    watch(initiator.get(), "initiator");
    watch(under.get(), "under");
    watch(accept.get(), "accept");
    watch(holder.get(), "holder");
    watch(child.get(), "child");
    auto other = box(nullptr, 350, 250, 20, 20, 0x333333);
    Ref<DragProxy> proxy;
    dragFrom(initiator.get(), image.get(), [&] {
        // Kept in a reference of the test's own, so the proxy can still be examined after the
        // manager has let go of it.
        proxy = manager()->dragProxy;
        DragManager::doDrag(other.get(), nullptr);  // a second drag changes nothing
    });

    press(60, 55);
    ASSERT_TRUE(DragManager::get_isDragging());
    ASSERT_TRUE(proxy);
    EXPECT_EQ(manager()->dragProxy, proxy);
    EXPECT_EQ(manager()->dragInitiator.get(), initiator.get());
    EXPECT_EQ(stage()->getChildAt(stage()->get_numChildren() - 1), proxy.get());  // the stage's top child
    EXPECT_EQ(image->get_parent(), proxy.get());
    EXPECT_DOUBLE_EQ(proxy->get_alpha(), 0.5);
    EXPECT_TRUE(image->get_cacheAsBitmap());
    // The image's corner starts at the initiator's (-10, -5).
    EXPECT_EQ(proxy->get_x(), 40);
    EXPECT_EQ(proxy->get_y(), 45);
    EXPECT_EQ(proxy->startX, 40);
    // The distance from the proxy's corner to the mouse at the press: 60 - 40 = 20 and 55 - 45 =
    // 10. Later moves subtract it, so x 210 puts the proxy at 190.
    EXPECT_EQ(proxy->xOffset, 20);
    EXPECT_EQ(proxy->yOffset, 10);
    EXPECT_TRUE(log.empty());

    move(210, 60);  // over both: the top one accepts, nothing reaches the one below
    EXPECT_EQ(takeTypes(), (Types{"accept:dragEnter"}));
    EXPECT_EQ(proxy->get_x(), 190);  // the grab point stays under the mouse
    EXPECT_EQ(proxy->get_y(), 50);
    move(215, 65);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].type, "dragOver");
    // Local to the target, whose corner is at (200, 50): 215 - 200 = 15 and 65 - 50 = 15.
    EXPECT_EQ(log[0].localX, 15);
    EXPECT_EQ(log[0].localY, 15);
    log.clear();
    move(185, 45);  // the target is left; the refusing one and the stage hear it twice
    // Candidates are asked once before "dragExit" and once after it. Nobody accepts, so the target
    // ends up null.
    EXPECT_EQ(takeTypes(), (Types{"under:dragEnter", "stage:dragEnter", "accept:dragExit", "under:dragEnter",
                                  "stage:dragEnter"}));
    EXPECT_FALSE(manager()->dragProxy->target);
    move(190, 45);
    // With no target to leave, one move asks each candidate once.
    EXPECT_EQ(takeTypes(), (Types{"under:dragEnter", "stage:dragEnter"}));

    move(70, 170);  // the child of a container that takes no mouse; the container hears nothing
    EXPECT_EQ(takeTypes(), (Types{"child:dragEnter"}));
    // The first flag is the control key, which the next move carries into "dragOver".
    stage()->setModifiers({true, false, false});
    move(72, 172);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who + ":" + log[0].type, "child:dragOver");
    EXPECT_TRUE(log[0].ctrl);
    log.clear();

    bool idleAtComplete = false;
    initiator->addEventListener(DragEvent::DRAG_COMPLETE, closure([&](const DynArgs&) {
                                    // Recorded inside the listener, because the order matters:
                                    // without an effect the drag is over and the proxy off the
                                    // stage before "dragComplete" is sent.
                                    idleAtComplete = !DragManager::get_isDragging() && !proxy->get_parent();
                                    return Dynamic();
                                }));
    release(72, 172);
    EXPECT_EQ(types(), (Types{"child:dragDrop", "initiator:dragComplete"}));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].related.get(), child.get());  // what the mouse was released on
    // The child's corner is at 50 + 10 = 60 on the stage, so a release at 72 is 12 inside it.
    EXPECT_EQ(log[0].localX, 12);
    EXPECT_TRUE(log[0].ctrl);
    EXPECT_EQ(log[1].related.get(), child.get());  // the target
    EXPECT_TRUE(log[1].ctrl);
    EXPECT_TRUE(idleAtComplete);
    EXPECT_FALSE(DragManager::get_isDragging());
    EXPECT_FALSE(proxy->get_parent());
    EXPECT_FALSE(image->get_parent());
    log.clear();
    move(100, 100);  // the proxy no longer listens
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DragTest, MouseLeavingTheStageEndsLikeARelease) {
    auto initiator = box(nullptr, 50, 50, 60, 40, 0x888888);
    auto refuse = box(nullptr, 200, 50, 80, 60, 0xCC0000);
    watch(initiator.get(), "initiator");
    watch(refuse.get(), "refuse");
    dragFrom(initiator.get(), nullptr);
    press(60, 55);
    move(210, 60);
    log.clear();
    stage()->queueMouseLeave();
    // The queued leave is delivered with the frame, so the drag does not end before this.
    stage()->frame();
    EXPECT_EQ(types(), Types{"initiator:dragComplete"});
    // The box under the mouse refused, so there is no target to report.
    EXPECT_FALSE(log[0].related);
    EXPECT_FALSE(DragManager::get_isDragging());
    // The two boxes alone remain; the proxy has gone from the stage.
    EXPECT_EQ(stage()->get_numChildren(), 2);

    // Leaving before any move: no modifier keys reach "dragComplete".
    log.clear();
    stage()->setModifiers({true, true, true});
    press(60, 55);
    stage()->queueMouseLeave();
    stage()->frame();
    ASSERT_EQ(types(), Types{"initiator:dragComplete"});
    // The keys were held, but the event takes its flags from an earlier move, and this drag had
    // none.
    EXPECT_FALSE(log[0].ctrl);
    EXPECT_FALSE(DragManager::get_isDragging());
}

TEST_F(DragTest, DropAcceptedBeforeAnyMoveStillDeliversAndEnds) {
    auto initiator = box(nullptr, 50, 50, 60, 40, 0x888888);
    auto target = box(nullptr, 200, 50, 80, 60, 0x00AA00);
    watch(initiator.get(), "initiator");
    watch(target.get(), "target");
    // Accepts while the drag is starting, before a "dragEnter" has been sent to anyone.
    dragFrom(initiator.get(), nullptr, [&] { DragManager::acceptDragDrop(target.get()); });
    press(60, 55);
    release(61, 57);
    EXPECT_EQ(types(), (Types{"target:dragDrop", "initiator:dragComplete"}));
    // This is -139, well outside the target: the drop goes to the accepted target and not to what
    // lies under the mouse.
    EXPECT_EQ(log[0].localX, 61 - 200);  // the release's own position
    EXPECT_EQ(log[0].localY, 57 - 50);
    EXPECT_EQ(log[1].related.get(), target.get());
    EXPECT_FALSE(DragManager::get_isDragging());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DragTest, EndDragWithTheButtonDownLeavesNoListenerBehind) {
    auto initiator = box(nullptr, 50, 50, 60, 40, 0x888888);
    watch(initiator.get(), "initiator");
    dragFrom(initiator.get(), nullptr);
    press(60, 55);
    move(100, 100);
    // The application keeps the proxy; without a parent it must not follow the mouse.
    Ref<DragProxy> proxy = manager()->dragProxy;
    DragManager::endDrag();
    EXPECT_FALSE(DragManager::get_isDragging());
    EXPECT_FALSE(proxy->get_parent());
    // Cleared after endDrag, so the check below covers the later moves and the release, which must
    // bring neither events nor errors.
    log.clear();
    move(120, 120);
    move(130, 130);
    release(130, 130);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(DragTest, RefusedStartsChangeNothing) {
    int children = stage()->get_numChildren();
    // A null initiator: the null-object fault, raised before anything changes.
    try {
        DragManager::doDrag(nullptr, source.get());
        ADD_FAILURE() << "no fault";
    } catch (const DynamicException& e) {
        EXPECT_EQ(e.value().toString(), "Null Object Reference");
    }
    EXPECT_FALSE(DragManager::get_isDragging());
    EXPECT_FALSE(manager()->dragProxy);
    // The fault came before a proxy was made or added, so the number of children is unchanged.
    EXPECT_EQ(stage()->get_numChildren(), children);

    // No framework stage: the kit's Error, nothing changed.
    auto initiator = box(nullptr, 50, 50, 60, 40, 0x888888);
    // An instance of its own, so the failed start is judged apart from the shared manager.
    auto impl = make<DragManagerImpl>();
    // The global stage is put back right after the call and before the checks, because everything
    // that follows relies on it.
    Ref<Stage> saved = KivGlobals::_stage;
    KivGlobals::_stage = nullptr;
    bool raised = false;
    try {
        impl->doDrag(initiator.get(), source.get(), nullptr, 0, 0, 0.5, true);
    } catch (const DynamicException& e) {
        // Stays false for a thrown value of another kind, so this also tells the kit's Error from
        // the null fault above.
        raised = asError(e.value()) != nullptr;
    }
    KivGlobals::_stage = saved;
    EXPECT_TRUE(raised);
    EXPECT_FALSE(impl->get_isDragging());
    EXPECT_FALSE(impl->dragInitiator);
    // The one extra child is the initiator's box; the failed start added no proxy.
    EXPECT_EQ(stage()->get_numChildren(), children + 1);

    // acceptDragDrop outside a drag does nothing; the alpha is capped by the kit.
    DragManager::acceptDragDrop(initiator.get());
    DragManager::doDrag(initiator.get(), nullptr, nullptr, 0, 0, 3);
    EXPECT_EQ(manager()->dragProxy->get_alpha(), 1);
    EXPECT_FALSE(manager()->dragProxy->target);
    DragManager::acceptDragDrop(initiator.get());  // works outside "dragEnter"
    EXPECT_EQ(manager()->dragProxy->target.get(), initiator.get());
    // Accepting null clears the target, so an earlier acceptance can be taken back during a drag.
    DragManager::acceptDragDrop(nullptr);
    EXPECT_FALSE(manager()->dragProxy->target);
}

TEST_F(DragTest, ShowEffectAnimatesTheDropAndTheReturn) {
    auto initiator = box(nullptr, 50, 50, 60, 40, 0x888888);
    auto target = box(nullptr, 200, 50, 80, 60, 0x00AA00);
    accepting(target.get());
    watch(initiator.get(), "initiator");
    auto image = make<Sprite>();
    image->get_graphics()->beginFill(0x1790FF);
    image->get_graphics()->drawRect(0, 0, 40, 30);
    // Set while the drag starts, so the proxy already has the flag when the mouse is released.
    dragFrom(initiator.get(), image.get(), [] { manager()->dragProxy->setField("showEffect", Dynamic(true)); });

    press(60, 55);
    Ref<DragProxy> proxy = manager()->dragProxy;
    move(220, 70);
    bool animatingAtComplete = false;
    initiator->addEventListener(DragEvent::DRAG_COMPLETE, closure([&](const DynArgs&) {
                                    // With the effect on, "dragComplete" is sent while the drag
                                    // still counts as running and the proxy is still on the stage,
                                    // the reverse of a drag without it.
                                    animatingAtComplete = DragManager::get_isDragging() && proxy->get_parent();
                                    return Dynamic();
                                }));
    release(220, 70);
    EXPECT_EQ(types(), (Types{"initiator:dragComplete"}));
    EXPECT_TRUE(animatingAtComplete);
    frameAfter(100);
    // Halfway from full size to nothing after 100 on the manual clock.
    EXPECT_NEAR(proxy->get_scaleX(), 0.5, 0.01);
    EXPECT_TRUE(DragManager::get_isDragging());
    // Runs until the effect ends the drag. The limit of 20 frames keeps a drag that does not end
    // from looping forever, and the check after it then fails.
    for (int i = 0; i < 20 && DragManager::get_isDragging(); ++i) frameAfter(17);
    EXPECT_FALSE(DragManager::get_isDragging());
    EXPECT_FALSE(proxy->get_parent());
    EXPECT_EQ(proxy->get_x(), 220);  // the corner reached the mouse
    EXPECT_EQ(proxy->get_scaleX(), 0);

    // Refused: the proxy moves back to where the drag began, then the drag ends.
    log.clear();
    press(60, 55);
    proxy = manager()->dragProxy;
    move(350, 200);
    // Drops the events of the move, so the release is judged by itself.
    log.clear();
    release(350, 200);
    EXPECT_EQ(types(), (Types{"initiator:dragComplete"}));
    EXPECT_FALSE(log[0].related);
    frameAfter(100);
    // The way back runs from 350 - 20 = 330 to the starting x of 40, so partway through the proxy
    // must lie strictly between the two.
    EXPECT_GT(proxy->get_x(), 40);
    EXPECT_LT(proxy->get_x(), 330);
    for (int i = 0; i < 20 && DragManager::get_isDragging(); ++i) frameAfter(17);
    EXPECT_FALSE(DragManager::get_isDragging());
    // The way back ends exactly at the corner where the drag began, not merely near it.
    EXPECT_EQ(proxy->get_x(), proxy->startX);
    EXPECT_EQ(proxy->get_y(), proxy->startY);
    EXPECT_TRUE(errors.empty());
}
