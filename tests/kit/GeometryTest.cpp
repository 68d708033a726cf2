/*
 * Checks rectangles, matrices and colour transforms against results worked out by hand. Many
 * results are compared through toString, which covers all fields at once, while values that pass
 * through an inverse or a rotation get a small tolerance. Some operations change their object in
 * place and others return a new one, so the tests clone a matrix where the old value is needed
 * again. The last test creates objects by class path.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

TEST(Geometry, RectangleIntersectsNeedsPositiveOverlap) {
    struct Case {
        double x, y, w, h;
        bool expected;
    };
    // Sharing an edge is not enough, and neither is a side of length zero. The case at -5 with
    // size 5.5 reaches 0.5 into the other rectangle, which already counts.
    const Case cases[] = {
        {5, 5, 10, 10, true},    // overlap
        {10, 0, 5, 5, false},    // touching the right edge
        {0, 10, 5, 5, false},    // touching the bottom edge
        {2, 2, 2, 2, true},      // inside
        {-5, -5, 5.5, 5.5, true},
        {20, 20, 1, 1, false},
        {2, 2, 0, 5, false},     // empty
    };
    auto r = make<Rectangle>(0, 0, 10, 10);
    for (const Case& c : cases) {
        auto o = make<Rectangle>(c.x, c.y, c.w, c.h);
        EXPECT_EQ(r->intersects(o.get()), c.expected) << o->toString();
        // Asked the other way round as well, since the answer must not depend on which rectangle
        // is asked.
        EXPECT_EQ(o->intersects(r.get()), c.expected) << o->toString();
    }
}

TEST(Geometry, RectangleResultsAndEquality) {
    auto a = make<Rectangle>(0, 0, 10, 10), b = make<Rectangle>(5, 5, 10, 10);
    EXPECT_EQ(a->intersection(b.get())->toString(), "(x=5, y=5, w=5, h=5)");
    EXPECT_EQ(a->union_(b.get())->toString(), "(x=0, y=0, w=15, h=15)");
    EXPECT_TRUE(a->equals(make<Rectangle>(0, 0, 10, 10).get()));
    EXPECT_FALSE(a->equals(b.get()));
    EXPECT_FALSE(a->equals(nullptr));
    EXPECT_TRUE(a->contains(0, 0));
    // The left and top edges belong to the rectangle, the right and bottom ones do not: 0 is
    // inside, 10 is outside.
    EXPECT_FALSE(a->contains(10, 5));
    a->set_right(20);
    EXPECT_DOUBLE_EQ(a->width, 20);
    // Grows on both sides: x goes from 0 to -1 and the width from 20 to 22, y from 0 to -2 and the
    // height from 10 to 14.
    a->inflate(1, 2);
    EXPECT_EQ(a->toString(), "(x=-1, y=-2, w=22, h=14)");
}

TEST(Geometry, MatrixOperations) {
    auto m = make<Matrix>();
    m->scale(2, 3);
    m->translate(10, 20);
    // Later steps apply after earlier ones: 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23. Translating first
    // would give (1 + 10) * 2 = 22 for x.
    auto p = m->transformPoint(make<Point>(1, 1).get());
    EXPECT_EQ(p->toString(), "(x=12, y=23)");
    // invert works in place, so it runs on a copy; m is needed again for the concat below.
    auto inv = m->clone();
    inv->invert();
    auto q = inv->transformPoint(p.get());
    EXPECT_NEAR(q->x, 1, 1e-12);
    EXPECT_NEAR(q->y, 1, 1e-12);
    auto c = m->clone();
    c->concat(inv.get());
    EXPECT_NEAR(c->a, 1, 1e-12);
    EXPECT_NEAR(c->tx, 0, 1e-12);
    m->identity();
    EXPECT_EQ(m->toString(), "(a=1, b=0, c=0, d=1, tx=0, ty=0)");
    m->rotate(M_PI / 2);
    auto r = m->transformPoint(make<Point>(1, 0).get());
    EXPECT_NEAR(r->x, 0, 1e-12);
    EXPECT_NEAR(r->y, 1, 1e-12);
    // A matrix without an inverse does not blow up.
    auto zero = make<Matrix>(0, 0, 0, 0, 5, 5);
    zero->invert();
    // The four factors stay 0 and the translation is only negated, so no division by the zero
    // determinant gets into the result.
    EXPECT_EQ(zero->toString(), "(a=0, b=0, c=0, d=0, tx=-5, ty=-5)");
}

TEST(Geometry, ColorTransformColourAndConcat) {
    auto ct = make<ColorTransform>();
    ct->set_color(0x336699);
    EXPECT_EQ(ct->get_color(), 0x336699);
    // Setting a colour replaces the source colour: with a multiplier of 0, the source's red no
    // longer counts.
    EXPECT_DOUBLE_EQ(ct->redMultiplier, 0);
    auto half = make<ColorTransform>(0.5, 0.5, 0.5, 0.5);
    auto base = make<ColorTransform>(1, 1, 1, 1, 10);
    base->concat(half.get());
    EXPECT_DOUBLE_EQ(base->redMultiplier, 0.5);
    // The argument acts first: red is halved, then base adds its 10. In the other order the offset
    // would be halved to 5.
    EXPECT_DOUBLE_EQ(base->redOffset, 10);
}

TEST(Geometry, CreatedByClassPathWithPositionalDefaults) {
    auto r = ClassRegistry::find("kit.geom.Rectangle")->create({Dynamic(1), Dynamic(2)});
    EXPECT_EQ(r->toString(), "(x=1, y=2, w=0, h=0)");
    auto m = ClassRegistry::find("kit.geom.Matrix")->create({});
    EXPECT_EQ(m->toString(), "(a=1, b=0, c=0, d=1, tx=0, ty=0)");
    // right is computed, not stored: x + width = 1 + 0. Reading it by name must go through the
    // getter.
    EXPECT_EQ(Dynamic(r).get("right").toNumber(), 1);
}
