/*
 * Checks the display list and the geometry of display objects through their return values, without
 * painting anything. The tests cover the order of children, the errors for refused calls, how
 * sizes turn into scales, conversion between local and stage coordinates, and hit tests. Boxes of
 * known size come from one helper, and thrown errors are turned into strings so that a table of
 * cases can compare them. Several tests change the same objects step by step, so the order of
 * their statements matters.
 */
#include <gtest/gtest.h>
#include "kit/display/Error.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "runtime/Exception.h"

namespace {
// The rectangle is drawn at the local origin and moved only by x and y. Bounds in the box's own
// space therefore start at (0, 0), and bounds in its parent's space at (x, y).
Ref<Sprite> displayTreeBox(double x, double y, double w, double h) {
    auto s = make<Sprite>();
    s->get_graphics()->beginFill(0xFF0000);
    s->get_graphics()->drawRect(0, 0, w, h);
    s->set_x(x);
    s->set_y(y);
    return s;
}

// Runs f and describes how it ended: the error's name if the thrown value is an E, "other:" and
// its text for a different value, "none" if nothing was thrown. Only DynamicException is caught; a
// different C++ exception passes through to the test framework.
template <class E>
String thrownName(std::function<void()> f) {
    try {
        f();
    } catch (const DynamicException& e) {
        if (E* err = e.value().as<E>()) return err->name;
        return "other:" + e.value().toString();
    }
    return "none";
}
}  // namespace

TEST(DisplayTree, ChildListOperations) {
    auto p = make<Sprite>();
    auto a = make<Shape>(), b = make<Shape>(), c = make<Shape>();
    a->set_name("a");
    b->set_name("b");
    c->set_name("c");
    p->addChild(a.get());
    p->addChild(b.get());
    p->addChildAt(c.get(), 0);  // c a b
    EXPECT_EQ(p->getChildAt(0), c.get());
    // Inserting c at the front moved a and b up by one, so b went from 1 to 2.
    EXPECT_EQ(p->getChildIndex(b.get()), 2);
    EXPECT_EQ(p->getChildByName("a"), a.get());
    EXPECT_EQ(p->getChildByName("zz"), nullptr);
    p->swapChildren(c.get(), b.get());  // b a c
    EXPECT_EQ(p->getChildAt(0), b.get());
    // Unlike a swap, this takes b out and puts it back at 2, so a and c close up and keep their
    // order.
    p->setChildIndex(b.get(), 2);  // a c b
    EXPECT_EQ(p->getChildAt(2), b.get());
    p->swapChildrenAt(0, 1);  // c a b
    EXPECT_EQ(p->getChildAt(0), c.get());
    p->addChild(c.get());  // already a child: moves to the top, a b c
    EXPECT_EQ(p->getChildAt(2), c.get());
    EXPECT_EQ(p->get_numChildren(), 3);
    // The order is a, b, c here, so index 0 is a. Removal must also clear the child's parent,
    // which is checked through a itself.
    Ref<DisplayObject> removed = p->removeChildAt(0);
    EXPECT_EQ(removed.get(), a.get());
    EXPECT_EQ(a->get_parent(), nullptr);
    EXPECT_TRUE(p->contains(b.get()));
    // A container counts as containing itself.
    EXPECT_TRUE(p->contains(p.get()));
    EXPECT_FALSE(p->contains(a.get()));
}

TEST(DisplayTree, RefusedOperations) {
    auto p = make<Sprite>(), child = make<Sprite>();
    auto stranger = make<Shape>();
    p->addChild(child.get());
    // The call is kept as a function so that each refused operation runs in the loop, under its
    // own label, and not while the table is being built.
    struct Case {
        const char* name;
        std::function<String()> run;
        const char* expected;
    };
    // p has one child, so 1 is the first index past the end. Adding p to itself or to its own
    // child would close a loop in the tree. All cases share p, which lets the count at the end
    // show that no refused call changed the list.
    const Case cases[] = {
        {"index past the end", [&] { return thrownName<Error>([&] { p->getChildAt(1); }); }, "RangeError"},
        {"negative add index", [&] { return thrownName<Error>([&] { p->addChildAt(stranger.get(), -1); }); }, "RangeError"},
        {"remove a stranger", [&] { return thrownName<Error>([&] { p->removeChild(stranger.get()); }); }, "ArgumentError"},
        {"add itself", [&] { return thrownName<Error>([&] { p->addChild(p.get()); }); }, "ArgumentError"},
        {"add an ancestor", [&] { return thrownName<Error>([&] { child->addChild(p.get()); }); }, "ArgumentError"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
    try {
        p->addChild(nullptr);
        // Reached only if the null child was accepted without an exception.
        FAIL();
    } catch (const DynamicException& e) {
        EXPECT_EQ(e.value().toString(), "Null Object Reference");
    }
    EXPECT_EQ(p->get_numChildren(), 1);  // nothing lost
}

TEST(DisplayTree, SizeSettersScaleAndBoundsFollow) {
    auto s = displayTreeBox(10, 20, 40, 10);
    EXPECT_DOUBLE_EQ(s->get_width(), 40);
    // The setter stores a scale, not a size: 80 / 40 = 2 here, and 5 / 10 = 0.5 for the height
    // below.
    s->set_width(80);
    EXPECT_DOUBLE_EQ(s->get_scaleX(), 2);
    s->set_height(5);
    EXPECT_DOUBLE_EQ(s->get_scaleY(), 0.5);
    auto parent = make<Sprite>();
    parent->addChild(s.get());
    // In the parent's space, position and scale apply: 40 * 2 = 80 wide and 10 * 0.5 = 5 high, at
    // (10, 20). With null, the bounds are in the object's own space and stay 40 x 10.
    auto r = s->getBounds(parent.get());
    EXPECT_EQ(r->toString(), "(x=10, y=20, w=80, h=5)");
    auto own = s->getBounds(nullptr);
    EXPECT_EQ(own->toString(), "(x=0, y=0, w=40, h=10)");
    // An empty sprite ignores a width and keeps its scale.
    auto empty = make<Sprite>();
    empty->set_width(100);
    EXPECT_DOUBLE_EQ(empty->get_scaleX(), 1);
    EXPECT_DOUBLE_EQ(empty->get_width(), 0);
}

TEST(DisplayTree, CoordinatesThroughScaleAndScrollRect) {
    auto stage = make<Stage>(200, 200);
    auto outer = displayTreeBox(50, 40, 100, 100);
    outer->set_scaleX(2);
    auto inner = displayTreeBox(10, 10, 5, 5);
    outer->addChild(inner.get());
    stage->addChild(outer.get());
    // (1, 1) becomes (11, 11) in outer, whose scale applies before its position: 11 * 2 + 50 = 72
    // and 11 + 40 = 51.
    auto g = inner->localToGlobal(make<Point>(1, 1).get());
    EXPECT_EQ(g->toString(), "(x=72, y=51)");
    auto back = inner->globalToLocal(g.get());
    EXPECT_EQ(back->toString(), "(x=1, y=1)");
    // A scroll rectangle shows its top-left corner at the object's origin.
    outer->set_scrollRect(make<Rectangle>(10, 0, 50, 50).get());
    // The inner origin is (10, 10) in outer. The scroll rectangle takes 10 off x before the scale:
    // (10 - 10) * 2 + 50 = 50, and y is 10 + 40 = 50.
    g = inner->localToGlobal(make<Point>(0, 0).get());
    EXPECT_EQ(g->toString(), "(x=50, y=50)");
    EXPECT_DOUBLE_EQ(outer->get_width(), 100);  // the scroll rectangle's width, scaled
}

TEST(DisplayTree, HitTestPointWithAndWithoutShape) {
    auto stage = make<Stage>(200, 200);
    auto s = make<Sprite>();
    s->get_graphics()->beginFill(0);
    s->get_graphics()->drawCircle(50, 50, 50);
    stage->addChild(s.get());
    struct Case {
        double x, y;
        bool shape;
        bool expected;
    };
    // The circle's bounds run from 0 to 100 both ways. (3, 3) is inside them but about 66 from the
    // centre, beyond the radius of 50, so only the shape test turns it down. x = 101 is outside
    // the bounds already, and both kinds of test fail.
    const Case cases[] = {
        {50, 50, false, true}, {50, 50, true, true},   // centre
        {3, 3, false, true},   {3, 3, true, false},    // corner of the bounds, outside the circle
        {101, 50, false, false}, {101, 50, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s->hitTestPoint(c.x, c.y, c.shape), c.expected) << c.x << "," << c.y << " shape=" << c.shape;
}

TEST(DisplayTree, EvenOddFillAndAlphaMultiplication) {
    auto s = make<Sprite>();
    auto* g = s->get_graphics();
    g->beginFill(0);
    g->drawRect(0, 0, 20, 20);
    // Both rectangles belong to one fill. (10, 10) lies in two of them, an even number, and counts
    // as outside; (2, 2) lies in one and is filled.
    g->drawRect(5, 5, 10, 10);  // overlap leaves a hole
    g->endFill();
    EXPECT_TRUE(g->hitTest(2, 2));
    EXPECT_FALSE(g->hitTest(10, 10));
    auto child = make<Shape>();
    s->addChild(child.get());
    s->set_alpha(0.5);
    child->set_alpha(0.5);
    EXPECT_DOUBLE_EQ(child->concatenatedAlpha(), 0.25);
}
