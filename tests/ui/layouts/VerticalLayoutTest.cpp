// The vertical stack without virtual layout: measuring, alignment, percent heights with the
// rounding carry, justification, the setters' invalidations and the distribution itself.
#include <gtest/gtest.h>
#include <cmath>
#include "LayoutTestSupport.h"
#include "ui/layouts/ChildInfo.h"
#include "ui/layouts/VerticalLayout.h"

namespace {
std::vector<double> ys(const std::vector<Ref<UIComponent>>& elements) { return each(elements, &UIComponent::get_y); }
std::vector<double> heights(const std::vector<Ref<UIComponent>>& elements) {
    return each(elements, &UIComponent::get_height);
}
// The height is left unset, so the layout alone decides it from the percentage. NaN for maxHeight
// leaves the box without a cap.
Ref<UIComponent> verticalLayoutPercentBox(double percentHeight, double maxHeight = NAN) {
    auto c = make<UIComponent>();
    c->set_width(10);
    c->set_percentHeight(percentHeight);
    if (!std::isnan(maxHeight)) c->set_maxHeight(maxHeight);
    return c;
}
}  // namespace

// A fresh layout has no group and has found no range yet, hence -1 for both indices. An unset side
// padding reads NaN rather than 0, which marks it as falling back to the general padding.
TEST(VerticalLayoutTest, StartsWithTheDefaults) {
    auto l = make<VerticalLayout>();
    EXPECT_EQ(l->get_horizontalAlign(), "left");
    EXPECT_EQ(l->get_verticalAlign(), "top");
    EXPECT_EQ(l->get_gap(), 6);
    EXPECT_EQ(l->get_padding(), 0);
    EXPECT_TRUE(std::isnan(l->get_paddingLeft()) && std::isnan(l->get_paddingTop()));
    EXPECT_EQ(l->startIndex, -1);
    EXPECT_EQ(l->endIndex, -1);
    EXPECT_EQ(l->get_maxElementWidth(), 0);
    EXPECT_EQ(l->elementSizeTable.length(), 0);
    // By name as well: the side paddings come back NaN, the field under its own name.
    EXPECT_TRUE(std::isnan(l->getField("paddingBottom").toNumber()));
    EXPECT_EQ(l->getField("maxElementWidth").toNumber(), 0);
    EXPECT_EQ(l->getClass()->superClass(), LayoutBase::staticClass());
}

// The width is that of the widest element, 80. The height is the sum plus the gaps between
// elements: 20 + 30 + 50 + 2 * 6 = 112.
TEST(VerticalLayoutTest, MeasuresTheStackWithGapsAndPadding) {
    auto l = make<VerticalLayout>();
    auto g = groupWith(l.get(), {box(40, 20), box(80, 30), box(60, 50)});
    l->measure();
    EXPECT_EQ(g->get_measuredWidth(), 80);
    EXPECT_EQ(g->get_measuredHeight(), 112);
    l->set_padding(5);
    // A side padding replaces the general one for that side alone. Across: 80 + 5 + 5 = 90. Down:
    // 100 + 12 of gaps + 10 above + 5 below = 127.
    l->set_paddingTop(10);
    l->measure();
    EXPECT_EQ(g->get_measuredWidth(), 90);
    EXPECT_EQ(g->get_measuredHeight(), 127);
}

TEST(VerticalLayoutTest, AnEmptyStackMeasuresItsPaddingOnly) {
    // Gaps lie only between elements: no element in layout is paddingTop + paddingBottom,
    // so a parent does not place the next sibling a gap too high.
    auto l = make<VerticalLayout>();
    l->set_paddingTop(4);
    l->set_paddingBottom(3);
    auto hidden = box(50, 50);
    // An element out of layout has to count like no element at all: neither its 50 x 50 nor a gap
    // may show up in the totals.
    hidden->set_includeInLayout(false);
    for (bool withHidden : {false, true}) {
        auto g = withHidden ? groupWith(l.get(), {hidden}) : groupWith(l.get(), {});
        l->measure();
        EXPECT_EQ(g->get_measuredHeight(), 7);
        EXPECT_EQ(g->get_measuredWidth(), 0);
        // The content size reported by the placing pass has to agree with the measured one: 4 + 3
        // = 7.
        l->updateDisplayList(100, 100);
        EXPECT_EQ(g->get_contentHeight(), 7);
    }
}

TEST(VerticalLayoutTest, PlacesTheStackByVerticalAlign) {
    struct Case {
        const char* align;
        double height;
        std::vector<double> y;
    };
    // Two boxes of 30 and the gap of 6 take 66 of 100, so 34 are free: middle starts at 17, bottom
    // at 34, and the second box lies 36 further down. Two boxes of 60 need 126. With no free
    // height the start stays at 0, and the stack overflows at the bottom instead of beginning
    // above the top edge.
    const Case cases[] = {
        {"middle", 30, {17, 53}}, {"bottom", 30, {34, 70}}, {"top", 30, {0, 36}},
        {"middle", 60, {0, 66}},  {"bottom", 60, {0, 66}},  {"center", 30, {0, 36}},  // not a vertical value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.align << " " << c.height);
        auto l = make<VerticalLayout>();
        l->set_verticalAlign(c.align);
        std::vector<Ref<UIComponent>> e = {box(10, c.height), box(10, c.height)};
        auto g = groupWith(l.get(), {e[0], e[1]});
        l->updateDisplayList(100, 100);
        EXPECT_EQ(ys(e), c.y);
    }
}

TEST(VerticalLayoutTest, SharesTheFreeHeightByPercent) {
    struct Case {
        const char* name;
        std::vector<Ref<UIComponent>> elements;
        const char* align;
        std::vector<double> heights, y;
    };
    // Percentages are taken of the whole 100, then fitted into what the fixed boxes leave. Two
    // halves ask for 100 where 80 are left, so they get 40 each. With one capped at 30, the other
    // takes the remaining 50. Two of 30 percent use 60, and the align places the spare 40: 20
    // above for middle, 40 for bottom. For the thirds, 33.3 becomes 33 and carries 0.3, 33.6
    // becomes 34 and carries -0.4, and 32.9 becomes 33, so the boxes fill the 100 without a seam.
    const Case cases[] = {
        {"fixed and two halves", {box(10, 20), verticalLayoutPercentBox(50), verticalLayoutPercentBox(50)}, "top", {20, 40, 40}, {0, 20, 60}},
        {"a capped half", {box(10, 20), verticalLayoutPercentBox(50), verticalLayoutPercentBox(50, 30)}, "top", {20, 50, 30}, {0, 20, 70}},
        {"30 and 30 leave 40", {verticalLayoutPercentBox(30), verticalLayoutPercentBox(30)}, "middle", {30, 30}, {20, 50}},
        {"30 and 30 at the bottom", {verticalLayoutPercentBox(30), verticalLayoutPercentBox(30)}, "bottom", {30, 30}, {40, 70}},
        {"thirds carry their rounding", {verticalLayoutPercentBox(33.3), verticalLayoutPercentBox(33.3), verticalLayoutPercentBox(33.3)}, "top", {33, 34, 33},
         {0, 33, 67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = make<VerticalLayout>();
        // With the default gap of 6 the shares would be taken from less than 100.
        l->set_gap(0);
        l->set_verticalAlign(c.align);
        auto g = make<Group>();
        g->set_layout(l.get());
        for (auto& e : c.elements) g->addElement(e.get());
        l->updateDisplayList(100, 100);
        EXPECT_EQ(heights(c.elements), c.heights);
        EXPECT_EQ(ys(c.elements), c.y);
    }
}

TEST(VerticalLayoutTest, JustifyStretchesOrSharesTheHeight) {
    struct Case {
        std::vector<double> preferred, heights;
    };
    // Justify works differently in the two directions. Spare height is given out in proportion to
    // the preferred heights: 10 and 30 grow to 25 and 75. When 140 must fit into 100, the average
    // is 33.3; the box of 10 lies below it and keeps its height, and the other two split the
    // remaining 90 evenly, whatever they preferred.
    const Case cases[] = {{{10, 30}, {25, 75}}, {{80, 10, 50}, {45, 10, 45}}};
    for (const Case& c : cases) {
        auto l = make<VerticalLayout>();
        l->set_gap(0);
        l->set_verticalAlign("justify");
        auto g = make<Group>();
        g->set_layout(l.get());
        std::vector<Ref<UIComponent>> elements;
        for (double h : c.preferred) {
            elements.push_back(box(10, h));
            g->addElement(elements.back().get());
        }
        l->updateDisplayList(100, 100);
        EXPECT_EQ(heights(elements), c.heights);
    }
}

TEST(VerticalLayoutTest, AlignsEachElementHorizontally) {
    struct Case {
        const char* align;
        double width;  // preferred
        // NaN stands for no percentage; the element then keeps its preferred width unless the
        // align stretches it.
        double percentWidth;
        double x, placedWidth;
    };
    // The paddings leave 100 of the 110, starting at x 5. An element wider than that is not
    // centered to a negative offset but starts at 5 and overflows to the right. Justify wins over
    // a percentage, and 150 percent is held to the 100 available. A contentJustify element
    // narrower than the inner width is widened to that width.
    const Case cases[] = {
        {"center", 40, NAN, 5 + 30, 40},  {"right", 40, NAN, 5 + 60, 40},   {"left", 40, NAN, 5, 40},
        {"center", 140, NAN, 5, 140},     {"justify", 40, 50, 5, 100},       {"left", 40, 150, 5, 100},
        {"contentJustify", 40, NAN, 5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        auto l = make<VerticalLayout>();
        l->set_horizontalAlign(c.align);
        l->set_paddingLeft(5);
        l->set_paddingRight(5);
        auto e = box(c.width, 10);
        e->set_percentWidth(c.percentWidth);
        auto g = groupWith(l.get(), {e});
        l->updateDisplayList(110, 100);
        EXPECT_EQ(e->get_x(), c.x);
        EXPECT_EQ(e->get_width(), c.placedWidth);
    }
    // Half of 101 rounds up.
    auto l = make<VerticalLayout>();
    auto e = make<UIComponent>();
    e->set_percentWidth(50);
    auto g = groupWith(l.get(), {e});
    l->updateDisplayList(101, 100);
    EXPECT_EQ(e->get_width(), 51);
}

TEST(VerticalLayoutTest, ContentJustifyWidensEveryElementToTheWidest) {
    auto l = make<VerticalLayout>();
    l->set_horizontalAlign("contentJustify");
    l->set_padding(2);
    auto wide = box(300, 10), narrow = box(20, 10);
    auto g = groupWith(l.get(), {wide, narrow}, 200, 100);
    // The padding leaves 196 of the 200, less than the widest element, so both get 300 and
    // overflow. The content is 300 + 2 + 2 = 304.
    l->updateDisplayList(200, 100);
    EXPECT_EQ(wide->get_width(), 300);
    EXPECT_EQ(narrow->get_width(), 300);
    EXPECT_EQ(g->get_contentWidth(), 304);
    // The widest element seen is kept after it leaves.
    g->removeElement(wide.get());
    l->updateDisplayList(200, 100);
    EXPECT_EQ(narrow->get_width(), 300);
    EXPECT_EQ(l->get_maxElementWidth(), 300);
}

TEST(VerticalLayoutTest, SettersInvalidateAsTheyShould) {
    auto l = make<VerticalLayout>();
    auto g = groupWith(l.get(), {box(10, 10)});
    l->set_horizontalAlign("center");
    l->set_verticalAlign("bottom");
    // An align moves elements but does not change the room the stack asks for, so it invalidates
    // the placing and not the size.
    EXPECT_EQ(g->sizeInvalidations, 0);
    EXPECT_EQ(g->displayListInvalidations, 2);
    l->set_verticalAlign("bottom");
    EXPECT_EQ(g->displayListInvalidations, 2);

    g->resetCounts();
    l->set_gap(6);  // the value it has
    // NaN is unequal even to itself, so writing it over NaN still passes for a change. The gap
    // above equals its old value and adds nothing to the count.
    l->set_paddingTop(NAN);
    EXPECT_EQ(g->sizeInvalidations, 1);  // NaN always counts as a change
    // Without a listener no "gapChanged"; with one, each NaN is a change.
    l->set_gap(NAN);
    EventCounter gapChanged;
    // The listener is attached after the first NaN gap, so it hears the two calls that follow and
    // not the one before.
    l->addEventListener("gapChanged", gapChanged.listener);
    l->set_gap(NAN);
    l->set_gap(NAN);
    EXPECT_EQ(gapChanged.count, 2);
    // One padding write and three NaN gap writes make four; invalidating does not depend on a
    // listener.
    EXPECT_EQ(g->sizeInvalidations, 4);
    EXPECT_EQ(g->displayListInvalidations, 4);
    // A NaN gap counts as 0.
    l->set_verticalAlign("top");
    auto second = box(10, 10);
    g->addElement(second.get());
    l->updateDisplayList(100, 100);
    EXPECT_EQ(second->get_y(), 10);
    // By name the setter runs.
    g->resetCounts();
    // Storing the value without the setter would leave the group with a stale size, so the
    // invalidation is checked along with the value.
    l->setField("paddingLeft", Dynamic(3));
    EXPECT_EQ(g->sizeInvalidations, 1);
    EXPECT_EQ(l->get_paddingLeft(), 3);
}

TEST(VerticalLayoutTest, ReportsTheContentSizeInWholePixels) {
    auto l = make<VerticalLayout>();
    l->set_padding(1.5);
    auto a = box(20.4, 10.2), b = box(30, 10);
    auto g = groupWith(l.get(), {a, b});
    l->updateDisplayList(100, 100);
    // y 1.5 + ceil(10.2) + 6 = 18.5 is handed over rounded.
    EXPECT_EQ(b->get_y(), 19);
    EXPECT_EQ(g->get_contentWidth(), std::ceil(1.5 + 30 + 1.5));
    // The sum uses the exact 18.5 and not the rounded y: 18.5 + 10 + 1.5 = 30, whereas starting
    // from 19 would give 30.5 and report 31.
    EXPECT_EQ(g->get_contentHeight(), std::ceil(18.5 + 10 + 1.5));
}

TEST(VerticalLayoutTest, FlexRestartsAfterEveryClampAndPermutesTheList) {
    auto record = [](double percent, double min, double max) {
        auto c = make<ChildInfo>();
        c->percent = percent;
        c->min = min;
        c->max = max;
        return c;
    };
    auto a = record(50, NAN, NAN), b = record(25, 40, NAN), c = record(25, NAN, 10);
    // The list shares its records with a, b and c, so the sizes can be read by name whatever order
    // the list ends in.
    std::vector<Ref<ChildInfo>> list = {a, b, c};
    // At first each percent is worth 1, so b would get 25 and is clamped to its min of 40. That
    // leaves 60 for 75 percent, or 0.8 each: c would get 20 and is clamped to 10. That leaves 50
    // for the 50 percent of a. Without the restarts, a would keep a share worked out before the
    // clamps.
    VerticalLayout::flexChildrenProportionally(100, 100, 100, list);
    EXPECT_EQ(b->size, 40);
    EXPECT_EQ(c->size, 10);
    EXPECT_EQ(a->size, 50);
    // Clamped records end the list, in reverse order of clamping.
    EXPECT_EQ(list[0].get(), a.get());
    EXPECT_EQ(list[1].get(), c.get());
    EXPECT_EQ(list[2].get(), b.get());

    // By name the list given is the list permuted.
    auto byName = Array::of({Dynamic(record(50, 60, NAN).get()), Dynamic(record(50, NAN, NAN).get())});
    // Taken before the call, which moves this record from index 0 to 1. Its share of 50 is below
    // its min, so it is fixed at 60 and goes behind the other record, which gets the remaining 40.
    Dynamic first = byName->items[0];
    VerticalLayout::staticClass()->callStatic("flexChildrenProportionally",
                                              {Dynamic(100), Dynamic(100), Dynamic(100), Dynamic(byName)});
    EXPECT_EQ(byName->items[1].asObject(), first.asObject());
    EXPECT_EQ(byName->items[1].as<ChildInfo>()->size, 60);
    EXPECT_EQ(byName->items[0].as<ChildInfo>()->size, 40);
}
