/*
 * Checks loose equality, remainder, value-returning and/or, and checked casts on Dynamic operands,
 * first through direct static calls and then by name through the class registry. Two registered
 * classes, one derived from the other, supply the object, class-value and upcast cases. The larger
 * checks are tables run by one loop, and the loop adds the operand text to a failure because the
 * source position alone would not tell which row failed.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SupportTestUtil.h"
#include "runtime/Function.h"
#include "compat/avatar/SignOperation.h"

using namespace supporttest;

namespace {
class Widget : public Object {
    RT_CLASS(Widget)
};
class Label : public Widget {
    RT_CLASS(Label)
};
}  // namespace
#include "runtime/ClassBuilder.h"
// The registered name is part of the test data: the equality table expects the class value to
// equal exactly this string.
RT_REGISTER_CLASS(Widget, "test.ui.Widget", Object) {}
RT_REGISTER_CLASS(Label, "test.ui.Label", Widget) {}

TEST(SignOperation, LooseEquality) {
    auto w = make<Widget>();
    Dynamic cls(Widget::staticClass());
    struct Case { Dynamic a, b; bool equal; };
    // A number and a string match on text, so 5 equals "5" but neither "5.0" nor " 5". A boolean
    // equals only the same boolean, never 1 or "true". Null equals the text "null" but not "" or
    // 0, and an object equals 0 but not 1.
    const Case cases[] = {
        {Dynamic(5), Dynamic("5"), true},
        {Dynamic(true), Dynamic(1), false},
        {Dynamic(), Dynamic("null"), true},
        {Dynamic(), Dynamic(""), false},
        {Dynamic(), Dynamic(), true},
        {Dynamic(), Dynamic(0), false},
        {Dynamic(5), Dynamic("5.0"), false},
        {Dynamic(0.5), Dynamic("0.5"), true},
        {Dynamic(5), Dynamic(" 5"), false},
        {Dynamic(3), Dynamic(3.0), true},
        {Dynamic(NAN), Dynamic(NAN), false},
        {Dynamic(true), Dynamic("true"), false},
        {Dynamic(false), Dynamic(0), false},
        {Dynamic(true), Dynamic(true), true},
        {Dynamic(w), Dynamic(0), true},
        {Dynamic(w), Dynamic(1), false},
        {cls, cls, true},
        {cls, Dynamic(w), false},
        {cls, Dynamic("test.ui.Widget"), true},
        {Dynamic(VectorInt::staticClass()), Dynamic(VectorObject::staticClass()), true},
        {Dynamic(w), Dynamic(make<Widget>()), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignOperation::equals(c.a, c.b), c.equal) << text(c.a) << " == " << text(c.b);
        // Each row runs again with its operands swapped, so a rule that looks only at the type of
        // the left side is caught.
        EXPECT_EQ(SignOperation::equals(c.b, c.a), c.equal) << "symmetric: " << text(c.a);
    }
}

TEST(SignOperation, RemainderAndValueOperators) {
    struct Case { Dynamic a, b; double r; };
    // The result takes the sign of the dividend: -7 by 3 gives -1, while 7 by -3 gives 1. Null
    // counts as 0, and an infinite divisor leaves 5 as it is.
    const Case cases[] = {
        {Dynamic(7), Dynamic(3), 1},     {Dynamic(-7), Dynamic(3), -1}, {Dynamic(7), Dynamic(-3), 1},
        {Dynamic(5.5), Dynamic(2), 1.5}, {Dynamic(), Dynamic(3), 0},    {Dynamic("7"), Dynamic(2), 1},
        {Dynamic(5), Dynamic(INFINITY), 5},
    };
    for (const Case& c : cases) EXPECT_EQ(SignOperation::Remainder(c.a, c.b), c.r) << text(c.a);
    // NaN never equals itself, so these results cannot sit in the table above, which compares with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(SignOperation::Remainder(Dynamic(7), Dynamic(0))));
    EXPECT_TRUE(std::isnan(SignOperation::Remainder(Dynamic(INFINITY), Dynamic(2))));
    EXPECT_TRUE(std::isnan(SignOperation::Remainder(Dynamic(NAN), Dynamic(2))));

    EXPECT_EQ(SignOperation::logicalAnd(Dynamic(0), Dynamic("x")), Dynamic(0));
    EXPECT_TRUE(SignOperation::logicalAnd(Dynamic(0), Dynamic("x")).isInt());  // unchanged, not converted
    EXPECT_EQ(SignOperation::logicalAnd(Dynamic("a"), Dynamic("b")).asString(), "b");
    EXPECT_EQ(SignOperation::logicalOr(Dynamic(""), Dynamic(5)).asInt(), 5);
    // The text "false" counts as false and lets the second operand through, while "0" on the next
    // line counts as true and is returned itself.
    EXPECT_EQ(SignOperation::logicalOr(Dynamic("false"), Dynamic(5)).asInt(), 5);
    EXPECT_EQ(SignOperation::logicalOr(Dynamic("0"), Dynamic(5)).asString(), "0");
}

TEST(SignOperation, As) {
    auto label = make<Label>();
    Dynamic widget(Widget::staticClass());
    EXPECT_TRUE(SignOperation::as(Dynamic(), widget).isNull());
    // Comparing pointers shows that the cast hands back the same object and not a copy.
    EXPECT_EQ(SignOperation::as(Dynamic(label), widget).asObject(), label.get());
    EXPECT_TRUE(SignOperation::as(Dynamic("x"), widget).isNull());
    Dynamic fn(closure([](const DynArgs&) { return Dynamic(); }));
    EXPECT_TRUE(SignOperation::as(fn, Dynamic(ClassInfo::functionType())).isFunction());
    // A whole float passes as int and keeps its value; 3.5 has a fraction and becomes null.
    EXPECT_EQ(SignOperation::as(Dynamic(3.0), Dynamic(ClassInfo::intType())).asFloat(), 3.0);
    EXPECT_TRUE(SignOperation::as(Dynamic(3.5), Dynamic(ClassInfo::intType())).isNull());
}

TEST(SignOperation, ReachableByName) {
    // Comparing vectors checks the order of registration as well as the names. The C++ methods are
    // called logicalOr and logicalAnd because "or" and "and" are reserved words in C++.
    EXPECT_EQ(staticNames("avatar.SignOperation"),
              (std::vector<String>{"or", "and", "equals", "Remainder", "as"}));
    ClassInfo* c = ClassRegistry::find("avatar.SignOperation");
    Dynamic orFn = c->getStatic("or");
    ASSERT_TRUE(orFn.isFunction());
    EXPECT_EQ(orFn.call({Dynamic(0), Dynamic("y")}).asString(), "y");
    EXPECT_TRUE(c->callStatic("equals", {Dynamic(5), Dynamic("5")}).asBool());
    EXPECT_EQ(c->callStatic("Remainder", {Dynamic(-7), Dynamic(3)}).asFloat(), -1.0);
}
