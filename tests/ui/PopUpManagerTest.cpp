/*
 * Drives the pop-up manager through its static front, with a fake 400 x 300 system manager on the
 * test stage, and checks the pop-up layer's order, the modal mask, the kept records and the
 * announced events. Adding, raising and removing change the layer at once, but the mask is only
 * marked as out of date and moves at the next stage frame. That is why many tests look at the
 * layer both before and after frame(). Later tests swap the implementation through the injector,
 * reach the classes by name, and check the Rect component that serves as the mask.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "FakeSystemManager.h"
#include "UiTestStage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/components/Rect.h"
#include "ui/core/Injector.h"
#include "ui/events/PopUpEvent.h"
#include "ui/managers/PopUpManager.h"
#include "ui/managers/impl/PopUpManagerImpl.h"

namespace {

// Records the pop-up events the front dispatches.
struct PopUpEventLog {
    // The three lists grow together, so the same index in each describes one event.
    std::vector<String> types;
    std::vector<Object*> popUps;
    std::vector<bool> modals;
    // Kept in a field because removal must name the same function object that was added. It
    // captures this, so the log must stay where it was built while it listens.
    Ref<Function> listener = closure([this](const DynArgs& a) {
        auto* e = a.empty() ? nullptr : a[0].as<PopUpEvent>();
        if (e) {
            types.push_back(e->type);
            popUps.push_back(e->popUp.get());
            modals.push_back(e->modal);
        }
        return Dynamic();
    });
    static constexpr const char* kTypes[] = {"addPopUp", "removePopUp", "bringToFront"};
    void listen() {
        for (const char* t : kTypes) PopUpManager::addEventListener(t, listener);
    }
    // The implementation outlives the log.
    ~PopUpEventLog() {
        // Without this, the front would go on calling a closure that points at a destroyed log. An
        // injector test sets _impl to null, hence the check.
        if (PopUpManager::_impl)
            for (const char* t : kTypes) PopUpManager::removeEventListener(t, listener);
    }
};

class PopUpManagerTest : public ::testing::Test {
protected:
    // Each test gets a fresh system manager, so its layers start empty and no mask belongs to it
    // yet.
    void SetUp() override {
        clearUiTestStage();
        sm = make<FakeSystemManager>(400, 300);
        sm->install(uiTestStage());
    }
    void TearDown() override {
        sm->uninstall();
        clearUiTestStage();
    }
    // Null when the current implementation does not derive from PopUpManagerImpl; a subclass still
    // passes.
    PopUpManagerImpl* impl() { return dynamic_cast<PopUpManagerImpl*>(PopUpManager::get_impl()); }
    std::vector<DisplayObject*> layer() { return sm->layer(FakeSystemManager::PopUps); }
    // The size is set explicitly, so the centring sums in the tests have fixed inputs.
    static Ref<UIComponent> popUp(double w = 100, double h = 50) {
        auto p = make<UIComponent>();
        p->set_width(w);
        p->set_height(h);
        return p;
    }
    // The mask is looked up by system manager. It is null until a frame has run with a modal
    // pop-up there.
    Rect* mask() { return impl()->maskOf(sm.get()); }
    // Runs one stage frame, which is when pending mask work is done.
    void frame() { uiTestStage()->frame(); }

    Ref<FakeSystemManager> sm;
};

TEST_F(PopUpManagerTest, AddWithDefaultsCentresInThePopUpLayer) {
    auto p = popUp(101, 51);
    PopUpManager::addPopUp(p.get());
    ASSERT_EQ(layer(), (std::vector<DisplayObject*>{p.get()}));
    // NaN means the constraint is unset: centring clears all four edges and leaves only the two
    // centre offsets.
    EXPECT_TRUE(std::isnan(p->get_left()) && std::isnan(p->get_right()));
    EXPECT_TRUE(std::isnan(p->get_top()) && std::isnan(p->get_bottom()));
    EXPECT_EQ(p->get_horizontalCenter(), 0);
    EXPECT_EQ(p->get_verticalCenter(), 0);
    // (400 - 101) / 2 = 149.5 and (300 - 51) / 2 = 124.5; the odd sizes show that the halves are
    // kept.
    EXPECT_DOUBLE_EQ(p->get_x(), 149.5);
    EXPECT_DOUBLE_EQ(p->get_y(), 124.5);
    EXPECT_TRUE(p->get_isPopUp());
    ASSERT_EQ(PopUpManager::get_popUpList()->length(), 1);
    EXPECT_EQ(PopUpManager::get_popUpList()->get(0).asObject(), p.get());
    frame();
    EXPECT_EQ(layer().size(), 1u);  // not modal: no mask
    EXPECT_EQ(mask(), nullptr);
}

TEST_F(PopUpManagerTest, CenterPopUpUsesTheParentSizeUnrounded) {
    auto p = popUp(101, 50);
    // The third argument turns centring off, so the pop-up stays at 0 until centerPopUp is called.
    PopUpManager::addPopUp(p.get(), false, false);
    EXPECT_EQ(p->get_x(), 0);
    PopUpManager::centerPopUp(p.get());
    EXPECT_DOUBLE_EQ(p->get_x(), 149.5);
    EXPECT_DOUBLE_EQ(p->get_y(), 125);
    // Larger than the parent: negative, still unrounded.
    auto big = popUp(501, 300);
    PopUpManager::addPopUp(big.get());
    // (400 - 501) / 2 = -50.5: the result is not clamped to the parent's edge.
    EXPECT_DOUBLE_EQ(big->get_x(), -50.5);
    // Without a parent only the constraints change.
    auto loose = popUp(10, 10);
    loose->set_left(5);
    PopUpManager::centerPopUp(loose.get());
    EXPECT_TRUE(std::isnan(loose->get_left()));
    EXPECT_EQ(loose->get_horizontalCenter(), 0);
    EXPECT_EQ(loose->get_x(), 0);
}

TEST_F(PopUpManagerTest, MaskGoesUnderTheTopMostModalAtTheNextFrame) {
    auto a = popUp(), b = popUp(), c = popUp();
    PopUpManager::addPopUp(a.get(), true);
    PopUpManager::addPopUp(b.get(), true);
    PopUpManager::addPopUp(c.get(), false);
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{a.get(), b.get(), c.get()}));
    // The adds only raise this flag; the layer holds no mask until the frame acts on it.
    EXPECT_TRUE(impl()->getField("invalidateModalFlag").toBool());
    frame();
    Rect* m = mask();
    ASSERT_NE(m, nullptr);
    // b is the topmost modal, so the mask lands right below it at index 1. It covers a, while b
    // and the non-modal c stay above.
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{a.get(), m, b.get(), c.get()}));
    EXPECT_EQ(m->get_fillColor(), 0);
    EXPECT_DOUBLE_EQ(m->get_alpha(), 0.5);
    // All four edges at 0 stretch the mask over the whole parent.
    EXPECT_EQ(m->get_left(), 0);
    EXPECT_EQ(m->get_right(), 0);
    EXPECT_EQ(m->get_top(), 0);
    EXPECT_EQ(m->get_bottom(), 0);
    EXPECT_FALSE(impl()->getField("invalidateModalFlag").toBool());
}

// A managed pop-up goes to the top of its layer even when it has fewer display
// children than the layer has elements (a plain component has none).
TEST_F(PopUpManagerTest, BringToFrontMovesAtOnceAndTheMaskFollowsNextFrame) {
    auto a = popUp(), b = popUp(), c = popUp();
    PopUpManager::addPopUp(a.get(), true);
    PopUpManager::addPopUp(b.get(), true);
    PopUpManager::addPopUp(c.get(), false);
    frame();
    Rect* m = mask();
    ASSERT_EQ(a->get_numChildren(), 0);
    PopUpManager::bringToFront(a.get());
    // Only a moves, from the bottom to the top: {a, m, b, c} becomes {m, b, c, a}. The mask keeps
    // its old place among the others until the frame.
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{m, b.get(), c.get(), a.get()}));
    frame();
    // a is now the topmost modal, so the mask goes directly below it and covers b and c as well.
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{b.get(), c.get(), m, a.get()}));
    // The same Rect is moved, not replaced by a new one.
    EXPECT_EQ(mask(), m);
}

TEST_F(PopUpManagerTest, BringToFrontLeavesUnmanagedAndParentlessPopUpsAlone) {
    auto a = popUp(), stray = popUp();
    PopUpManager::addPopUp(a.get());
    sm->view(FakeSystemManager::PopUps)->addElement(stray.get());  // in the layer, not managed
    PopUpManager::bringToFront(a.get());
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{stray.get(), a.get()}));
    // stray sits in the layer but has no record, so the order must stay as it was.
    PopUpManager::bringToFront(stray.get());
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{stray.get(), a.get()}));
    // Clears the flag left by the calls above, so the last check can only see what the parentless
    // call does.
    frame();
    auto parentless = popUp();
    EXPECT_NO_THROW(PopUpManager::bringToFront(parentless.get()));
    EXPECT_FALSE(impl()->getField("invalidateModalFlag").toBool());  // nothing moved, nothing to recompute
}

TEST_F(PopUpManagerTest, RemovingTheOnlyModalHidesTheMaskAndReusesItLater) {
    auto a = popUp();
    PopUpManager::addPopUp(a.get(), true);
    frame();
    Rect* m = mask();
    ASSERT_EQ(layer(), (std::vector<DisplayObject*>{m, a.get()}));
    PopUpManager::removePopUp(a.get());
    EXPECT_EQ(a->get_parent(), nullptr);
    EXPECT_FALSE(a->get_isPopUp());
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 0);
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{m}));  // until the next frame
    frame();
    // With no modal left the frame takes the mask out of the layer, but the Rect is kept: the next
    // modal gets the same object back.
    EXPECT_TRUE(layer().empty());
    auto b = popUp();
    PopUpManager::addPopUp(b.get(), true);
    frame();
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{m, b.get()}));
    EXPECT_EQ(mask(), m);
}

TEST_F(PopUpManagerTest, ReAddingKeepsOneRecordAndTheLastModalFlag) {
    auto a = popUp();
    PopUpManager::addPopUp(a.get(), false);
    // The second add finds the existing record and updates its modal flag instead of adding
    // another record.
    PopUpManager::addPopUp(a.get(), true);
    EXPECT_EQ(impl()->popUpDataList.size(), 1u);
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 1);
    ASSERT_NE(impl()->findPopUpData(a.get()), nullptr);
    EXPECT_TRUE(impl()->findPopUpData(a.get())->modal);
    EXPECT_EQ(layer().size(), 1u);
    // Re-adding must not count as a removal by the layer, since such a report would end the
    // management of the pop-up.
    EXPECT_EQ(sm->removalReports, 0);
    frame();
    ASSERT_NE(mask(), nullptr);
    // The pop-up and its mask: the modal flag of the second call is the one in force.
    EXPECT_EQ(layer().size(), 2u);
}

TEST_F(PopUpManagerTest, ReAddingAModalAsNonModalTakesTheMaskAway) {
    auto a = popUp(), b = popUp();
    PopUpManager::addPopUp(a.get(), true);
    PopUpManager::addPopUp(b.get(), false);
    frame();
    ASSERT_EQ(layer().size(), 3u);
    // Re-adding overwrites the flag and also raises a above b. No modal remains, so the next frame
    // drops the mask.
    PopUpManager::addPopUp(a.get(), false);
    EXPECT_FALSE(impl()->findPopUpData(a.get())->modal);
    EXPECT_TRUE(impl()->getField("invalidateModalFlag").toBool());
    frame();
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{b.get(), a.get()}));
    // The mask object still exists; it just has no parent.
    EXPECT_EQ(mask()->get_parent(), nullptr);
}

TEST_F(PopUpManagerTest, RemovalByTheLayerEndsManagementWithoutAnEvent) {
    PopUpEventLog log;
    log.listen();
    auto a = popUp();
    PopUpManager::addPopUp(a.get());
    // Goes straight to the container, past the front. The manager learns of it from the event the
    // pop-up gets when it leaves the layer.
    sm->get_popUpContainer()->removeElement(a.get());
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 0);
    EXPECT_FALSE(a->get_isPopUp());
    EXPECT_EQ(impl()->findPopUpData(a.get()), nullptr);
    // Events come from calls on the front, so this removal is not announced and only the add is
    // logged.
    EXPECT_EQ(log.types, (std::vector<String>{"addPopUp"}));
    // The listener went with the record: a later report changes nothing.
    a->dispatchEvent(make<Event>(PopUpManagerImpl::REMOVE_FROM_SYSTEMMANAGER));
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 0);
}

TEST_F(PopUpManagerTest, PopUpListIsACopy) {
    auto a = popUp();
    PopUpManager::addPopUp(a.get());
    Ref<Array> list = PopUpManager::get_popUpList();
    // Emptying the returned array must leave the manager's own records alone.
    list->items.clear();
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 1);
}

TEST_F(PopUpManagerTest, ModalColourAndAlphaRecolourTheMaskAtTheNextFrame) {
    auto a = popUp();
    PopUpManager::addPopUp(a.get(), true);
    frame();
    ASSERT_FALSE(impl()->getField("invalidateModalFlag").toBool());
    // 0 and 0.5 are the values already in force, so these two calls must not schedule any mask
    // work.
    PopUpManager::set_modalColor(0);
    PopUpManager::set_modalAlpha(0.5);
    EXPECT_FALSE(impl()->getField("invalidateModalFlag").toBool());  // same values schedule nothing
    EXPECT_EQ(PopUpManager::set_modalColor(0xFF0000), 0xFF0000u);
    EXPECT_EQ(PopUpManager::set_modalAlpha(0.25), 0.25);
    EXPECT_TRUE(impl()->getField("invalidateModalFlag").toBool());
    // The mask keeps its old colour until the frame applies the new values.
    EXPECT_EQ(mask()->get_fillColor(), 0);
    frame();
    EXPECT_EQ(mask()->get_fillColor(), 0xFF0000);
    EXPECT_DOUBLE_EQ(mask()->get_alpha(), 0.25);
    EXPECT_EQ(PopUpManager::get_modalColor(), 0xFF0000u);
    EXPECT_EQ(PopUpManager::get_modalAlpha(), 0.25);
}

TEST_F(PopUpManagerTest, FrontAnnouncesEveryCallEvenWhenNothingChanged) {
    PopUpEventLog log;
    log.listen();
    auto a = popUp(), stray = popUp();
    PopUpManager::addPopUp(a.get(), true);
    PopUpManager::bringToFront(a.get());
    PopUpManager::removePopUp(stray.get());  // unmanaged
    PopUpManager::removePopUp(a.get());
    // TearDown uninstalls the same system manager again, so uninstall has to accept a second call.
    sm->uninstall();  // no system manager: the add does nothing, the event still comes
    PopUpManager::addPopUp(stray.get(), true);
    EXPECT_EQ(stray->get_parent(), nullptr);
    EXPECT_EQ(log.types, (std::vector<String>{"addPopUp", "bringToFront", "removePopUp", "removePopUp", "addPopUp"}));
    EXPECT_EQ(log.popUps, (std::vector<Object*>{a.get(), a.get(), stray.get(), a.get(), stray.get()}));
    // Only addPopUp passes its modal flag on to the event; raising and removing report false even
    // though a is modal.
    EXPECT_EQ(log.modals, (std::vector<bool>{true, false, false, false, true}));
    // Drops the listener for this one type. The add that follows is not logged, so the count stays
    // at five.
    PopUpManager::removeEventListener(PopUpEvent::ADD_POPUP, log.listener);
    PopUpManager::addPopUp(stray.get());
    EXPECT_EQ(log.types.size(), 5u);
}

TEST_F(PopUpManagerTest, ShowTitleWindowAddsOnceThenBringsToFront) {
    PopUpEventLog log;
    log.listen();
    auto w = popUp(), other = popUp();
    PopUpManager::showTitleWindow(w.get(), true);
    PopUpManager::addPopUp(other.get());
    // w is already managed, so this call raises it above other instead of adding it again, and the
    // log ends with bringToFront.
    PopUpManager::showTitleWindow(w.get());
    EXPECT_EQ(layer(), (std::vector<DisplayObject*>{other.get(), w.get()}));
    EXPECT_EQ(log.types, (std::vector<String>{"addPopUp", "addPopUp", "bringToFront"}));
    // The error carries a plain value, not an error object, so the test compares the value's text.
    try {
        PopUpManager::showTitleWindow(nullptr);
        FAIL() << "a null window must fail";
    } catch (const DynamicException& e) {
        EXPECT_EQ(e.value().toString(), "Null Object Reference");
    }
}

TEST_F(PopUpManagerTest, GivenSystemManagerWinsOverTheCurrentOne) {
    auto other = make<FakeSystemManager>(200, 100);
    // Installed last, this one becomes the current system manager, which calls without a fourth
    // argument use.
    other->install(uiTestStage());
    auto a = popUp(100, 50);
    PopUpManager::addPopUp(a.get(), false, true, sm.get());
    EXPECT_EQ(a->get_parent(), sm.get());
    // Centred in the given 400 wide manager: (400 - 100) / 2 = 150. In the current one, 200 wide,
    // the same pop-up size gives 50 below.
    EXPECT_DOUBLE_EQ(a->get_x(), 150);
    auto b = popUp(100, 50);
    PopUpManager::addPopUp(b.get());
    EXPECT_EQ(b->get_parent(), other.get());
    EXPECT_DOUBLE_EQ(b->get_x(), 50);
    other->uninstall();
}

// Counts the adds that reach it and then does the normal work, so a test can tell that the front
// calls this object and not the built-in one.
class RecordingPopUpManager : public PopUpManagerImpl {
public:
    int adds = 0;
    void addPopUp(const ElementRef& popUp, bool modal, bool center, ISystemManager* systemManager) override {
        ++adds;
        PopUpManagerImpl::addPopUp(popUp, modal, center, systemManager);
    }
};

TEST_F(PopUpManagerTest, InjectorRuleReplacesTheBuiltInImplementationOnce) {
    Ref<StringMap> savedClasses = Injector::get_mapClassDic(), savedValues = Injector::get_mapValueDic();
    // Empties both rule tables, so the rule mapped below is the only one the front can find. The
    // saved tables are put back further down.
    Injector::set_mapClassDic(Dynamic());
    Injector::set_mapValueDic(Dynamic());
    auto own = make<RecordingPopUpManager>();
    // The rule's key is the interface's class and its value a ready instance, so the front must
    // use this very object.
    Injector::mapValue(Dynamic(IPopUpManager::staticClass()), Dynamic(static_cast<Object*>(own.get())));
    EXPECT_EQ(PopUpManager::get_impl(), static_cast<IPopUpManager*>(own.get()));
    auto a = popUp();
    PopUpManager::addPopUp(a.get());
    EXPECT_EQ(own->adds, 1);
    // The rule is gone from here on, yet the front must still answer the instance it has already
    // chosen.
    Injector::set_mapValueDic(Dynamic(savedValues));
    Injector::set_mapClassDic(Dynamic(savedClasses));
    // Kept for the life of the program, whatever the injector says later.
    EXPECT_EQ(PopUpManager::get_impl(), static_cast<IPopUpManager*>(own.get()));
    // Without a rule: the built-in one.
    PopUpManager::_impl = nullptr;
    EXPECT_NE(dynamic_cast<PopUpManagerImpl*>(PopUpManager::get_impl()), nullptr);
    // The recording class derives from PopUpManagerImpl and would pass the check above too; this
    // one proves that a new built-in object was chosen.
    EXPECT_EQ(dynamic_cast<RecordingPopUpManager*>(PopUpManager::get_impl()), nullptr);
}

TEST_F(PopUpManagerTest, ReachableByName) {
    ClassInfo* front = ClassRegistry::find("org.zavevuzo.kivUI.managers.PopUpManager");
    ASSERT_NE(front, nullptr);
    auto a = popUp();
    // Only the pop-up and the modal flag are given; centring and the system manager take their
    // defaults.
    front->callStatic("addPopUp", {Dynamic(static_cast<Object*>(a.get())), Dynamic(true)});
    EXPECT_TRUE(a->get_isPopUp());
    Dynamic implValue = front->getStatic("impl");
    ASSERT_NE(implValue.as<PopUpManagerImpl>(), nullptr);
    EXPECT_EQ(front->getStatic("popUpList").as<Array>()->length(), 1);
    Ref<Object> implObject = implValue.asRef<Object>();
    EXPECT_EQ(implObject->getField("modalAlpha").toNumber(), 0.5);
    EXPECT_EQ(implObject->getField("modalColor").toInt(), 0);
    EXPECT_EQ(implObject->getField("popUpList").as<Array>()->length(), 1);
    EXPECT_EQ(implObject->getField("popUpDataList").as<VectorObject>()->length(), 1);
    // Still raised because the add was modal and no frame has run since.
    EXPECT_TRUE(implObject->getField("invalidateModalFlag").toBool());
    EXPECT_TRUE(implValue.isOf(ClassRegistry::find("org.zavevuzo.kivUI.managers.IPopUpManager")));
    EXPECT_EQ(implObject->getClass()->path(), "org.zavevuzo.kivUI.managers.impl.PopUpManagerImpl");
    ClassInfo* data = ClassRegistry::find("org.zavevuzo.kivUI.managers.impl.PopUpData");
    ASSERT_NE(data, nullptr);
    // A record can also be built by name, from the pop-up and the modal flag in that order.
    Ref<Object> record = data->create({Dynamic(static_cast<Object*>(a.get())), Dynamic(true)});
    EXPECT_EQ(record->getField("popUp").asObject(), a.get());
    EXPECT_TRUE(record->getField("modal").toBool());
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.managers.impl.PopUpManagerImpl")
                  ->getStatic("REMOVE_FROM_SYSTEMMANAGER")
                  .toString(),
              "removeFromSystemManager");
    front->callStatic("removePopUp", {Dynamic(static_cast<Object*>(a.get()))});
    EXPECT_FALSE(a->get_isPopUp());
}

// Stands outside the fixture, so it clears the stage itself before and after.
TEST(RectTest, PaintsItsFillOverItsBounds) {
    clearUiTestStage();
    auto r = make<Rect>();
    EXPECT_EQ(r->get_fillColor(), 0xFFFFFF);
    EXPECT_EQ(r->get_fillAlpha(), 1);
    EXPECT_FALSE(r->get_mouseChildren());
    uiTestStage()->addChild(r.get());
    r->set_width(40);
    r->set_height(20);
    // The first layout and paint clear the flag, so the checks below see only what the colour
    // setter does.
    settleLayout();
    EXPECT_FALSE(r->getField("invalidateDisplayListFlag").toBool());
    r->set_fillColor(0xFFFFFF);
    EXPECT_FALSE(r->getField("invalidateDisplayListFlag").toBool());  // same colour: no repaint
    r->set_fillColor(0x00FF00);
    EXPECT_TRUE(r->getField("invalidateDisplayListFlag").toBool());
    settleLayout();
    // Measured in the rectangle's own coordinates, so its place on the stage does not matter.
    Ref<Rectangle> bounds = r->getRect(r.get());
    EXPECT_EQ(bounds->width, 40);
    EXPECT_EQ(bounds->height, 20);
    EXPECT_TRUE(r->hitTestPoint(10, 10, true));
    // Created by name without arguments, it starts with the same white fill.
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.components.Rect")->create()->getField("fillColor").toInt(),
              0xFFFFFF);
    clearUiTestStage();
}

}  // namespace
