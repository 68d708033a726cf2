// The framework core put together on the test stage: the real system manager with the
// pop-up, tool-tip and focus managers, and view states that change a real Group.
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include "UiTestStage.h"
#include "kit/ui/Keyboard.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/utils/KitClock.h"
#include "kit/events/MouseEvent.h"
#include "kit/geom/Point.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/Group.h"
#include "ui/components/Rect.h"
#include "ui/components/ToolTip.h"
#include "ui/core/AddItems.h"
#include "ui/core/IToolTip.h"
#include "ui/core/SetProperty.h"
#include "ui/core/State.h"
#include "ui/core/StateClientHelper.h"
#include "ui/events/StateChangeEvent.h"
#include "ui/events/ToolTipEvent.h"
#include "ui/managers/FocusManager.h"
#include "ui/managers/PopUpManager.h"
#include "ui/managers/SystemManager.h"
#include "ui/managers/ToolTipManager.h"
#include "ui/managers/impl/PopUpManagerImpl.h"

namespace {
using Markers = std::array<int, 4>;
using Objects = std::vector<DisplayObject*>;

// Reads the four layer bounds in stacking order. Each one is the index just past its layer, so {2,
// 5, 5, 5} means two ordinary elements at 0 and 1, three pop-ups at 2 to 4, and no tips or
// cursors.
Markers markers(SystemManager* sm) {
    return {sm->get_noTopMostIndex(), sm->get_topMostIndex(), sm->get_toolTipIndex(), sm->get_cursorIndex()};
}

// Snapshots a container's children from bottom to top as plain pointers, so two layers can be
// compared with ==. The pointers own nothing, and an element that is no DisplayObject would show
// up as null.
Objects elementsOf(IContainer* c) {
    Objects out;
    for (int i = 0; i < c->get_numElements(); ++i) out.push_back(dynamic_cast<DisplayObject*>(c->getElementAt(i).object()));
    return out;
}

Ref<Rect> box(double x, double y, double w, double h, int color) {
    auto r = make<Rect>();
    r->set_x(x);
    r->set_y(y);
    r->set_width(w);
    r->set_height(h);
    r->set_fillColor(color);
    return r;
}

// Takes the focus as a component does and counts how often it was asked to.
class FocusBox : public Rect {
public:
    // A press gives the focus only to something that accepts it. The plain rectangles of the
    // fixture leave this flag alone, which the focus test relies on when it presses one of them.
    FocusBox() { set_focusEnabled(true); }
    int focusCalls = 0;
    // Counts before handing on to Rect, so a request is recorded whatever the base class then does
    // with it.
    void setFocus() override {
        ++focusCalls;
        Rect::setFocus();
    }
};

// A panel whose states put "extra" into its inner group "box" and dim that group.
class StatePanel : public Group {
    RT_CLASS(StatePanel)
public:
    // Members are built in declaration order, so the helper receives the panel while box does not
    // exist yet. It is given the pointer here, and the states are put to work only from
    // createChildren on.
    StatePanel() : helper(make<StateClientHelper>(this)) {}
    Ref<StateClientHelper> helper;
    Ref<Group> box = make<Group>();
    Ref<Rect> first, second, extra;

    // Hands over the list and asks for a commit. The state to start in is then applied by
    // commitProperties during validation, not inside this call.
    void setStates(const Ref<Array>& states) {
        helper->set_states(states);
        invalidateProperties();
    }
    // Only records the wanted state. The overrides run later in commitProperties, so a caller has
    // to let the layout settle before looking at the children. A request that changes nothing
    // triggers no validation.
    void set_currentState(const String& name) {
        helper->set_currentState(name);
        if (helper->get_currentStateChanged()) invalidateProperties();
    }
    // The inner group joins the panel before the states are initialised, so the overrides that
    // name "box" have a group in the tree to work on.
    void createChildren() override {
        Group::createChildren();
        addElement(box.get());
        helper->initializeStates();
    }
    // The base class commits first, then a pending state change is carried out. The check matters
    // because this also runs for invalidations that have nothing to do with states.
    void commitProperties() override {
        Group::commitProperties();
        if (helper->get_currentStateChanged()) helper->commitCurrentState();
    }
};
}  // namespace

// Publishes the fields under their names. The overrides in the state test refer to "box", "first"
// and "extra" as strings, so a field missing here could not be found by them.
RT_REGISTER_CLASS(StatePanel, "test.uicore.StatePanel", Group) {
    b.field("box", &StatePanel::box);
    b.field("first", &StatePanel::first);
    b.field("second", &StatePanel::second);
    b.field("extra", &StatePanel::extra);
}

// Gives each test a fresh manager on the shared stage with two ordinary rectangles, a at index 0
// and b at index 1. Every marker expectation below therefore starts from two content elements.
class UiCoreIntegrationTest : public ::testing::Test {
protected:
    // The stage is emptied first because it is shared between tests. The manager goes onto it
    // before it gets content, and the layout settles last so that sizes and positions are final
    // when the test body starts.
    void SetUp() override {
        clearUiTestStage();
        sm = make<SystemManager>();
        stage()->addChild(sm.get());
        a = box(0, 0, 400, 300, 0xCC0000);
        b = box(20, 20, 100, 100, 0x0000CC);
        sm->addElement(a.get());
        sm->addElement(b.get());
        settleLayout();
    }
    void TearDown() override { clearUiTestStage(); }
    static Stage* stage() { return uiTestStage(); }
    static void frame() { stage()->frame(); }
    // The mask lookup belongs to the implementation class and not to the static front, hence the
    // cast. The implementation is fetched anew on each call, since it can be replaced during the
    // process, as the last test does.
    PopUpManagerImpl* popUps() { return dynamic_cast<PopUpManagerImpl*>(PopUpManager::get_impl()); }
    // The mask is brought up to date during a frame, not by addPopUp, so tests run frame() before
    // they ask for it.
    Rect* mask() { return popUps()->maskOf(sm.get()); }
    Objects popUpLayer() { return elementsOf(sm->get_popUpContainer()); }
    Objects toolTipLayer() { return elementsOf(sm->get_toolTipContainer()); }
    // The ordinary content keeps its place whatever happens above it.
    void expectContentInPlace() {
        // Holds only for tests whose content is still exactly a and b. Those that add or move
        // ordinary elements check the markers themselves.
        EXPECT_EQ(sm->get_noTopMostIndex(), 2);
        EXPECT_EQ(sm->getElementAt(0), a.get());
        EXPECT_EQ(sm->getElementAt(1), b.get());
        EXPECT_EQ(sm->getElementIndex(b.get()), 1);
        EXPECT_TRUE(sm->containsElement(b.get()));
    }
    // A bare component with an explicit size, so that centring gives numbers known in advance. The
    // caller keeps the reference.
    static Ref<UIComponent> popUp(double w, double h) {
        auto p = make<UIComponent>();
        p->set_width(w);
        p->set_height(h);
        return p;
    }

    Ref<SystemManager> sm;
    Ref<Rect> a, b;
};

// With nothing in the upper layers, their bounds all collapse onto the end of the content, which
// gives four times 2.
TEST_F(UiCoreIntegrationTest, TheSystemManagerFollowsTheStageAndIsTheFrameworksManager) {
    EXPECT_EQ(KivGlobals::get_systemManager(), sm.get());
    EXPECT_EQ(sm->get_width(), 400);
    EXPECT_EQ(sm->get_height(), 300);
    EXPECT_EQ(markers(sm.get()), (Markers{2, 2, 2, 2}));
    EXPECT_EQ(b->get_systemManager(), sm.get());
}

TEST_F(UiCoreIntegrationTest, ModalPopUpsTheMaskAndBringToFrontKeepTheMarkers) {
    // The odd sizes make the centring visible to half a pixel: (400 - 101) / 2 = 149.5 and (300 -
    // 51) / 2 = 124.5. An implementation that rounded early would be caught here.
    auto pa = popUp(101, 51), pb = popUp(80, 40), pc = popUp(60, 30);
    PopUpManager::addPopUp(pa.get(), true);
    PopUpManager::addPopUp(pb.get(), true);
    PopUpManager::addPopUp(pc.get(), false);
    // No mask yet, although two of the three are modal: it is placed at the next frame. Until then
    // the pop-up layer holds just the three windows, 2 + 3 = 5.
    EXPECT_EQ(popUpLayer(), (Objects{pa.get(), pb.get(), pc.get()}));
    EXPECT_EQ(markers(sm.get()), (Markers{2, 5, 5, 5}));
    EXPECT_DOUBLE_EQ(pa->get_x(), 149.5);  // centred in the 400 x 300 manager
    EXPECT_DOUBLE_EQ(pa->get_y(), 124.5);
    expectContentInPlace();

    frame();
    Rect* m = mask();
    ASSERT_NE(m, nullptr);
    // One mask serves both modal windows and sits directly under the topmost of them, pb. pa is
    // therefore covered, while pc, which is not modal, stays above. The mask counts as a layer
    // member, so the bounds go from 5 to 6.
    EXPECT_EQ(popUpLayer(), (Objects{pa.get(), m, pb.get(), pc.get()}));
    EXPECT_EQ(markers(sm.get()), (Markers{2, 6, 6, 6}));
    // A pop-up is a child of the manager but not part of its ordinary content, so containsElement
    // denies it.
    EXPECT_FALSE(sm->containsElement(pb.get()));
    expectContentInPlace();

    PopUpManager::bringToFront(pa.get());
    // Only the window has moved so far. The mask is still below pb and is the lowest of the four
    // until the frame puts it under pa, now the topmost modal window. Reordering leaves the bounds
    // at 6.
    EXPECT_EQ(popUpLayer(), (Objects{m, pb.get(), pc.get(), pa.get()}));
    EXPECT_EQ(markers(sm.get()), (Markers{2, 6, 6, 6}));
    frame();
    EXPECT_EQ(popUpLayer(), (Objects{pb.get(), pc.get(), m, pa.get()}));
    EXPECT_EQ(markers(sm.get()), (Markers{2, 6, 6, 6}));
    expectContentInPlace();

    // The mask stretches over the whole manager once laid out.
    settleLayout();
    EXPECT_EQ(m->get_width(), 400);
    EXPECT_EQ(m->get_height(), 300);
    EXPECT_EQ(m->get_x(), 0);
    EXPECT_DOUBLE_EQ(m->get_alpha(), 0.5);
    EXPECT_EQ(m->get_fillColor(), 0);
}

TEST_F(UiCoreIntegrationTest, ReAddingAShownPopUpMovesItToTheTopAndKeepsTheMarkers) {
    auto pa = popUp(50, 50), pb = popUp(50, 50), pc = popUp(50, 50);
    std::vector<String> events;
    // Kept in a variable because removeEventListener needs the same function object again. It also
    // captures a local vector by reference, so it must be taken off the process-wide pop-up
    // manager before this test returns.
    auto log = closure([&](const DynArgs& args) {
        events.push_back(args[0].as<Event>()->type);
        return Dynamic();
    });
    PopUpManager::addEventListener("addPopUp", log);
    PopUpManager::addEventListener("removePopUp", log);
    PopUpManager::addPopUp(pa.get(), true);
    PopUpManager::addPopUp(pb.get(), false);
    PopUpManager::addPopUp(pc.get(), false);
    frame();
    Rect* m = mask();
    ASSERT_EQ(popUpLayer(), (Objects{m, pa.get(), pb.get(), pc.get()}));
    int removals = 0;
    // Watches whether showing pb again is carried out as a removal followed by an addition. The
    // count has to stay at 0.
    pb->addEventListener("removeFromSystemManager", closure([&](const DynArgs&) {
                             ++removals;
                             return Dynamic();
                         }));

    // pb was not modal and is now shown again as modal. It moves to the top of its layer at once,
    // and the list still has three entries instead of a duplicate. The mask follows it from under
    // pa at the next frame.
    PopUpManager::addPopUp(pb.get(), true);
    EXPECT_EQ(popUpLayer(), (Objects{m, pa.get(), pc.get(), pb.get()}));
    EXPECT_EQ(markers(sm.get()), (Markers{2, 6, 6, 6}));
    EXPECT_EQ(pb->get_owner(), sm->get_popUpContainer());
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 3);
    EXPECT_TRUE(pb->get_isPopUp());
    expectContentInPlace();
    frame();
    EXPECT_EQ(popUpLayer(), (Objects{pa.get(), pc.get(), m, pb.get()}));
    EXPECT_EQ(markers(sm.get()), (Markers{2, 6, 6, 6}));

    // The same again, once more, changes nothing.
    PopUpManager::addPopUp(pb.get(), true);
    frame();
    EXPECT_EQ(popUpLayer(), (Objects{pa.get(), pc.get(), m, pb.get()}));
    EXPECT_EQ(markers(sm.get()), (Markers{2, 6, 6, 6}));
    // Three first additions and two repeats give five notices. A repeated addPopUp is announced
    // like a new one, and no "removePopUp" comes between.
    EXPECT_EQ(events, (std::vector<String>{"addPopUp", "addPopUp", "addPopUp", "addPopUp", "addPopUp"}));
    PopUpManager::removeEventListener("addPopUp", log);
    PopUpManager::removeEventListener("removePopUp", log);
}

TEST_F(UiCoreIntegrationTest, OrdinaryContentAddedLaterGoesBelowThePopUps) {
    auto p = popUp(50, 50);
    PopUpManager::addPopUp(p.get(), true);
    frame();
    auto c = box(0, 0, 10, 10, 0);
    // The manager inserts new content at the end of the content layer, not at the end of its
    // children. c takes index 2, and the mask and the window shift up by one: {2, 4, 4, 4} becomes
    // {3, 5, 5, 5}.
    sm->addElement(c.get());
    EXPECT_EQ(sm->getElementIndex(c.get()), 2);
    EXPECT_EQ(markers(sm.get()), (Markers{3, 5, 5, 5}));
    EXPECT_EQ(popUpLayer(), (Objects{mask(), p.get()}));
    // removeAllElements takes the ordinary content only.
    sm->removeAllElements();
    // Three content elements go, and each bound drops by three: 3 - 3 = 0 and 5 - 3 = 2. The
    // remaining two are the mask and the window.
    EXPECT_EQ(markers(sm.get()), (Markers{0, 2, 2, 2}));
    EXPECT_EQ(popUpLayer(), (Objects{mask(), p.get()}));
    EXPECT_TRUE(p->get_isPopUp());
}

TEST_F(UiCoreIntegrationTest, CenterPopUpUsesTheSystemManagersWidth) {
    auto p = popUp(101, 20);
    // The third argument turns centring off, so the pop-up stays at 0 until centerPopUp is called.
    // That call sets (400 - 101) / 2 = 149.5 and (300 - 20) / 2 = 140 straight away, before any
    // layout.
    PopUpManager::addPopUp(p.get(), false, false);
    EXPECT_EQ(p->get_x(), 0);
    PopUpManager::centerPopUp(p.get());
    EXPECT_DOUBLE_EQ(p->get_x(), 149.5);
    EXPECT_DOUBLE_EQ(p->get_y(), 140);
    // Laid out afterwards, the centre constraints keep it there, rounded by the layout.
    settleLayout();
    EXPECT_DOUBLE_EQ(p->get_x(), 150);
    EXPECT_DOUBLE_EQ(p->get_y(), 140);
}

TEST_F(UiCoreIntegrationTest, AnOrdinaryElementShownAsAPopUpLeavesTheContentLayer) {
    auto p = popUp(50, 50);
    PopUpManager::addPopUp(p.get(), true);
    frame();
    // b is still ordinary content here, so this call has to take it out of one layer and put it
    // into the other. Content falls from 2 to 1, and the pop-up layer grows from two to three, so
    // its end stays at 1 + 3 = 4.
    PopUpManager::addPopUp(b.get(), false, false);
    EXPECT_EQ(markers(sm.get()), (Markers{1, 4, 4, 4}));
    EXPECT_EQ(popUpLayer(), (Objects{mask(), p.get(), b.get()}));
    EXPECT_EQ(sm->getElementAt(0), a.get());
    EXPECT_FALSE(sm->containsElement(b.get()));
    EXPECT_TRUE(b->get_isPopUp());
    // Removing the pop-up does not return b to the content it came from. It ends up with no
    // parent, and the content layer still holds a alone.
    PopUpManager::removePopUp(b.get());
    EXPECT_EQ(markers(sm.get()), (Markers{1, 3, 3, 3}));
    EXPECT_EQ(b->get_parent(), nullptr);
    frame();
    EXPECT_EQ(popUpLayer(), (Objects{mask(), p.get()}));
}

TEST_F(UiCoreIntegrationTest, RemovingThePopUpsBringsTheMarkersBack) {
    // Three windows and one mask make the starting bound 2 + 4 = 6. The removals below then go
    // through the manager, through the layer, and through the manager again.
    auto pa = popUp(50, 50), pb = popUp(50, 50), pc = popUp(50, 50);
    PopUpManager::addPopUp(pa.get(), true);
    PopUpManager::addPopUp(pb.get(), true);
    PopUpManager::addPopUp(pc.get(), false);
    frame();
    Rect* m = mask();
    ASSERT_EQ(markers(sm.get()), (Markers{2, 6, 6, 6}));

    PopUpManager::removePopUp(pb.get());
    EXPECT_EQ(pb->get_parent(), nullptr);
    EXPECT_FALSE(pb->get_isPopUp());
    EXPECT_EQ(markers(sm.get()), (Markers{2, 5, 5, 5}));
    frame();
    // With pb gone, pa is the topmost modal window. The mask, which was between pa and pb, drops
    // below pa at this frame.
    EXPECT_EQ(popUpLayer(), (Objects{m, pa.get(), pc.get()}));

    // A pop-up taken out through the layer itself drops out of the manager too.
    sm->get_popUpContainer()->removeElement(pc.get());
    EXPECT_FALSE(pc->get_isPopUp());
    // Only pa is left on record. The mask is in the layer but not in this list, which is why the
    // list can be empty below while the layer still holds one element.
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 1);
    PopUpManager::removePopUp(pa.get());
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 0);
    EXPECT_EQ(popUpLayer(), (Objects{m}));  // the mask goes at the next frame
    frame();
    EXPECT_TRUE(popUpLayer().empty());
    EXPECT_EQ(m->get_parent(), nullptr);
    EXPECT_EQ(markers(sm.get()), (Markers{2, 2, 2, 2}));
    expectContentInPlace();
    EXPECT_EQ(sm->get_numElements(), 2);
}

// ---- Tool tips ----

namespace {
// Collects the types of the tool-tip events in the order they arrive. The listener captures this
// object's address, so a log must stay where it was made and be detached before it goes away.
struct UiCoreIntegrationTipLog {
    std::vector<String> types;
    Ref<Function> listener = closure([this](const DynArgs& a) {
        if (auto* e = a[0].as<ToolTipEvent>()) types.push_back(e->type);
        return Dynamic();
    });
};
}  // namespace

// Puts the clock under the test's control, so that tip delays can be checked to the millisecond
// without real waiting.
class UiCoreToolTipTest : public UiCoreIntegrationTest {
protected:
    void SetUp() override {
        // The manual clock comes first, so the manager and its content are already built under it.
        // The pointer is then parked in the bottom right corner, where none of the targets used
        // below lies.
        KitClock::useManual(50000);
        UiCoreIntegrationTest::SetUp();
        pointer(399, 299);
    }
    void TearDown() override {
        // Parks the pointer while the manager is still on the stage, so that no test hands a
        // hovered target on to the next. The system clock comes back last, after the tree is
        // cleared.
        pointer(399, 299);
        UiCoreIntegrationTest::TearDown();
        KitClock::useSystem();
    }
    // Delivers the move at once but runs no frame, so the hover delay can be measured from here
    // with wait().
    static void pointer(double x, double y) {
        stage()->queueMouseMove(x, y);
        stage()->processInput();
    }
    // Moving the clock is not enough by itself: what has become due is acted on in the frame that
    // follows.
    static void wait(double ms) {
        KitClock::advance(ms);
        frame();
    }
};

TEST_F(UiCoreToolTipTest, ATipOverAModalPopUpGoesIntoTheToolTipLayerAndComesDownAfterTenSeconds) {
    // A modal window holding a target; the mask covers the content below.
    auto window = make<Group>();
    window->set_width(200);
    window->set_height(100);
    auto target = box(20, 30, 80, 40, 0x336699);
    window->addElement(target.get());
    PopUpManager::addPopUp(window.get(), true);
    settleLayout();
    frame();
    Rect* m = mask();
    ASSERT_EQ(popUpLayer(), (Objects{m, window.get()}));
    ASSERT_EQ(markers(sm.get()), (Markers{2, 4, 4, 4}));
    EXPECT_EQ(target->get_systemManager(), sm.get());

    target->set_toolTip(Dynamic("hello"));
    UiCoreIntegrationTipLog log;
    target->addEventListener(ToolTipEvent::TOOL_TIP_SHOW, log.listener);
    target->addEventListener(ToolTipEvent::TOOL_TIP_HIDE, log.listener);
    // The window is centred at ((400 - 200) / 2, (300 - 100) / 2) = (100, 100), and the target
    // lies at (20, 30) inside it. Its local point (10, 10) is thus (130, 140) on the stage. The
    // hit test confirms that the mask is not in the way.
    Ref<Point> at = target->localToGlobal(make<Point>(10, 10).get());
    ASSERT_EQ(stage()->hitTarget(at->x, at->y), target.get());
    pointer(at->x, at->y);
    // Brackets the show delay: nothing after 199 ms, the tip after 200.
    wait(199);
    EXPECT_TRUE(toolTipLayer().empty());
    wait(1);
    ASSERT_EQ(toolTipLayer().size(), 1u);
    auto* tip = dynamic_cast<ToolTip*>(toolTipLayer()[0]);
    ASSERT_NE(tip, nullptr);
    // The parent is the manager itself, because a layer is a range of the manager's children and
    // not a container of its own. Only the tool-tip bound and the cursor bound behind it move,
    // from 4 to 5.
    EXPECT_EQ(tip->get_parent(), sm.get());
    EXPECT_EQ(markers(sm.get()), (Markers{2, 4, 5, 5}));
    EXPECT_GT(sm->getElementIndex(tip), sm->getElementIndex(window.get()));
    EXPECT_EQ(popUpLayer(), (Objects{m, window.get()}));
    EXPECT_EQ(tip->get_toolTipData().toString(), "hello");
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow"}));
    // Inside the manager: 10 right of and 20 below the pointer.
    EXPECT_DOUBLE_EQ(tip->get_x(), std::min(at->x + 10, 400 - tip->get_layoutBoundsWidth()));
    EXPECT_DOUBLE_EQ(tip->get_y(), std::min(at->y + 20, 300 - tip->get_layoutBoundsHeight()));

    // Brackets the display time in the same way: still up at 9999 ms and gone with the next one.
    wait(9999);
    EXPECT_EQ(toolTipLayer().size(), 1u);
    wait(1);
    EXPECT_TRUE(toolTipLayer().empty());
    EXPECT_EQ(tip->get_parent(), nullptr);
    EXPECT_EQ(log.types, (std::vector<String>{"toolTipShow", "toolTipHide"}));
    EXPECT_EQ(markers(sm.get()), (Markers{2, 4, 4, 4}));
    EXPECT_EQ(popUpLayer(), (Objects{m, window.get()}));
    expectContentInPlace();
    // The log is declared after the target and so is destroyed before it. Without this the target
    // would keep listeners that point to a dead object.
    target->removeEventListener(ToolTipEvent::TOOL_TIP_SHOW, log.listener);
    target->removeEventListener(ToolTipEvent::TOOL_TIP_HIDE, log.listener);
}

TEST_F(UiCoreToolTipTest, ATipDoesNotDisturbThePopUpManagersRecords) {
    auto target = box(200, 200, 60, 30, 0x336699);
    // The target is a third piece of ordinary content, so the first bound is 3 in this test and
    // expectContentInPlace() does not apply.
    sm->addElement(target.get());
    settleLayout();
    target->set_toolTip(Dynamic("tip"));
    pointer(210, 210);
    wait(200);
    ASSERT_EQ(toolTipLayer().size(), 1u);
    // A pop-up added while the tip is up goes below it; the tip's removal later is no
    // pop-up removal.
    auto p = popUp(40, 40);
    PopUpManager::addPopUp(p.get(), false, false);
    // The tip was at index 3. The new pop-up takes that place and pushes the tip to 4, so the two
    // layers end at 4 and 5.
    EXPECT_EQ(markers(sm.get()), (Markers{3, 4, 5, 5}));
    EXPECT_LT(sm->getElementIndex(p.get()), sm->getElementIndex(dynamic_cast<IVisualElement*>(toolTipLayer()[0])));
    stage()->queueMouseDown(210, 210);
    stage()->queueMouseUp(210, 210);
    frame();  // a press anywhere takes the tip down
    EXPECT_TRUE(toolTipLayer().empty());
    // Only the tip's own bound falls back. The pop-up list still has its one entry, so the tip
    // leaving the manager was not taken for a window closing.
    EXPECT_EQ(markers(sm.get()), (Markers{3, 4, 4, 4}));
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 1);
    EXPECT_TRUE(p->get_isPopUp());
}

TEST_F(UiCoreToolTipTest, FreeStandingTipsUseTheToolTipLayer) {
    auto p = popUp(50, 50);
    PopUpManager::addPopUp(p.get(), false, false);
    // Tips made directly need no target, no hover and no delay: they are in the layer when the
    // call returns. They stay until destroyToolTip is called for each.
    IToolTip* first = ToolTipManager::createToolTip("abc", 100, 50);
    IToolTip* second = ToolTipManager::createToolTip("def", 10, 20);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two content elements, one pop-up and two tips: 2, 2 + 1 = 3, 3 + 2 = 5. Each destroyToolTip
    // then lowers the last two bounds by one.
    EXPECT_EQ(markers(sm.get()), (Markers{2, 3, 5, 5}));
    EXPECT_EQ(toolTipLayer(), (Objects{dynamic_cast<DisplayObject*>(first), dynamic_cast<DisplayObject*>(second)}));
    EXPECT_EQ(first->get_x(), 100);
    EXPECT_EQ(first->get_y(), 50);
    ToolTipManager::destroyToolTip(first);
    EXPECT_EQ(markers(sm.get()), (Markers{2, 3, 4, 4}));
    ToolTipManager::destroyToolTip(second);
    EXPECT_EQ(markers(sm.get()), (Markers{2, 3, 3, 3}));
    // Tips are no pop-ups: the pop-up manager's records are untouched.
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 1);
    expectContentInPlace();
}

// A second manager registered later is the framework's current one; a target's tip and an
// explicit pop-up still go to the manager they belong to.
TEST_F(UiCoreToolTipTest, EachSystemManagerKeepsItsOwnLayers) {
    auto later = make<SystemManager>();
    stage()->addChild(later.get());
    ASSERT_EQ(KivGlobals::get_systemManager(), later.get());
    auto target = box(200, 200, 60, 30, 0x336699);
    sm->addElement(target.get());
    settleLayout();
    target->set_toolTip(Dynamic("tip"));
    pointer(210, 210);
    // The newer manager is the current one, but the tip still appears on sm, because that is where
    // its target lives.
    wait(200);
    EXPECT_EQ(toolTipLayer().size(), 1u);
    EXPECT_EQ(later->get_toolTipContainer()->get_numElements(), 0);

    auto mine = popUp(40, 40), current = popUp(40, 40);
    // The fourth argument names the manager explicitly. The next call leaves it out, so its window
    // goes to the current manager, later.
    PopUpManager::addPopUp(mine.get(), true, true, sm.get());
    PopUpManager::addPopUp(current.get(), true);
    frame();
    EXPECT_EQ(popUpLayer(), (Objects{mask(), mine.get()}));
    Rect* laterMask = popUps()->maskOf(later.get());
    ASSERT_NE(laterMask, nullptr);
    EXPECT_NE(laterMask, mask());
    EXPECT_EQ(elementsOf(later->get_popUpContainer()), (Objects{laterMask, current.get()}));
    EXPECT_EQ(markers(later.get()), (Markers{0, 2, 2, 2}));
    // Three content elements, the mask with its window, and the tip still showing: 3, 3 + 2 = 5, 5
    // + 1 = 6. The other manager has no content, just its own mask and window.
    EXPECT_EQ(markers(sm.get()), (Markers{3, 5, 6, 6}));

    // Shown again on the other manager: it leaves the first one's layer, stays managed,
    // and each manager's mask is recomputed.
    PopUpManager::addPopUp(mine.get(), true, true, later.get());
    EXPECT_EQ(mine->get_parent(), later.get());
    // The window changes managers at once, but both masks wait for the frame. sm still holds its
    // mask, hence 4, and later holds mask, current and mine, hence 3.
    EXPECT_EQ(markers(sm.get()), (Markers{3, 4, 5, 5}));
    EXPECT_EQ(markers(later.get()), (Markers{0, 3, 3, 3}));
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 2);
    EXPECT_TRUE(mine->get_isPopUp());
    frame();
    EXPECT_TRUE(popUpLayer().empty());
    // sm has no modal window left, so its mask is gone and its pop-up layer is empty; the tip is
    // untouched. In the other manager the mask has moved up to lie under mine, now the topmost
    // modal window.
    EXPECT_EQ(markers(sm.get()), (Markers{3, 3, 4, 4}));
    EXPECT_EQ(elementsOf(later->get_popUpContainer()), (Objects{current.get(), laterMask, mine.get()}));
    EXPECT_EQ(sm->getElementAt(0), a.get());
    EXPECT_EQ(sm->getElementAt(2), target.get());
}

// ---- Focus ----

TEST_F(UiCoreIntegrationTest, APressInsideTheSystemManagerGivesTheComponentTheFocus) {
    auto* fm = dynamic_cast<FocusManager*>(KivGlobals::focusManager.get());
    ASSERT_NE(fm, nullptr);
    ASSERT_EQ(fm->get_stage_(), stage());
    auto content = make<FocusBox>();
    content->set_x(150);
    content->set_y(150);
    content->set_width(60);
    content->set_height(30);
    sm->addElement(content.get());
    auto dialog = make<FocusBox>();
    dialog->set_width(50);
    dialog->set_height(20);
    // Neither modal nor centred, so it stays at (0, 0) with 50 x 20 and no mask appears. The press
    // at (10, 10) falls on it, and the one at (160, 160) reaches the content box.
    PopUpManager::addPopUp(dialog.get(), false, false);
    settleLayout();
    std::vector<bool> cancelable;
    // Records the cancelable flag of each press that arrives. One entry means one delivery, so a
    // press that came through twice would show up as a second element.
    content->addEventListener(MouseEvent::MOUSE_DOWN, closure([&](const DynArgs& args) {
                                  cancelable.push_back(args[0].as<Event>()->cancelable);
                                  return Dynamic();
                              }));

    stage()->queueMouseDown(160, 160);
    stage()->queueMouseUp(160, 160);
    frame();
    EXPECT_EQ(content->focusCalls, 1);
    EXPECT_EQ(stage()->get_focus(), content.get());
    EXPECT_EQ(fm->get_currentFocus().get(), content.get());
    // Only the system manager's cancelable copy reached the component.
    EXPECT_EQ(cancelable, (std::vector<bool>{true}));

    stage()->queueMouseDown(10, 10);  // the pop-up
    stage()->queueMouseUp(10, 10);
    frame();
    EXPECT_EQ(dialog->focusCalls, 1);
    EXPECT_EQ(fm->get_currentFocus().get(), dialog.get());

    // Ordinary content that takes no focus leaves it where it is.
    stage()->queueMouseDown(60, 60);
    stage()->queueMouseUp(60, 60);
    frame();
    // (60, 60) lies on b, which is drawn above a but does not accept the focus. Pressing it must
    // not clear the focus either.
    EXPECT_EQ(stage()->get_focus(), dialog.get());
    EXPECT_EQ(fm->get_currentFocus().get(), dialog.get());

    stage()->queueMouseDown(160, 160);
    stage()->queueMouseUp(160, 160);
    frame();
    EXPECT_EQ(content->focusCalls, 2);
    EXPECT_EQ(fm->get_currentFocus().get(), content.get());

    // Keys go to the focused component; ENTER arrives as the manager's cancelable copy.
    std::vector<bool> keys;
    content->addEventListener(KeyboardEvent::KEY_DOWN, closure([&](const DynArgs& args) {
                                  keys.push_back(args[0].as<Event>()->cancelable);
                                  return Dynamic();
                              }));
    stage()->queueKeyDown(Keyboard::ENTER, 13);
    stage()->queueKeyDown(Keyboard::A, 'a');
    frame();
    // ENTER arrives cancelable and the letter does not, so the manager replaces only certain keys
    // and lets the others through as they are. Two entries also show that neither key came twice.
    EXPECT_EQ(keys, (std::vector<bool>{true, false}));
    // The stage outlives this test while the focused component does not, so the focus is given up
    // here.
    stage()->set_focus(nullptr);
}

TEST_F(UiCoreIntegrationTest, ThePointerCannotReachContentUnderTheModalMask) {
    auto content = make<FocusBox>();
    content->set_x(150);
    content->set_y(150);
    content->set_width(60);
    content->set_height(30);
    sm->addElement(content.get());
    auto dialog = make<FocusBox>();
    dialog->set_width(50);
    dialog->set_height(20);
    PopUpManager::addPopUp(dialog.get(), true, false);
    // The frame creates the mask and the layout then stretches it over the manager. In the other
    // order the mask might not yet cover (160, 160) when the hit test runs.
    frame();
    settleLayout();
    int presses = 0;
    content->addEventListener(MouseEvent::MOUSE_DOWN, closure([&](const DynArgs&) {
                                  ++presses;
                                  return Dynamic();
                              }));
    // The content box covers this point too, so finding the mask shows that it lies above the
    // content. The press that follows therefore ends at the mask.
    EXPECT_EQ(stage()->hitTarget(160, 160), mask());
    stage()->queueMouseDown(160, 160);
    stage()->queueMouseUp(160, 160);
    frame();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(content->focusCalls, 0);
    EXPECT_NE(stage()->get_focus(), content.get());
    // The modal window itself still takes the press.
    stage()->queueMouseDown(10, 10);
    stage()->queueMouseUp(10, 10);
    frame();
    EXPECT_EQ(dialog->focusCalls, 1);
    stage()->set_focus(nullptr);
}

// ---- View states ----

TEST_F(UiCoreIntegrationTest, AStateSwitchAddsIntoARealGroupAndSetsAPropertyThenSwitchesBack) {
    auto panel = make<StatePanel>();
    panel->first = box(0, 0, 30, 20, 0x111111);
    panel->second = box(40, 0, 30, 20, 0x222222);
    // Not added to any group: until the state puts it in, the panel's field is all that holds it.
    panel->extra = box(80, 0, 30, 20, 0x333333);
    panel->box->addElement(panel->first.get());
    panel->box->addElement(panel->second.get());

    auto normal = make<State>();
    normal->name = "normal";
    auto open = make<State>();
    open->name = "open";
    // The target is named, not passed, and is looked up among the panel's registered fields. AFTER
    // "first" puts it at index 1, between first and second, where plain appending would give index
    // 2.
    auto add = make<AddItems>();
    add->propertyName = "box";
    add->target = "extra";
    add->position = AddItems::AFTER;
    add->relativeTo = "first";
    auto dim = make<SetProperty>();
    dim->target = "box";
    dim->name = "alpha";
    // Given as text on purpose; the group's alpha must still come out as the number 0.5.
    dim->value = Dynamic("0.5");
    open->overrides->push(Dynamic(add));
    open->overrides->push(Dynamic(dim));
    // The order counts: the first state in the list is the one the panel starts in, without anyone
    // setting it.
    panel->setStates(Array::of({Dynamic(normal), Dynamic(open)}));

    std::vector<String> changes;
    panel->addEventListener(StateChangeEvent::CURRENT_STATE_CHANGE, closure([&](const DynArgs& args) {
                                auto* e = args[0].as<StateChangeEvent>();
                                // The start-up change has no old state, so it is logged as
                                // ">normal".
                                changes.push_back(e->oldState.value_or("") + ">" + e->newState.value_or(""));
                                return Dynamic();
                            }));
    sm->addElement(panel.get());
    // This runs the panel's first validation, in which the children are created and the first
    // state is entered.
    settleLayout();
    EXPECT_EQ(panel->helper->get_currentState(), "normal");
    EXPECT_EQ(elementsOf(panel->box.get()), (Objects{panel->first.get(), panel->second.get()}));

    panel->set_currentState("open");
    settleLayout();
    EXPECT_EQ(changes, (std::vector<String>{">normal", "normal>open"}));
    EXPECT_EQ(elementsOf(panel->box.get()), (Objects{panel->first.get(), panel->extra.get(), panel->second.get()}));
    EXPECT_EQ(panel->extra->get_parent(), panel->box.get());
    EXPECT_EQ(panel->extra->get_owner(), panel->box.get());
    EXPECT_TRUE(panel->extra->get_initialized());  // validated on the stage like the rest
    EXPECT_EQ(panel->extra->get_width(), 30);
    EXPECT_EQ(panel->extra->get_systemManager(), sm.get());
    EXPECT_DOUBLE_EQ(panel->box->get_alpha(), 0.5);
    // The element sits two levels down, in box inside the panel, so containsElement looks through
    // nested containers and not just at the manager's direct content.
    EXPECT_TRUE(sm->containsElement(panel->extra.get()));

    panel->set_currentState("normal");
    settleLayout();
    EXPECT_EQ(changes, (std::vector<String>{">normal", "normal>open", "open>normal"}));
    EXPECT_EQ(elementsOf(panel->box.get()), (Objects{panel->first.get(), panel->second.get()}));
    EXPECT_EQ(panel->extra->get_parent(), nullptr);
    EXPECT_DOUBLE_EQ(panel->box->get_alpha(), 1);
    // Leaving the state restores alpha to 1 and clears the value the override had saved, so the
    // next entry has nothing stale to restore later.
    EXPECT_TRUE(dim->oldValue.isNull());

    // And once more: the same element goes in again at the same place.
    panel->set_currentState("open");
    settleLayout();
    EXPECT_EQ(elementsOf(panel->box.get()), (Objects{panel->first.get(), panel->extra.get(), panel->second.get()}));
    EXPECT_DOUBLE_EQ(panel->box->get_alpha(), 0.5);
}

// ---- Lifetime ----

// Every core component, made and dropped, takes all it made with it.
TEST(UiCoreLifetimeTest, ComponentsLeaveNoObjectsBehind) {
    // Creates the shared stage before the first count. Otherwise its own objects would be charged
    // to the first component.
    uiTestStage();
    struct Case {
        const char* name;
        std::function<Ref<Object>()> makeOne;
    };
    const Case cases[] = {
        {"UIComponent", [] { return Ref<Object>(make<UIComponent>()); }},
        {"Rect", [] { return Ref<Object>(make<Rect>()); }},
        {"Group", [] { return Ref<Object>(make<Group>()); }},
        {"ToolTip", [] { return Ref<Object>(make<ToolTip>()); }},
        {"SystemManager", [] { return Ref<Object>(make<SystemManager>()); }},
    };
    for (const Case& k : cases) {
        // Taken afresh for each case, so a component that leaves something behind does not make
        // the ones after it fail as well.
        int64_t before = Object::liveCount();
        // The returned reference is a temporary and is dropped at the end of this statement, so
        // the component should be gone before the count is compared.
        k.makeOne();
        EXPECT_EQ(Object::liveCount(), before) << k.name;
    }
}

// A whole session on the stage: content, a modal pop-up with its mask, a tool tip; once
// the managers and the tree are gone, nothing of it stays. The first round fills the
// process-wide caches (fonts, text formats); the second must leave the count unchanged.
TEST(UiCoreLifetimeTest, ASessionWithPopUpsAndTipsLeavesNothingBehind) {
    clearUiTestStage();
    Stage* stage = uiTestStage();
    KitClock::useManual(80000);
    // The references are local to the closure and released when it returns, so the count taken
    // afterwards sees only what something else still holds.
    auto session = [stage] {
        auto sm = make<SystemManager>();
        stage->addChild(sm.get());
        auto content = box(0, 0, 100, 100, 0xCC0000);
        content->set_toolTip(Dynamic("content"));
        sm->addElement(content.get());
        auto dialog = box(0, 0, 50, 50, 0x00CC00);
        PopUpManager::addPopUp(dialog.get(), true);
        settleLayout();
        stage->frame();
        EXPECT_EQ(PopUpManager::get_popUpList()->length(), 1);
        ToolTipManager::createToolTip("tip", 5, 5);
        // The window goes while its mask is still up, and the frame below takes the mask down. The
        // tip is left standing on purpose, so the clean-up has to deal with one that nobody
        // destroyed.
        PopUpManager::removePopUp(dialog.get());
        stage->frame();
        stage->removeChild(sm.get());
        // Both managers are process-wide and would survive the session with whatever they hold.
        // Dropping them makes the next session start with new ones.
        PopUpManager::_impl = nullptr;
        ToolTipManager::_impl = nullptr;
        // A last layout and frame work off anything still queued for the removed tree, so that no
        // pending entry keeps part of it alive.
        settleLayout();
        stage->frame();
    };
    session();
    int64_t before = Object::liveCount();
    session();
    EXPECT_EQ(Object::liveCount(), before);
    KitClock::useSystem();
}
