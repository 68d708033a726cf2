/*
 * Checks how a SystemManager keeps ordinary elements, pop-ups, tool tips and cursors in one child
 * list, divided by four index markers. Each SystemContainer is a view of one layer: it passes
 * additions and removals on to the manager, which shifts the markers to match. The tests compare
 * the marker values with the element order after each change, because either can go wrong while
 * the other looks right. Later tests put the manager on the shared test stage, where it sets up
 * the stage, follows its size and replaces some input events with cancelable copies.
 */
#include <gtest/gtest.h>
#include <array>
#include "UiTestStage.h"
#include "kit/display/Error.h"
#include "kit/ui/Keyboard.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/Exception.h"
#include "ui/layouts/BasicLayout.h"
#include "ui/managers/SystemManager.h"

namespace {
using SystemManagerMarkers = std::array<int, 4>;

// Each marker is the end of its layer and the start of the next one. {2, 3, 4, 4} means ordinary
// elements at 0 and 1, a pop-up at 2, a tool tip at 3 and no cursor.
SystemManagerMarkers systemManagerMarkers(SystemManager* sm) {
    return {sm->get_noTopMostIndex(), sm->get_topMostIndex(), sm->get_toolTipIndex(), sm->get_cursorIndex()};
}

// Counts "removeFromSystemManager" per element.
struct RemovalCounter {
    int count = 0;
    // The closure holds this, so a counter must stay at its address, uncopied, for as long as a
    // watched element can still dispatch.
    Ref<Function> listener = closure([this](const DynArgs& a) {
        Event* ev = a[0].as<Event>();
        EXPECT_FALSE(ev->bubbles || ev->cancelable);
        ++count;
        return Dynamic();
    });
    void watch(UIComponent* c) { c->addEventListener("removeFromSystemManager", listener); }
};

// Turns the outcome of f into text that can be compared: the message of a thrown Error, the string
// form of another thrown value, or "nothing thrown". Only DynamicException is caught, so other C++
// exceptions reach the test framework.
String thrownText(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& ex) {
        if (Error* err = asError(ex.value())) return err->message;
        return ex.value().toString();
    }
    return "nothing thrown";
}

// Gives each test a new manager and a set of named components that are not yet added anywhere. The
// stage is shared between tests, so it is cleared both before and after each one.
class SystemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        sm = make<SystemManager>();
        for (const char* n : {"a", "b", "p", "q", "t", "u", "x"}) {
            auto c = make<UIComponent>();
            c->set_name(n);
            // The map holds a reference, so an element stays alive after the manager has let it
            // go.
            el[n] = c;
        }
    }
    void TearDown() override { clearUiTestStage(); }

    // Use only names created in SetUp: the map lookup inserts an empty entry for an unknown name
    // and the result is then null.
    UIComponent* operator[](const char* n) { return el[n].get(); }
    // The cast is not checked, so this works only while the child at i is a UIComponent.
    String nameAt(int i) { return dynamic_cast<UIComponent*>(sm->getElementAt(i).object())->get_name(); }
    // Joins the one-letter names from bottom to top over all layers, so "abpt" reads as a, b,
    // pop-up p, tool tip t.
    String order() {
        String s;
        for (int i = 0; i < sm->get_numElements(); ++i) s += nameAt(i);
        return s;
    }
    // Two ordinary elements (a, b), pop-ups as named, then tool tips as named.
    void build(std::initializer_list<const char*> popUps, std::initializer_list<const char*> toolTips = {}) {
        sm->addElement((*this)["a"]);
        sm->addElement((*this)["b"]);
        for (const char* n : popUps) sm->get_popUpContainer()->addElement((*this)[n]);
        for (const char* n : toolTips) sm->get_toolTipContainer()->addElement((*this)[n]);
    }

    Ref<SystemManager> sm;
    std::map<String, Ref<UIComponent>> el;
};
}  // namespace

// The empty layers above have to move along with the ordinary one: three additions take each
// marker from 0 to 3.
TEST_F(SystemManagerTest, OrdinaryAdditionsMoveEveryMarker) {
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{0, 0, 0, 0}));
    sm->addElement((*this)["a"]);
    sm->addElement((*this)["b"]);
    sm->addElement((*this)["x"]);
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{3, 3, 3, 3}));
    EXPECT_EQ(order(), "abx");
    EXPECT_EQ((*this)["b"]->get_systemManager(), sm.get());
}

TEST_F(SystemManagerTest, AnOrdinaryAdditionGoesBelowThePopUps) {
    build({"p"});
    ASSERT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 3, 3}));
    // x goes in at index 2, the end of the ordinary layer, so that layer ends at 3 and the ends
    // above it move from 3 to 4.
    sm->addElement((*this)["x"]);
    EXPECT_EQ(order(), "abxp");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{3, 4, 4, 4}));
}

TEST_F(SystemManagerTest, ThePopUpViewStacksItsLayer) {
    build({});
    ASSERT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 2, 2, 2}));
    // A pop-up raises topMostIndex and the markers above it, while noTopMostIndex stays at 2
    // because the ordinary layer has not grown.
    sm->get_popUpContainer()->addElement((*this)["p"]);
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 3, 3}));
    sm->get_popUpContainer()->addElement((*this)["q"]);
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 4, 4, 4}));
    EXPECT_EQ(order(), "abpq");
    EXPECT_EQ((*this)["p"]->get_owner(), sm->get_popUpContainer());
    EXPECT_EQ(sm->get_popUpContainer()->get_numElements(), 2);
    // A view counts from the start of its own layer: q is at 3 in the manager, and 3 - 2 gives 1.
    EXPECT_EQ(sm->get_popUpContainer()->getElementIndex((*this)["q"]), 1);
}

TEST_F(SystemManagerTest, AnOrdinaryElementMovesToTheTopOfThePopUpLayer) {
    build({"p"});
    // Two steps are combined here. When a leaves index 0, {2, 3, 3, 3} falls to {1, 2, 2, 2};
    // joining the pop-ups then raises the upper three to give {1, 3, 3, 3}.
    sm->get_popUpContainer()->addElement((*this)["a"]);
    EXPECT_EQ(order(), "bpa");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{1, 3, 3, 3}));
}

TEST_F(SystemManagerTest, InsertingAtAMarkerJoinsTheLayerBelow) {
    build({"p"}, {"t"});
    ASSERT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 4, 4}));
    // Index 3 is both the end of the pop-ups and the start of the tool tips. The addition counts
    // for the pop-ups, so topMostIndex grows to 4 and t moves up to index 4.
    sm->addElementAt((*this)["x"], sm->get_topMostIndex());
    EXPECT_EQ(order(), "abpxt");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 4, 5, 5}));
}

TEST_F(SystemManagerTest, RemoveAllElementsTakesTheOrdinaryLayerOnly) {
    build({"p", "q"}, {"t"});
    ASSERT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 4, 5, 5}));
    RemovalCounter removed;
    removed.watch((*this)["a"]);
    removed.watch((*this)["p"]);
    sm->removeAllElements();
    // Two ordinary elements went, so each marker falls by two and the upper layers keep their
    // sizes.
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{0, 2, 3, 3}));
    EXPECT_EQ(order(), "pqt");
    // Only a is announced; p is watched as well, but it stays in place.
    EXPECT_EQ(removed.count, 1);
    EXPECT_EQ((*this)["a"]->get_parent(), nullptr);
}

TEST_F(SystemManagerTest, TheManagerSeesEveryLayerButContainsOnlyTheOrdinaryOne) {
    build({"p"}, {"t"});
    auto inner = make<Group>();
    auto deep = make<UIComponent>();
    inner->addElement(deep.get());
    sm->addElement(inner.get());
    auto popUpGroup = make<Group>();
    auto deepInPopUp = make<UIComponent>();
    popUpGroup->addElement(deepInPopUp.get());
    sm->get_popUpContainer()->addElement(popUpGroup.get());

    // The count covers direct children of all layers: a, b, inner, p, popUpGroup and t. The
    // components nested inside the two groups are not counted.
    EXPECT_EQ(sm->get_numElements(), 6);
    EXPECT_EQ(sm->getElementAt(5).object(), (*this)["t"]);
    EXPECT_TRUE(sm->containsElement((*this)["a"]));
    // The search goes down into groups, but it starts only from ordinary elements. That is why
    // deep is found and deepInPopUp is not.
    EXPECT_TRUE(sm->containsElement(deep.get()));
    EXPECT_FALSE(sm->containsElement((*this)["p"]));
    EXPECT_FALSE(sm->containsElement((*this)["t"]));
    EXPECT_FALSE(sm->containsElement(deepInPopUp.get()));
    EXPECT_TRUE(sm->raw_containsElement((*this)["p"]));
}

TEST_F(SystemManagerTest, ViewIndicesAreNotBoundToTheirLayer) {
    build({"p"}, {"t"});
    EXPECT_LT(sm->get_toolTipContainer()->getElementIndex((*this)["a"]), 0);
    // The tool tip layer starts at 3 and the view subtracts that from the manager's answer even
    // when it is -1, giving -4. Test for a negative result, not for -1.
    EXPECT_EQ(sm->get_toolTipContainer()->getElementIndex((*this)["x"]), -1 - 3);
    SystemContainer* popUps = sm->get_popUpContainer();
    // The view adds its start without checking its end: index 1 becomes 2 + 1 = 3, which is the
    // tool tip.
    EXPECT_EQ(popUps->getElementAt(popUps->get_numElements()).object(), (*this)["t"]);
    // Removing at an index outside the layer changes nothing.
    EXPECT_EQ(popUps->removeElementAt(1), nullptr);
    // With the layer start of 2 added, index 1 would mean t and index -1 would mean b, so both
    // elements must still be there afterwards.
    EXPECT_EQ(popUps->removeElementAt(-1), nullptr);
    EXPECT_EQ(order(), "abpt");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 4, 4}));
}

// Giving the pop-up layer an element it shows already (the pop-up manager does when a
// pop-up is added twice) must not move the markers twice.
TEST_F(SystemManagerTest, ReAddingAShownPopUpKeepsTheMarkers) {
    build({"p"});
    RemovalCounter removed;
    removed.watch((*this)["p"]);
    sm->get_popUpContainer()->addElement((*this)["p"]);
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 3, 3}));
    EXPECT_EQ(order(), "abp");
    EXPECT_EQ((*this)["p"]->get_owner(), sm->get_popUpContainer());
    EXPECT_EQ(removed.count, 0);  // it never left the manager
    EXPECT_EQ((*this)["p"]->get_parent(), sm.get());

    sm->get_popUpContainer()->addElement((*this)["q"]);
    // q is already a pop-up and only moves from view index 1 to 0, which is manager index 2. The
    // layer still holds two elements, so topMostIndex stays at 4.
    sm->get_popUpContainer()->addElementAt((*this)["q"], 0);
    EXPECT_EQ(order(), "abqp");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 4, 4, 4}));
    EXPECT_EQ(removed.count, 0);
}

TEST_F(SystemManagerTest, AnElementOfAHigherLayerMovesWithoutTakingOthersAlong) {
    build({"p", "q"}, {"t"});
    // The tool tip layer loses the element that the pop-up layer gains, so only topMostIndex
    // moves, from 4 to 5. The tool tip layer is now empty.
    sm->get_popUpContainer()->addElement((*this)["t"]);
    EXPECT_EQ(order(), "abpqt");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 5, 5, 5}));
    // The opposite direction: p leaves, giving {2, 4, 4, 4}, and then the tool tip layer grows to
    // end at 5.
    sm->get_toolTipContainer()->addElement((*this)["p"]);
    EXPECT_EQ(order(), "abqtp");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 4, 5, 5}));
    // The manager takes a pop-up back to the top of the ordinary layer.
    sm->addElement((*this)["q"]);
    // The order is the same as before because q already stood directly above b. Only the layer
    // boundary passes over it, so the marker and the owner show the change.
    EXPECT_EQ(order(), "abqtp");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{3, 4, 5, 5}));
    EXPECT_EQ((*this)["q"]->get_owner(), sm.get());
    EXPECT_TRUE(sm->containsElement((*this)["q"]));
}

TEST_F(SystemManagerTest, EveryRemovalIsAnnouncedOnce) {
    build({"p"}, {"t"});
    // The cursor makes the markers {2, 3, 4, 5}, with each upper layer holding one element.
    sm->get_cursorContainer()->addElement((*this)["u"]);
    RemovalCounter removed;
    for (const char* n : {"a", "b", "p", "t", "u"}) removed.watch((*this)[n]);
    sm->removeElement((*this)["a"]);
    EXPECT_EQ(removed.count, 1);
    sm->get_popUpContainer()->removeElement((*this)["p"]);
    EXPECT_EQ(removed.count, 2);
    EXPECT_EQ((*this)["p"]->get_owner(), nullptr);
    sm->get_toolTipContainer()->removeElementAt(0);
    EXPECT_EQ(removed.count, 3);
    sm->get_cursorContainer()->removeElement((*this)["u"]);
    EXPECT_EQ(removed.count, 4);
    // The raw call passes by the marker bookkeeping, but the removal is still announced.
    sm->raw_removeElement((*this)["b"]);
    EXPECT_EQ(removed.count, 5);
    EXPECT_EQ(sm->get_raw_numElements(), 0);
    // The four ordinary removals led from {2, 3, 4, 5} through {1, 2, 3, 4}, {1, 1, 2, 3} and {1,
    // 1, 1, 2} to {1, 1, 1, 1}.
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{1, 1, 1, 1}));  // raw removals leave the markers alone
}

TEST_F(SystemManagerTest, RefusedAdditionsLeaveTheMarkersAlone) {
    build({"p"});
    EXPECT_EQ(thrownText([&] { sm->get_popUpContainer()->addElement(nullptr); }), "Null Object Reference");
    EXPECT_EQ(thrownText([&] { sm->addElement(nullptr); }), "Null Object Reference");
    // The message carries the manager's index, not the view's: 5 plus the layer start of 2 gives
    // 7.
    EXPECT_EQ(thrownText([&] { sm->get_popUpContainer()->addElementAt((*this)["x"], 5); }),
              "索引:\"7\"超出可视元素索引范围");
    EXPECT_EQ(thrownText([&] { sm->addElementAt((*this)["x"], 9); }), "索引:\"9\"超出可视元素索引范围");
    // p is one of the three elements shown, so moving it keeps the count at three and 2 is the
    // highest index it can take. The refusal must also leave p in the pop-up layer.
    EXPECT_EQ(thrownText([&] { sm->addElementAt((*this)["p"], 3); }), "索引:\"3\"超出可视元素索引范围");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 3, 3}));
    EXPECT_EQ(order(), "abp");
}

TEST_F(SystemManagerTest, MarkerWritesByNameCascadeAndFieldWritesDoNot) {
    // Writing the property carries the markers above it along, here all from 0 to 2. Each later
    // write starts one layer higher and leaves the lower markers as they are.
    sm->setField("noTopMostIndex", Dynamic(2));
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 2, 2, 2}));
    sm->setField("topMostIndex", Dynamic(3));
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 3, 3}));
    sm->setField("toolTipIndex", Dynamic(5));
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 5, 5}));
    sm->setField("cursorIndex", Dynamic(6));
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{2, 3, 5, 6}));
    // The underscored name reaches the stored field directly, so the other three keep their
    // values.
    sm->setField("_noTopMostIndex", Dynamic(0));
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{0, 3, 5, 6}));
}

TEST_F(SystemManagerTest, RawAdditionCorrectsForTheLeavingElementOnly) {
    build({});
    // Taking a out of index 0 lowers the markers from 2 to 1, but the raw insertion does not raise
    // them again. Both markers and order are checked, as a now lies above the ordinary layer's
    // end.
    sm->raw_addElementAt((*this)["a"], 1);
    EXPECT_EQ(order(), "ba");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{1, 1, 1, 1}));
    // x was not in the manager before, so nothing leaves and no marker changes.
    sm->raw_addElement((*this)["x"]);
    EXPECT_EQ(order(), "bax");
    EXPECT_EQ(systemManagerMarkers(sm.get()), (SystemManagerMarkers{1, 1, 1, 1}));
}

TEST_F(SystemManagerTest, AutoResizeGuardsSizeAndXButNotY) {
    // A new manager has autoResize on. Until it is turned off, x, width, scale and actual size
    // ignore writes, including a height written by name; y is taken in either state.
    sm->set_x(30);
    sm->set_width(77);
    sm->set_scaleX(2);
    sm->setActualSize(5, 5);
    sm->setField("height", Dynamic(12));
    sm->set_y(40);
    EXPECT_EQ(sm->get_x(), 0);
    EXPECT_EQ(sm->get_width(), 0);
    EXPECT_EQ(sm->get_height(), 0);
    EXPECT_EQ(sm->get_scaleX(), 1);
    EXPECT_EQ(sm->get_y(), 40);
    sm->set_autoResize(false);
    sm->set_x(30);
    sm->set_width(77);
    EXPECT_EQ(sm->get_x(), 30);
    EXPECT_EQ(sm->get_width(), 77);
}

TEST_F(SystemManagerTest, OnlyABasicLayoutIsTaken) {
    auto other = make<LayoutBase>();
    auto basic = make<BasicLayout>();
    // The setter returns its argument even when it refuses it, so only get_layout tells whether
    // the layout was taken.
    EXPECT_EQ(sm->set_layout(other.get()), other.get());
    EXPECT_EQ(sm->get_layout(), nullptr);
    sm->set_layout(basic.get());
    EXPECT_EQ(sm->get_layout(), basic.get());
    // Neither a layout of another kind nor null replaces the one already in place.
    sm->set_layout(other.get());
    sm->set_layout(nullptr);
    EXPECT_EQ(sm->get_layout(), basic.get());
}

TEST_F(SystemManagerTest, TheFirstManagerOnTheStageSetsItUp) {
    Stage* stage = uiTestStage();
    // These values differ from the ones expected below, so the checks show that adding the manager
    // changed them.
    stage->scaleMode = "showAll";
    stage->align = "";
    stage->stageFocusRect = true;
    ASSERT_TRUE(KivGlobals::get__systemManagers()->items.empty());
    stage->addChild(sm.get());
    EXPECT_EQ(stage->scaleMode, "noScale");
    EXPECT_EQ(stage->align, "topLeft");
    EXPECT_FALSE(stage->stageFocusRect);
    EXPECT_EQ(KivGlobals::get_systemManager(), sm.get());

    // Changed again so that a second setup would be visible; with one manager already listed, the
    // stage is left as it is.
    stage->scaleMode = "showAll";
    auto second = make<SystemManager>();
    stage->addChild(second.get());
    EXPECT_EQ(stage->scaleMode, "showAll");
    EXPECT_EQ(KivGlobals::get__systemManagers()->items.size(), 2u);
    EXPECT_EQ(KivGlobals::get_systemManager(), second.get());

    // The current manager is the one added last, and removing it gives the role back to the one
    // still listed.
    stage->removeChild(second.get());
    EXPECT_EQ(KivGlobals::get_systemManager(), sm.get());
    stage->removeChild(sm.get());
    EXPECT_TRUE(KivGlobals::get__systemManagers()->items.empty());
    // The stage outlives this test, so the scale mode is put back.
    stage->scaleMode = "noScale";
}

TEST_F(SystemManagerTest, AutoResizeFollowsTheStageSize) {
    Stage* stage = uiTestStage();
    stage->addChild(sm.get());
    EXPECT_EQ(sm->get_width(), 400);
    EXPECT_EQ(sm->get_height(), 300);
    stage->resize(500, 350);
    EXPECT_EQ(sm->get_width(), 500);
    EXPECT_EQ(sm->get_height(), 350);
    sm->set_autoResize(false);
    stage->resize(450, 320);
    EXPECT_EQ(sm->get_width(), 500);
    sm->set_autoResize(true);  // follows again from the next resize on
    EXPECT_EQ(sm->get_width(), 500);
    stage->resize(400, 300);
    EXPECT_EQ(sm->get_width(), 400);
    EXPECT_EQ(sm->get_height(), 300);
    stage->removeChild(sm.get());
    stage->resize(420, 310);
    EXPECT_EQ(sm->get_width(), 400);  // off stage it no longer listens
    // The size is restored for later tests; this one itself starts by expecting 400 x 300.
    stage->resize(400, 300);
}

TEST_F(SystemManagerTest, ANativeMouseDownReachesItsTargetOnceAsACancelableCopy) {
    Stage* stage = uiTestStage();
    stage->addChild(sm.get());
    UIComponent* target = (*this)["a"];
    // The drawn square gives the press at (10, 10) something to hit.
    target->get_graphics()->beginFill(0xFF0000);
    target->get_graphics()->drawRect(0, 0, 50, 50);
    sm->addElement(target);
    settleLayout();

    std::vector<bool> seen, seenOnStage;
    auto onTarget = closure([&](const DynArgs& a) {
        seen.push_back(a[0].as<Event>()->cancelable);
        return Dynamic();
    });
    auto onStage = closure([&](const DynArgs& a) {
        seenOnStage.push_back(a[0].as<Event>()->cancelable);
        return Dynamic();
    });
    target->addEventListener(MouseEvent::MOUSE_DOWN, onTarget);
    stage->addEventListener(MouseEvent::MOUSE_DOWN, onStage);
    stage->queueMouseDown(10, 10);
    stage->processInput();
    stage->queueMouseUp(10, 10);
    stage->processInput();
    // onStage refers to the local seenOnStage and the stage lives on after the test, so the
    // listener has to come off.
    stage->removeEventListener(MouseEvent::MOUSE_DOWN, onStage);
    // One entry means that the target did not get both events, and true means that the one it got
    // was the cancelable copy.
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_EQ(seenOnStage, (std::vector<bool>{true}));
}

TEST_F(SystemManagerTest, NavigationAndEnterKeysAreCopiedOtherKeysPass) {
    Stage* stage = uiTestStage();
    stage->addChild(sm.get());
    UIComponent* target = (*this)["a"];
    sm->addElement(target);
    std::vector<std::pair<int, bool>> seen;
    target->addEventListener(KeyboardEvent::KEY_DOWN, closure([&](const DynArgs& a) {
                                 auto* k = a[0].as<KeyboardEvent>();
                                 seen.emplace_back(k->keyCode, k->cancelable);
                                 return Dynamic();
                             }));
    stage->set_focus(target);
    stage->queueKeyDown(Keyboard::ENTER, 13);
    stage->queueKeyDown(Keyboard::A, 'a');
    stage->queueKeyDown(Keyboard::PAGE_DOWN);
    stage->processInput();
    // Enter and Page Down arrive as cancelable copies, while A comes through as the original. Each
    // key is seen once and the order of typing is kept.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{Keyboard::ENTER, true}, {Keyboard::A, false},
                                                        {Keyboard::PAGE_DOWN, true}}));
    stage->set_focus(nullptr);
}

TEST_F(SystemManagerTest, HandlersLeaveOtherEventsUntouched) {
    // A cancelable event and a plain event of the same type pass.
    auto target = (*this)["a"];
    sm->addElement(target);
    int n = 0;
    target->addEventListener(MouseEvent::MOUSE_DOWN, closure([&](const DynArgs&) {
                                 ++n;
                                 return Dynamic();
                             }));
    target->dispatchEvent(make<MouseEvent>(MouseEvent::MOUSE_DOWN, true, true));
    target->dispatchEvent(make<Event>(MouseEvent::MOUSE_DOWN, true, false));
    // The type matches a key press but the object is not a KeyboardEvent, so a handler must check
    // the class before reading key data. It does not add to n, which counts mouse events only.
    target->dispatchEvent(make<Event>(KeyboardEvent::KEY_DOWN, true, false));
    EXPECT_EQ(n, 2);
}

TEST_F(SystemManagerTest, ReflectionByName) {
    ClassInfo* cls = ClassRegistry::find("org.zavevuzo.kivUI.managers.SystemManager");
    ASSERT_NE(cls, nullptr);
    Ref<Object> o = cls->create({});
    EXPECT_TRUE(Dynamic(o).isOf(ClassRegistry::find("org.zavevuzo.kivUI.managers.ISystemManager")));
    Dynamic view = o->getField("popUpContainer");
    ASSERT_TRUE(view.isOf(ClassRegistry::find("org.zavevuzo.kivUI.managers.SystemContainer")));
    // The view stores the names of its two markers rather than their values, so its range follows
    // the manager as the markers move.
    EXPECT_EQ(view.get("lowerBoundReference").toString(), "noTopMostIndex");
    EXPECT_EQ(view.get("upperBoundReference").toString(), "topMostIndex");
    EXPECT_EQ(view.get("owner").asObject(), o.get());
    EXPECT_TRUE(o->callMethod("get_stage", {}).isNull());
    Ref<UIComponent> p = el["p"];
    view.callMethod("addElement", {Dynamic(p)});
    EXPECT_EQ(o->getField("topMostIndex").toInt(), 1);
    EXPECT_EQ(o->getField("raw_numElements").toInt(), 1);
    // The write by name meets the same autoResize guard as the setter, so x stays 0.
    o->setField("x", Dynamic(5));
    EXPECT_EQ(o->getField("x").toNumber(), 0);
}
