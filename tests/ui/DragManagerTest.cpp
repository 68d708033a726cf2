/*
 * Checks how the static front `DragManager` picks the object it forwards to and what it passes on,
 * then how the built-in `DragManagerImpl` starts and ends a drag. The front resolves
 * `IDragManager` through `Injector` on its first call and keeps the result in `_impl`, so each
 * case maps its rule before touching the front, unless lateness is the point. A recording
 * implementation stands in for the built-in one and keeps the order and arguments of the calls.
 * The cases need the rules and `_impl` to be unset when they start.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "UiTestStage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/DragSource.h"
#include "ui/core/Injector.h"
#include "ui/managers/DragManager.h"
#include "ui/managers/impl/DragManagerImpl.h"

namespace {
// An application's own drag manager: records what reaches it.
class RecordingDragManager : public Object, public IDragManager {
    RT_CLASS(RecordingDragManager)
public:
    std::vector<String> calls;
    Ref<Object> initiator, source, image;
    // NaN equals nothing, not even itself, so the later checks against 0 or 0.5 pass only if
    // `doDrag` really stored a value.
    double xOffset = NAN, yOffset = NAN, imageAlpha = NAN;
    bool allowMove = false;
    bool dragging = false;
    bool failEnd = false;

    bool get_isDragging() override {
        // Reading the state is logged too, so the expected call lists also show whether the front
        // asks for it on its own.
        calls.push_back("isDragging");
        return dragging;
    }
    void doDrag(InteractiveObject* i, DragSource* s, DisplayObject* img, double x, double y, double a,
                bool move) override {
        calls.push_back("doDrag");
        initiator = i;
        source = s;
        image = img;
        xOffset = x;
        yOffset = y;
        imageAlpha = a;
        allowMove = move;
        dragging = true;
    }
    void acceptDragDrop(InteractiveObject* target) override {
        calls.push_back("acceptDragDrop");
        // Overwrites the initiator from `doDrag`; after both calls the field holds the drop
        // target.
        initiator = target;
    }
    void endDrag() override {
        calls.push_back("endDrag");
        // The call is logged before the throw, and `dragging` keeps its value when the end is
        // refused.
        if (failEnd) throwFault("end refused");
        dragging = false;
    }
};
}  // namespace

RT_REGISTER_CLASS(RecordingDragManager, "test.drag.RecordingDragManager", Object) {
    b.implements(IDragManager::staticClass());
}

class DragManagerTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }  // a drag is shown on the framework's stage
    void TearDown() override { clearUiTestStage(); }
    // Asks the injector for the instance straight away, so a test can inspect it before or after
    // the front does. The tests compare this pointer with `_impl`, which works because the rule
    // hands the same instance to both. The pointer is not an owner.
    static RecordingDragManager* mapRecorder() {
        Injector::mapClass(Dynamic(IDragManager::staticClass()), Dynamic(RecordingDragManager::staticClass()));
        return Injector::getInstance(Dynamic(IDragManager::staticClass())).as<RecordingDragManager>();
    }
};

TEST_F(DragManagerTest, WithoutRuleTheFirstCallMakesOneBuiltInImplementation) {
    auto initiator = make<UIComponent>();
    auto source = make<DragSource>();
    EXPECT_FALSE(DragManager::get_isDragging());
    // The query above was the first call, so the choice is already made here; the later
    // comparisons with `first` show that neither starting nor ending a drag replaces it.
    Object* first = DragManager::_impl.get();
    ASSERT_NE(dynamic_cast<DragManagerImpl*>(first), nullptr);
    DragManager::doDrag(initiator.get(), source.get());
    EXPECT_TRUE(DragManager::get_isDragging());
    EXPECT_EQ(DragManager::_impl.get(), first);
    EXPECT_EQ(static_cast<DragManagerImpl*>(first)->dragInitiator.get(), initiator.get());
    DragManager::endDrag();
    EXPECT_FALSE(DragManager::get_isDragging());
    EXPECT_EQ(DragManager::_impl.get(), first);
}

TEST_F(DragManagerTest, RuleMappedBeforeFirstUseReceivesEveryCallWithTheDefaultsFilled) {
    RecordingDragManager* rec = mapRecorder();
    ASSERT_NE(rec, nullptr);
    auto initiator = make<UIComponent>();
    auto target = make<UIComponent>();
    auto source = make<DragSource>();
    DragManager::doDrag(initiator.get(), source.get());
    EXPECT_TRUE(DragManager::get_isDragging());
    DragManager::acceptDragDrop(target.get());
    DragManager::endDrag();
    // There is one "isDragging" entry, from the explicit query: `doDrag` and `endDrag` on the
    // front forward without asking for the state first.
    EXPECT_EQ(rec->calls, (std::vector<String>{"doDrag", "isDragging", "acceptDragDrop", "endDrag"}));
    EXPECT_EQ(rec->source.get(), source.get());
    EXPECT_EQ(rec->image.get(), nullptr);
    EXPECT_EQ(rec->xOffset, 0);
    EXPECT_EQ(rec->yOffset, 0);
    EXPECT_EQ(rec->imageAlpha, 0.5);
    EXPECT_TRUE(rec->allowMove);
    // The recorder's `acceptDragDrop` wrote the target over the initiator, which proves that the
    // argument arrived.
    EXPECT_EQ(rec->initiator.get(), target.get());
    EXPECT_EQ(DragManager::_impl.get(), rec);
}

TEST_F(DragManagerTest, CallByNameFillsTheSameDefaultsAndPassesGivenOnes) {
    RecordingDragManager* rec = mapRecorder();
    auto initiator = make<UIComponent>();
    auto image = make<UIComponent>();
    ClassInfo* front = DragManager::staticClass();
    // Two arguments, the second a null source: the remaining five must come from the defaults
    // registered for calls by name, which are separate from a C++ caller's default arguments.
    front->callStatic("doDrag", {Dynamic(initiator), Dynamic()});
    EXPECT_EQ(rec->image.get(), nullptr);
    EXPECT_EQ(rec->imageAlpha, 0.5);
    EXPECT_TRUE(rec->allowMove);
    // All seven arguments differ from the defaults, and the integer 3 must arrive as the double
    // offset 3. The recorder does not refuse a second drag, so the values of the first call are
    // simply replaced.
    front->callStatic("doDrag", {Dynamic(initiator), Dynamic(), Dynamic(image), Dynamic(3), Dynamic(4.5),
                                 Dynamic(0.25), Dynamic(false)});
    EXPECT_EQ(rec->image.get(), image.get());
    EXPECT_EQ(rec->xOffset, 3);
    EXPECT_EQ(rec->yOffset, 4.5);
    EXPECT_EQ(rec->imageAlpha, 0.25);
    EXPECT_FALSE(rec->allowMove);
    EXPECT_TRUE(front->getStatic("isDragging").toBool());
    EXPECT_EQ(front->getStatic("impl").asObject(), rec);
}

TEST_F(DragManagerTest, RuleMappedAfterFirstUseHasNoEffect) {
    // Ending with no drag running is enough to count as first use: it fixes the built-in
    // implementation before the rule exists.
    DragManager::endDrag();
    Object* first = DragManager::_impl.get();
    ASSERT_NE(dynamic_cast<DragManagerImpl*>(first), nullptr);
    RecordingDragManager* rec = mapRecorder();
    DragManager::endDrag();
    // The recorder exists, because `mapRecorder` made the injector create it, but the second
    // `endDrag` still goes to the object in `_impl`.
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_EQ(DragManager::_impl.get(), first);
}

TEST_F(DragManagerTest, ReadingIsDraggingFirstFixesTheImplementation) {
    RecordingDragManager* rec = mapRecorder();
    EXPECT_FALSE(DragManager::get_isDragging());
    EXPECT_EQ(DragManager::_impl.get(), rec);
    EXPECT_EQ(rec->calls, std::vector<String>{"isDragging"});
}

TEST_F(DragManagerTest, RuleThatIsNoDragManagerFallsBackToTheBuiltInOne) {
    // A `UIComponent` does not implement `IDragManager`, so the injector's answer cannot be used
    // as one and the front has to fall back instead of keeping null.
    Injector::mapValue(Dynamic(IDragManager::staticClass()), Dynamic(make<UIComponent>()));
    EXPECT_FALSE(DragManager::get_isDragging());
    EXPECT_NE(dynamic_cast<DragManagerImpl*>(DragManager::_impl.get()), nullptr);
}

TEST_F(DragManagerTest, ErrorsOfTheImplementationReachTheCaller) {
    RecordingDragManager* rec = mapRecorder();
    rec->failEnd = true;
    EXPECT_THROW(DragManager::endDrag(), DynamicException);
}

TEST_F(DragManagerTest, BuiltInImplementationAllowsOneDragAtATime) {
    auto impl = make<DragManagerImpl>();
    auto first = make<UIComponent>();
    auto second = make<UIComponent>();
    impl->acceptDragDrop(first.get());  // no drag: nothing to accept
    impl->doDrag(first.get(), nullptr, nullptr, 0, 0, 0.5, true);
    // The second start is ignored while the first drag runs, so the initiator stays `first`. It
    // raises no error either.
    impl->doDrag(second.get(), nullptr, nullptr, 0, 0, 0.5, true);
    EXPECT_TRUE(impl->get_isDragging());
    EXPECT_EQ(impl->dragInitiator.get(), first.get());
    impl->endDrag();
    EXPECT_FALSE(impl->get_isDragging());
    EXPECT_EQ(impl->dragInitiator.get(), nullptr);
    // `endDrag` cleared the initiator and the dragging state, so the same object accepts a new
    // drag. Null source and null image are valid arguments throughout.
    impl->doDrag(second.get(), nullptr, nullptr, 0, 0, 0.5, true);
    EXPECT_EQ(impl->dragInitiator.get(), second.get());
    EXPECT_TRUE(impl->getField("isDragging").toBool());
    impl->endDrag();
}

TEST_F(DragManagerTest, EndDragTakesTheProxyAndOnlyItsFirstChildAway) {
    auto impl = make<DragManagerImpl>();
    auto initiator = make<UIComponent>();
    auto image = make<Sprite>();
    auto extra = make<Sprite>();
    impl->doDrag(initiator.get(), nullptr, image.get(), 0, 0, 0.5, true);
    // An own reference, because `endDrag` sets the manager's field to null and the proxy is still
    // examined after that.
    Ref<DragProxy> proxy = impl->dragProxy;
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->get_parent(), uiTestStage());
    // The image was put into the proxy by `doDrag`, so `extra` is the second child. `endDrag`
    // detaches the image and leaves `extra` where it is.
    proxy->addChild(extra.get());
    impl->endDrag();
    EXPECT_EQ(proxy->get_parent(), nullptr);
    EXPECT_EQ(image->get_parent(), nullptr);
    EXPECT_EQ(extra->get_parent(), proxy.get());
    EXPECT_EQ(impl->dragProxy.get(), nullptr);
    EXPECT_FALSE(impl->get_isDragging());
}
