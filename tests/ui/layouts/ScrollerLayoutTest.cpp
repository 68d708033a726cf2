// The scroller's layout: which bars show for the policies and the content, where the
// viewport and the bars go, the measured size, and the size-pass feedback. The bars are
// unskinned scroll bars that a stand-in skin supplies.
#include <gtest/gtest.h>
#include <cmath>
#include "LayoutTestSupport.h"
#include "StandInScrollerSkin.h"
#include "runtime/Exception.h"
#include "ui/components/Scroller.h"
#include "ui/components/supportClasses/ScrollerLayout.h"

namespace {
// Bars 15 thick with a minimum length of 30, hidden at first; without bars a plain skin.
struct ScrollerSetup {
    Ref<Scroller> scroller = make<Scroller>();
    Ref<HScrollBar> hsb;
    Ref<VScrollBar> vsb;
    Ref<GroupBase> viewport = make<GroupBase>();
    ScrollerLayout* layout = nullptr;
    explicit ScrollerSetup(bool bars = true) {
        // The skin must be named before initialize(), because the bars and the content group are
        // read from the scroller afterwards; with the plain skin hsb and vsb stay null.
        scroller->set_skinName(Dynamic(bars ? StandInScrollerSkin::staticClass() : Skin::staticClass()));
        scroller->initialize();
        scroller->set_viewport(viewport.get());
        hsb = scroller->horizontalScrollBar;
        vsb = scroller->verticalScrollBar;
        layout = dynamic_cast<ScrollerLayout*>(scroller->contentGroup->get_layout());
    }
    // One display-list pass at w x h; whether it asked the content group for a size pass.
    bool pass(double w = 100, double h = 100) {
        // Cleared first, so that the value returned reflects this pass alone and not a request
        // left from an earlier one.
        scroller->contentGroup->setField("invalidateSizeFlag", Dynamic(false));
        layout->updateDisplayList(w, h);
        return scroller->contentGroup->getField("invalidateSizeFlag").toBool();
    }
};

std::vector<double> bounds(UIComponent* c) { return {c->get_x(), c->get_y(), c->get_width(), c->get_height()}; }
}  // namespace

TEST(ScrollerLayoutTest, TheWorkedExampleShowsBothBarsWithADependentOne) {
    ScrollerSetup s;
    // 300 is taller than 100, so the vertical bar shows and takes 15 of the width; the 85 left is
    // less than 90, so the horizontal bar follows.
    s.viewport->setContentSize(90, 300);
    EXPECT_TRUE(s.pass());
    EXPECT_EQ(bounds(s.viewport.get()), (std::vector<double>{0, 0, 85, 85}));
    EXPECT_EQ(bounds(s.hsb.get()), (std::vector<double>{0, 85, 85, 15}));
    EXPECT_EQ(bounds(s.vsb.get()), (std::vector<double>{85, 0, 15, 85}));
    EXPECT_TRUE(s.hsb->get_visible() && s.hsb->get_includeInLayout());
    EXPECT_EQ(s.layout->invalidationCount, 1);
    // The viewport's 85 plus a bar's 15 fill the group exactly, in both directions.
    EXPECT_EQ(s.scroller->contentGroup->get_contentWidth(), 100);
    EXPECT_EQ(s.scroller->contentGroup->get_contentHeight(), 100);

    ScrollerSetup narrow;
    // A content width of 80 still fits in the 85 beside the vertical bar, so the horizontal bar
    // stays away and the vertical one keeps the full 100.
    narrow.viewport->setContentSize(80, 300);
    narrow.pass();
    EXPECT_FALSE(narrow.hsb->get_visible());
    EXPECT_EQ(bounds(narrow.viewport.get()), (std::vector<double>{0, 0, 85, 100}));
    EXPECT_EQ(bounds(narrow.vsb.get()), (std::vector<double>{85, 0, 15, 100}));
}

TEST(ScrollerLayoutTest, PoliciesAndContentDecideTheBars) {
    struct Case {
        const char* name;
        const char* policy;  // horizontal; vertical stays "auto"
        double contentWidth, contentHeight;
        bool hsb, vsb;
    };
    // The view is 100 x 100 in each case, so 100.5 is half a pixel over and 101 a whole one. A
    // horizontal bar leaves 85 of height, which still holds content 50 tall. A NaN width leaves
    // out the vertical bar as well, although 500 would overflow.
    const Case cases[] = {
        {"half a pixel over", "auto", 100.5, 50, false, false},
        {"one pixel over", "auto", 101, 50, true, false},
        {"on with room to spare", "on", 10, 10, true, false},
        {"off", "off", 500, 50, false, false},
        {"any other text", "sometimes", 500, 50, false, false},
        {"no content width", "auto", NAN, 500, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollerSetup s;
        s.scroller->set_horizontalScrollPolicy(c.policy);
        s.viewport->setContentSize(c.contentWidth, c.contentHeight);
        s.pass();
        EXPECT_EQ(s.hsb->get_visible(), c.hsb);
        // The two flags must change together: a bar that is merely invisible would still take part
        // in the layout.
        EXPECT_EQ(s.hsb->get_includeInLayout(), c.hsb);
        EXPECT_EQ(s.vsb->get_visible(), c.vsb);
    }
}

TEST(ScrollerLayoutTest, BarsThatDoNotFitAreDropped) {
    ScrollerSetup s;
    s.scroller->set_horizontalScrollPolicy("on");
    s.scroller->set_verticalScrollPolicy("on");
    // Two bars need 30 for the length of one and 15 for the thickness of the other, 45 in all,
    // which exceeds 40, while one alone needs only 30.
    s.pass(40, 40);  // each fits alone, not both: the horizontal bar goes
    EXPECT_FALSE(s.hsb->get_visible());
    EXPECT_TRUE(s.vsb->get_visible());
    s.pass(20, 20);  // neither fits
    EXPECT_FALSE(s.hsb->get_visible() || s.vsb->get_visible());
}

TEST(ScrollerLayoutTest, MinimalContentSizeSpansTheElementsFromTheOrigin) {
    // The element is 50 wide. At x -10 it spans -10 to 40, which counts in full as 50; at 10 it
    // ends at 60, and the empty strip from the origin counts as well.
    for (double x : {-10.0, 10.0}) {
        auto s = make<Scroller>();
        s->initialize();
        auto viewport = make<Group>();
        auto e = box(50, 20);
        e->set_x(x);
        viewport->addElement(e.get());
        s->set_viewport(viewport.get());
        auto* layout = dynamic_cast<ScrollerLayout*>(s->contentGroup->get_layout());
        layout->set_useMinimalContentSize(true);
        EXPECT_EQ(layout->getLayoutContentSize(viewport.get())->x, x < 0 ? 50 : 60);
        EXPECT_EQ(layout->getLayoutContentSize(viewport.get())->y, 20);
    }
}

TEST(ScrollerLayoutTest, AFlippingBarAsksForAtMostTwoSizePassesInARow) {
    ScrollerSetup s;
    bool asked[4];
    for (int i = 0; i < 4; ++i) {
        // Content 300 tall overflows the 100 of the view and 50 does not, so the bar is wanted in
        // one pass and not in the next.
        s.viewport->setContentSize(50, i % 2 ? 50 : 300);  // the vertical bar comes and goes
        asked[i] = s.pass();
    }
    EXPECT_TRUE(asked[0]);
    EXPECT_TRUE(asked[1]);
    EXPECT_FALSE(asked[2]);  // the third flip in a row
    EXPECT_TRUE(asked[3]);   // the count started over
    // A pass that changes nothing resets the count.
    s.pass();
    EXPECT_EQ(s.layout->invalidationCount, 0);
}

TEST(ScrollerLayoutTest, MeasuresTheViewportTheBarsAndTheInset) {
    ScrollerSetup none;
    // With no viewport only the inset counts, once for each side: 5 + 5 = 10.
    none.scroller->set_viewport(nullptr);
    none.scroller->set_minViewportInset(5);
    none.layout->measure();
    EXPECT_EQ(none.scroller->contentGroup->get_measuredWidth(), 10);
    EXPECT_EQ(none.scroller->contentGroup->get_measuredHeight(), 10);

    ScrollerSetup s;
    // A fraction shows the rounding: 120.2 is measured as 121.
    s.viewport->set_measuredWidth(120.2);
    s.viewport->set_measuredHeight(10);
    s.scroller->set_horizontalScrollPolicy("on");
    s.scroller->set_verticalScrollPolicy("on");
    // The horizontal bar adds 15 to the height and the vertical one 15 to the width. The
    // viewport's height of 10 is less than the vertical bar's minimum length of 30, so 30 is
    // counted.
    s.layout->measure();
    EXPECT_EQ(s.scroller->contentGroup->get_measuredWidth(), 15 + 121);
    EXPECT_EQ(s.scroller->contentGroup->get_measuredHeight(), 15 + 30);  // raised to the bar's minimum
    // With the bars left out their minimum length no longer counts either, so the height falls
    // back to 10.
    s.scroller->set_measuredSizeIncludesScrollBars(false);
    s.layout->measure();
    EXPECT_EQ(s.scroller->contentGroup->get_measuredWidth(), 121);
    EXPECT_EQ(s.scroller->contentGroup->get_measuredHeight(), 10);
}

TEST(ScrollerLayoutTest, OperationsWithoutAScrollerOrABarAreNullObjectFaults) {
    auto loose = make<ScrollerLayout>();
    EXPECT_THROW(loose->callMethod("hsbFits", {Dynamic(100), Dynamic(100)}), DynamicException);
    loose->measure();  // the passes only look
    loose->updateDisplayList(10, 10);
    auto g = make<Group>();
    // A target that is not inside a scroller gives no scroller, so operations that need one still
    // fail.
    g->set_layout(loose.get());
    EXPECT_EQ(loose->getScroller(), nullptr);
    EXPECT_THROW(loose->callMethod("get_hsbVisible", {}), DynamicException);

    // A scroller without bars tells visibility as false but faults on a bar's size, since there is
    // no bar to ask.
    ScrollerSetup barless(false);
    EXPECT_FALSE(barless.layout->get_vsbVisible());
    EXPECT_THROW(barless.layout->callMethod("vsbRequiredWidth", {}), DynamicException);
    // EXPECT_THROW cannot look at the exception, so it is caught by hand to check the text it
    // carries.
    try {
        barless.layout->vsbFits(100, 100);
        FAIL() << "no fault";
    } catch (const DynamicException& e) {
        EXPECT_EQ(e.value().toString(), "Null Object Reference");
    }
    // Without bars the passes place the viewport alone.
    barless.viewport->setContentSize(500, 500);
    barless.pass();
    EXPECT_EQ(bounds(barless.viewport.get()), (std::vector<double>{0, 0, 100, 100}));
}

TEST(ScrollerTest, KeepsItsViewportClippedFirstInItsContentGroup) {
    ScrollerSetup s;
    Group* content = s.scroller->contentGroup.get();
    // The skin behind, the content group in front.
    EXPECT_EQ(s.scroller->get_numChildren(), 2);
    EXPECT_EQ(Dynamic(s.scroller->getChildAt(0)).asObject(), s.scroller->get_skinObject().asObject());
    EXPECT_EQ(s.scroller->getChildAt(1), content);
    EXPECT_EQ(content->getElementAt(0), s.viewport.get());
    EXPECT_EQ(content->getElementAt(1), s.hsb.get());
    EXPECT_TRUE(s.viewport->get_clipAndEnableScrolling());
    EXPECT_EQ(s.scroller->get_horizontalScrollPolicy(), "auto");
    EXPECT_EQ(s.scroller->get_minViewportInset(), 0);
    EXPECT_TRUE(s.scroller->get_measuredSizeIncludesScrollBars());

    // Another viewport takes the first place; the old one leaves unclipped.
    EventCounter changed;
    s.scroller->addEventListener("viewportChanged", changed.listener);
    auto other = make<Group>();
    // The field is assigned by name first and then through the setter with the same viewport; both
    // together dispatch one event.
    s.scroller->setField("viewport", Dynamic(static_cast<Object*>(other.get())));
    s.scroller->set_viewport(other.get());
    EXPECT_EQ(changed.count, 1);
    EXPECT_FALSE(s.viewport->get_clipAndEnableScrolling());
    EXPECT_EQ(content->getElementAt(0), other.get());
    EXPECT_EQ(content->get_numElements(), 3);

    // The scroller measures as its content group prefers.
    content->set_measuredWidth(77);
    content->set_measuredHeight(33);
    s.scroller->measure();
    EXPECT_EQ(s.scroller->get_measuredWidth(), 77);
    EXPECT_EQ(s.scroller->get_measuredHeight(), 33);
}
