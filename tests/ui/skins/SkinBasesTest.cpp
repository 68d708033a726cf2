// The skin bases: Skin's state commits, StateSkin's element hosting and VectorSkin's
// palette and drawing, the last down to the pixels of the bevelled box.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "kit/display/Error.h"
#include "kit/display/Graphics.h"
#include "runtime/Bind.h"
#include "runtime/Exception.h"
#include "ui/components/Group.h"
#include "ui/components/StateSkin.h"
#include "ui/events/ElementExistenceEvent.h"
#include "ui/skins/VectorSkin.h"

namespace {
using Log = std::vector<String>;

// Runs f and folds the outcome into one string, so that a single comparison covers both the
// error's class and its text. Only a DynamicException is caught; another exception type passes
// through to the test runner. A call that throws nothing yields "nothing thrown", which cannot
// match an expected error.
String thrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        if (Error* err = asError(e.value())) return err->getClass()->shortName() + ": " + err->message;
        return "value: " + e.value().toString();
    }
    return "nothing thrown";
}

// The closure copies text but refers to the caller's log, so the log must outlive the last event d
// can send.
void record(EventDispatcher* d, const String& type, Log& log, const String& text) {
    d->addEventListener(type, closure([&log, text](const DynArgs& a) {
        String line = text;
        // An element event adds its index to the text, so "+" with index 2 is logged as "+2";
        // another event type logs the bare text.
        if (auto* e = a[0].as<ElementExistenceEvent>()) line += std::to_string(e->index);
        log.push_back(line);
        return Dynamic();
    }));
}

void paintStage() { paintUiStage(); }

// The leading :: names the two-argument function of the global namespace rather than this one.
void savePicture(const String& name) { ::savePicture(uiTestStage(), name); }

// Counts its commits, as a concrete skin would repaint there.
class CountingSkin : public Skin {
public:
    int commits = 0;
    void commitCurrentState() override { ++commits; }
};

// A button-like skin: the look of "up", "over" or "down" as the bevelled box.
class BoxSkin : public VectorSkin {
public:
    BoxSkin() { set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down")})); }
    int paints = 0;
    // Clears before drawing, since shapes and line style stay in the Graphics until then and one
    // state's box would pile up on the last. The border and bottom line lists hold one entry per
    // state, the fill list a top and bottom pair: "down" gives i = 2 and takes fill entries 4 and
    // 5, 0x777777 and 0x9B9B9B.
    void updateDisplayList(double w, double h) override {
        VectorSkin::updateDisplayList(w, h);
        ++paints;
        get_graphics()->clear();
        String s = get_currentState();
        // A state that is neither "over" nor "down" falls back to the look of "up".
        int i = s == "over" ? 1 : s == "down" ? 2 : 0;
        auto fills = get_fillColors();
        drawCurrentState(0, 0, w, h, get_borderColors()->get(i).toInt(), get_bottomLineColors()->get(i).toInt(),
                         Array::of({fills->get(2 * i), fills->get(2 * i + 1)}).get(), Dynamic(get_cornerRadius()));
    }
};

class SkinBasesTest : public ::testing::Test {
protected:
    // The stage is shared between tests, so it is emptied both before and after: nothing left
    // behind can be painted into another test's pixels.
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    static Stage* stage() { return uiTestStage(); }
};
}  // namespace

// ---- Skin ----

TEST_F(SkinBasesTest, ASkinCommitsItsStateOnceItIsShownAndAtOnceAfterwards) {
    auto skin = make<CountingSkin>();
    skin->set_states(Array::of({Dynamic("up"), Dynamic("over")}));
    // The first listed name becomes the current state without being requested.
    EXPECT_EQ(skin->get_currentState(), "up");
    EXPECT_FALSE(skin->hasState("down"));
    skin->set_currentState("over");
    EXPECT_EQ(skin->commits, 0);
    stage()->addChild(skin.get());
    settleLayout();
    // The new list and the state request, both made before the skin was shown, end in a single
    // commit.
    EXPECT_EQ(skin->commits, 1);
    EXPECT_EQ(skin->get_currentState(), "over");
    skin->set_currentState("up");
    EXPECT_EQ(skin->commits, 2);
    // Requesting the state already held must not commit again, or a concrete skin would repaint
    // for nothing.
    skin->set_currentState("up");
    EXPECT_EQ(skin->commits, 2);
    // A host leaving touches neither states nor children.
    auto host = make<UIComponent>();
    skin->set_hostComponent(host.get());
    EXPECT_EQ(skin->get_hostComponent().get(), host.get());
    skin->set_hostComponent(nullptr);
    EXPECT_EQ(skin->get_currentState(), "up");
    EXPECT_EQ(skin->getField("hostComponent").asObject(), nullptr);
}

// ---- StateSkin ----

class StateSkinTest : public SkinBasesTest {
protected:
    // The elements go in before the listeners are registered and before a host is set, so the log
    // starts empty and later entries come from what the test itself does.
    void SetUp() override {
        SkinBasesTest::SetUp();
        host = make<Group>();
        stage()->addChild(host.get());
        for (int i = 0; i < 3; ++i) elements.push_back(make<UIComponent>());
        for (auto& e : elements) skin->addElement(e.get());
        record(skin.get(), ElementExistenceEvent::ELEMENT_ADD, log, "+");
        record(skin.get(), ElementExistenceEvent::ELEMENT_REMOVE, log, "-");
    }
    // The host's display children as indices into elements (-1 for others).
    std::vector<int> hostOrder() {
        std::vector<int> order;
        for (int i = 0; i < host->get_numChildren(); ++i) {
            // Stays -1 when no element matches, which makes a foreign child visible in the
            // compared order.
            int found = -1;
            for (size_t j = 0; j < elements.size(); ++j)
                if (host->getChildAt(i) == elements[j].get()) found = int(j);
            order.push_back(found);
        }
        return order;
    }
    Ref<Group> host;
    Ref<StateSkin> skin = make<StateSkin>();
    // These references keep the elements alive after the skin lets go of them, so they can still
    // be compared.
    std::vector<Ref<UIComponent>> elements;
    Log log;
};

TEST_F(StateSkinTest, ElementsEnterTheHostInOrderAndLeaveLastFirst) {
    EXPECT_EQ(host->get_numChildren(), 0);
    // The skin owns its elements before it has a host; the cast gives both sides of the comparison
    // the same pointer type.
    EXPECT_EQ(elements[1]->get_owner().get(), static_cast<Object*>(skin.get()));
    skin->set_hostComponent(host.get());
    settleLayout();
    EXPECT_EQ(log, (Log{"+0", "+1", "+2"}));
    EXPECT_EQ(hostOrder(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(host->get_numElements(), 0);  // the host's own list is bypassed
    EXPECT_TRUE(skin->initialized);

    // While attached an element goes straight to the host.
    auto late = make<UIComponent>();
    skin->addElementAt(late.get(), 1);
    EXPECT_EQ(host->getChildAt(1), late.get());
    skin->removeElement(late.get());
    EXPECT_EQ(late->get_parent(), nullptr);
    // Drops the entries from attaching, so the next comparison sees the detach alone.
    log.clear();

    skin->set_hostComponent(nullptr);
    // Going from last to first keeps each reported index valid while the children shrink.
    EXPECT_EQ(log, (Log{"-2", "-1", "-0"}));
    EXPECT_EQ(host->get_numChildren(), 0);
    EXPECT_EQ(elements[0]->get_owner().get(), nullptr);
    // Detaching clears the owner and empties the host, but the skin's list survives.
    EXPECT_EQ(skin->get_numElements(), 3);
    // Adding a listed element again only moves it: the list never holds it twice.
    skin->addElement(elements[0].get());
    EXPECT_EQ(skin->get_numElements(), 3);
    // The list order 0, 1, 2 has become 1, 2, 0.
    EXPECT_EQ(skin->getElementAt(2).object(), elements[0].get());
}

TEST_F(StateSkinTest, AMoveIsSilentAndAnotherContainerGivesItsElementUp) {
    skin->set_hostComponent(host.get());
    log.clear();
    // Adding a listed element moves it to the end both in the list and in the host, without a
    // remove or add event.
    skin->addElement(elements[0].get());
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(hostOrder(), (std::vector<int>{1, 2, 0}));
    auto other = make<Group>();
    auto stranger = make<UIComponent>();
    other->addElement(stranger.get());
    skin->addElementAt(stranger.get(), 0);
    EXPECT_EQ(other->get_numElements(), 0);
    EXPECT_EQ(host->getChildAt(0), stranger.get());
    EXPECT_EQ(log, Log{"+0"});
}

TEST_F(StateSkinTest, BadIndicesThrowTheRangeErrorAndChangeNothing) {
    auto e = make<UIComponent>();
    // With three elements, 0 to 3 are valid places to insert, so 4 is the first refused.
    EXPECT_EQ(thrownMessage([&] { skin->addElementAt(e.get(), 4); }), "RangeError: 索引:\"4\"超出可视元素索引范围");
    // An element that is not in the list is reported with the index -1.
    EXPECT_EQ(thrownMessage([&] { skin->removeElement(e.get()); }), "RangeError: 索引:\"-1\"超出可视元素索引范围");
    EXPECT_EQ(skin->get_numElements(), 3);
    // The refused add has not claimed the element: its owner is still null.
    EXPECT_EQ(e->get_owner().get(), nullptr);
    skin->addElementAt(e.get(), 3);  // numElements appends
    EXPECT_EQ(skin->getElementAt(3).object(), e.get());
    // A removal hands the element to the caller: the skin was its only owner.
    e = nullptr;
    ElementRef back = skin->removeElementAt(3);
    ASSERT_TRUE(back);
    // With e reset, the one remaining reference is back itself, so the skin has released its own.
    EXPECT_EQ(back.object()->refCount(), 1);
    EXPECT_EQ(back->get_owner().get(), nullptr);
    EXPECT_EQ(skin->get_numElements(), 3);
    auto empty = make<StateSkin>();
    EXPECT_EQ(thrownMessage([&] { empty->getElementAt(0); }), "RangeError: 索引:\"0\"超出可视元素索引范围");
}

TEST_F(StateSkinTest, AStateRequestWaitsForTheHost) {
    skin->set_states(Array::of({Dynamic("up"), Dynamic("over")}));
    skin->set_currentState("over");
    // Without a host the request stays pending in the helper; setting the host applies it and
    // clears the flag. From then on a request is applied within the call.
    EXPECT_TRUE(skin->stateClientHelper->get_currentStateChanged());
    EXPECT_EQ(skin->stateClientHelper->getField("_currentState").toString(), "");
    skin->set_hostComponent(host.get());
    EXPECT_FALSE(skin->stateClientHelper->get_currentStateChanged());
    EXPECT_EQ(skin->stateClientHelper->getField("_currentState").toString(), "over");
    skin->set_currentState("up");
    EXPECT_FALSE(skin->stateClientHelper->get_currentStateChanged());
    EXPECT_EQ(skin->stateClientHelper->getField("_currentState").toString(), "up");
    EXPECT_TRUE(skin->hasState("over"));
    EXPECT_FALSE(skin->hasState("down"));
}

TEST_F(StateSkinTest, ANewListReplacesTheElementsInTheHost) {
    skin->set_hostComponent(host.get());
    log.clear();
    // Handing back the list the skin already uses is no change, so nothing leaves or enters the
    // host.
    skin->set_elementsContent(skin->getElementsContent());
    EXPECT_EQ(log, Log{});
    skin->set_elementsContent(Array::of({Dynamic(elements[2].get()), Dynamic(elements[0].get())}));
    // The whole old list leaves, last first, before the new one enters. Elements kept in both
    // lists are removed and added again: elements[2] goes out as "-2" and returns as "+0".
    EXPECT_EQ(log, (Log{"-2", "-1", "-0", "+0", "+1"}));
    EXPECT_EQ(hostOrder(), (std::vector<int>{2, 0}));
    EXPECT_EQ(elements[1]->get_owner().get(), nullptr);
}

// ---- VectorSkin ----

TEST_F(SkinBasesTest, ThePaletteIsBuiltOnceAndShared) {
    EXPECT_EQ(VectorSkin::get_cornerRadius(), 3);
    VectorSkin::set_cornerRadius(5);
    EXPECT_EQ(VectorSkin::get_cornerRadius(), 5);
    // NaN restores the default radius of 3, which also undoes the 5 for later users of this static
    // value.
    VectorSkin::set_cornerRadius(NAN);
    EXPECT_EQ(VectorSkin::get_cornerRadius(), 3);
    auto fills = VectorSkin::get_fillColors();
    ASSERT_EQ(fills->length(), 6);
    EXPECT_EQ(fills->get(4).toInt(), 0x777777);
    EXPECT_EQ(fills->get(5).toInt(), 0x9B9B9B);
    // Both calls return the same array, so a write to it would be seen by every other reader.
    EXPECT_EQ(VectorSkin::get_fillColors().get(), fills.get());
    // By name as well: the class's static property.
    ClassInfo* c = VectorSkin::staticClass();
    EXPECT_EQ(c->getStatic("cornerRadius").toNumber(), 3);
    EXPECT_EQ(make<VectorSkin>()->get_states()->length(), 2);
}

TEST_F(SkinBasesTest, NaNOrZeroSizesDrawNothing) {
    auto skin = make<VectorSkin>();
    auto fills = Array::of({Dynamic(0x589ADB), Dynamic(0x3173B4)});
    // A zero or NaN in either direction is enough to draw nothing, even beside a negative size.
    const double sizes[][2] = {{NAN, 20}, {40, NAN}, {0, 20}, {40, 0}, {-5, 0}, {NAN, -1}};
    for (const auto& s : sizes) {
        Graphics* g = skin->get_graphics();
        g->clear();
        // The hole has a real size here, yet it must not leave a shape of its own when the box is
        // empty.
        skin->drawRoundRect(0, 0, s[0], s[1], Dynamic(3), Dynamic(0xFF0000), Dynamic(1), nullptr, "linear", nullptr,
                            Dynamic(DynamicObject::of({{"x", Dynamic(1)}, {"w", Dynamic(5)}, {"h", Dynamic(5)}}).get()));
        EXPECT_TRUE(g->isEmpty()) << s[0] << " x " << s[1];
    }
}

// A negative width or height spans the other way from x or y, as the kit's rectangles do:
// every kind of corner, with a fill, a gradient and a hole.
TEST_F(SkinBasesTest, NegativeSizesSpanTheOtherWay) {
    auto skin = make<VectorSkin>();
    stage()->addChild(skin.get());
    settleLayout();
    // No radius, square corners, one radius for all, and an object naming two corners.
    const Dynamic corners[] = {Dynamic(), Dynamic(0), Dynamic(2),
                               Dynamic(DynamicObject::of({{"tl", Dynamic(2)}, {"br", Dynamic(2)}}).get())};
    for (const Dynamic& r : corners) {
        SCOPED_TRACE(r.toString().c_str());
        Graphics* g = skin->get_graphics();
        // Without this, shapes from the previous corner kind could satisfy the probes.
        g->clear();
        // -20 x 10 at (40, 10): x 20 to 40. 30 x -10 at (60, 30): y 20 to 30.
        skin->drawRoundRect(40, 10, -20, 10, r, Dynamic(0xFF0000), Dynamic(1));
        skin->drawRoundRect(60, 30, 30, -10, r, Dynamic(0x0000FF), Dynamic(1));
        // A negative hole inside a box: -10 x -4 at (130, 17) is x 120 to 130, y 13 to 17.
        auto hole = DynamicObject::of(
            {{"x", Dynamic(130)}, {"y", Dynamic(17)}, {"w", Dynamic(-10)}, {"h", Dynamic(-4)}, {"r", r}});
        skin->drawRoundRect(110, 10, 30, 10, r, Dynamic(0x00AA00), Dynamic(1), nullptr, "linear", nullptr,
                            Dynamic(hole.get()));
        paintStage();
        savePicture("vector-skin-negative-sizes");
        // Points just outside matter as much as those inside: a box spanning right from x 40 would
        // colour (41, 15) and miss (30, 15).
        const struct {
            int x, y, color;
        } probes[] = {
            {30, 15, 0xFF0000}, {21, 15, 0xFF0000}, {38, 15, 0xFF0000}, {19, 15, 0xFFFFFF}, {41, 15, 0xFFFFFF},
            {75, 25, 0x0000FF}, {75, 21, 0x0000FF}, {75, 28, 0x0000FF}, {75, 19, 0xFFFFFF}, {75, 31, 0xFFFFFF},
            {115, 15, 0x00AA00}, {125, 15, 0xFFFFFF}, {135, 15, 0x00AA00}, {125, 11, 0x00AA00},
        };
        for (const auto& p : probes)
            EXPECT_TRUE(near(pixelAt(stage(), p.x, p.y), rgb(p.color), 2)) << p.x << "," << p.y;
    }
}

TEST_F(SkinBasesTest, AfterALineLaterFillsAreOutlinedUntilCleared) {
    auto skin = make<VectorSkin>();
    stage()->addChild(skin.get());
    settleLayout();
    auto fillGreen = [&] {
        skin->drawRoundRect(20, 20, 20, 20, Dynamic(), Dynamic(0x00FF00), Dynamic(1));
    };
    // The line sets a red line style that stays in force, so the green box drawn next gets a red
    // outline.
    skin->drawLine(0, 60, 10, 60, 0xFF0000);
    fillGreen();
    stage()->paint(true);
    Rgb edge = pixelAt(stage(), 30, 20);
    EXPECT_GT(edge.r, 60) << "the fill's top edge carries the red line style";
    EXPECT_TRUE(near(pixelAt(stage(), 30, 30), {0, 255, 0}, 0));

    // Clearing drops the line style along with the shapes: the box's edge turns pure green and the
    // line at y 60 is gone.
    skin->get_graphics()->clear();
    fillGreen();
    stage()->paint(true);
    EXPECT_TRUE(near(pixelAt(stage(), 30, 20), {0, 255, 0}, 0));
    EXPECT_TRUE(near(pixelAt(stage(), 5, 60), {255, 255, 255}, 0));
}

TEST_F(SkinBasesTest, TheHoveredBoxOverWhite) {
    auto skin = make<BoxSkin>();
    skin->set_width(40);
    skin->set_height(20);
    stage()->addChild(skin.get());
    paintStage();
    int paints = skin->paints;
    // A state change repaints through the display-list pass.
    skin->set_currentState("over");
    paintStage();
    // Asks for more paints than before, not an exact number, since a layout pass may run more than
    // once.
    EXPECT_GT(skin->paints, paints);
    savePicture("vector-skin-over");

    // Top, left and right share the border colour, while the bottom row has its own darker line.
    // The points avoid the rounded corners.
    const struct {
        int x, y, color;
    } solid[] = {{20, 0, 0x518CC6}, {0, 10, 0x518CC6}, {39, 10, 0x518CC6}, {20, 19, 0x2A65A0}};
    for (const auto& p : solid) EXPECT_TRUE(near(pixelAt(stage(), p.x, p.y), rgb(p.color), 2)) << p.x << "," << p.y;
    Rgb top = rgb(0x589ADB), bottom = rgb(0x3173B4);
    // One pixel in from the ring the fill begins: its gradient from row 1 to 19.
    for (int y : {1, 3, 17}) {
        // Row y has its centre at y + 0.5 and the gradient starts at 1, hence (y + 0.5 - 1) / 18.
        // Row 3 gives 2.5 / 18, about 0.139, so red falls from 88 towards 49 and reaches 83.
        double t = (y - 0.5) / 18;
        Rgb want{int(std::lround(top.r + (bottom.r - top.r) * t)), int(std::lround(top.g + (bottom.g - top.g) * t)),
                 int(std::lround(top.b + (bottom.b - top.b) * t))};
        EXPECT_TRUE(near(pixelAt(stage(), 20, y), want, 6)) << "y " << y;
    }
    EXPECT_TRUE(near(pixelAt(stage(), 60, 10), {255, 255, 255}, 0));
}
