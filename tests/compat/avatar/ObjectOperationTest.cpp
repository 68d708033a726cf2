/*
 * Pins down how the helpers read, write, step and delete fields by a key known only at run time,
 * and how the Compat functions convert values. The same call behaves differently by container: a
 * plain array is lenient with bad indexes, an integer vector throws, and maps and objects go by
 * name. Two small classes are registered below so that there are declared fields, methods and open
 * fields to look up. Many expectations are edge cases that look odd but are fixed on purpose, so a
 * change in a helper should be checked against them first.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SupportTestUtil.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Compat.h"
#include "compat/avatar/DicOperation.h"
#include "compat/avatar/ObjectOperation.h"

using namespace supporttest;
using O = ObjectOperation;

namespace {
class Holder : public Object {
    RT_CLASS(Holder)
public:
    Dynamic value;
    // Has a fraction so that the increment test can show where it is cut off.
    double amount = 2.7;
    // Not registered below, so lookups by name have no entry for it.
    int get_size() { return 1; }
    void run() {}
};
class OpenHolder : public Object {
    RT_CLASS(OpenHolder)
public:
    Dynamic value;
};
}  // namespace
// The registration order is visible: keysOfObject lists value before amount, and leaves out the
// method run.
RT_REGISTER_CLASS(Holder, "test.data.Holder", Object) {
    b.field("value", &Holder::value);
    b.field("amount", &Holder::amount);
    b.method("run", &Holder::run);
}
RT_REGISTER_CLASS(OpenHolder, "test.data.OpenHolder", Object) {
    // Lets instances carry open fields beside the declared one.
    b.dynamicClass();
    b.field("value", &OpenHolder::value);
}

// For an array of three, key 3 is just past the end and gives a new empty array, while -1 gives
// null. The empty text counts as index 0, but "02", "1.5" and 1.9 are not taken as indexes and are
// not rounded to one.
TEST(ObjectOperation, BracketReads) {
    auto a = arr({Dynamic("x"), Dynamic("y"), Dynamic("z")});
    struct Case { Dynamic key; const char* result; };
    const Case cases[] = {
        {Dynamic("2"), "z"}, {Dynamic(3), "[]"}, {Dynamic("02"), "<null>"}, {Dynamic("1.5"), "<null>"},
        {Dynamic(-1), "<null>"}, {Dynamic(""), "x"}, {Dynamic(1.9), "<null>"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(O::getFieldByBracketInDynamic(Dynamic(a), c.key)), c.result) << text(c.key);
    EXPECT_NE(O::getFieldByBracketInDynamic(Dynamic(a), Dynamic(3)).as<Array>(), nullptr);  // a new empty array
    auto v = make<VectorInt>();
    v->items = {4, 5};
    EXPECT_EQ(O::getFieldByBracketInDynamic(Dynamic(v), Dynamic(1)).asInt(), 5);
    // A vector does not share the array's leniency: index 2 with two items throws.
    EXPECT_EQ(thrownText([&] { O::getFieldByBracketInDynamic(Dynamic(v), Dynamic(2)); }), "index is out of range");
    auto h = make<Holder>();
    EXPECT_EQ(O::getFieldByBracketInDynamic(Dynamic(h), Dynamic("amount")).asFloat(), 2.7);
    EXPECT_TRUE(O::getFieldByBracketInDynamic(Dynamic(), Dynamic("x")).isNull());
    auto m = make<StringMap>();
    m->map.set("k", Dynamic(1));
    EXPECT_EQ(O::getFieldByBracketInDynamic(Dynamic(m), Dynamic("k")).asInt(), 1);
}

TEST(ObjectOperation, BracketWrites) {
    auto a = arr({Dynamic(1), Dynamic(2)});
    // Writing at index 5 of a two-item array fills indexes 2 to 4 with null, so the length becomes
    // 6.
    O::setFieldByBracketInDynamic(Dynamic(a), Dynamic(5), Dynamic(9));
    EXPECT_EQ(Dynamic(a).toString(), "[1,2,null,null,null,9]");
    O::setFieldByBracketInDynamic(Dynamic(a), Dynamic(-1), Dynamic(7));  // ignored
    EXPECT_EQ(a->length(), 6);
    // The key "length" resizes the array and answers the value written; 1 cuts it down to its
    // first item.
    EXPECT_EQ(O::setFieldByBracketInDynamic(Dynamic(a), Dynamic("length"), Dynamic(1)).asInt(), 1);
    EXPECT_EQ(Dynamic(a).toString(), "[1]");
    auto v = make<VectorInt>();
    v->items = {4, 5};
    // Index 2 equals the vector's length and appends. The length is then 3, so index 4 would leave
    // a gap and throws.
    O::setFieldByBracketInDynamic(Dynamic(v), Dynamic(2), Dynamic(6));
    EXPECT_EQ(v->toString(), "4,5,6");
    EXPECT_EQ(thrownText([&] { O::setFieldByBracketInDynamic(Dynamic(v), Dynamic(4), Dynamic(1)); }),
              "index is out of range");
}

TEST(ObjectOperation, IncrementsAndDecrements) {
    auto h = make<Holder>();
    // The right-hand forms answer the old value and the left-hand ones the new value, both as
    // integers. Here 2.7 is cut to 2 before the step, so 2 is answered and 3 is stored, not 3.7.
    EXPECT_EQ(O::rightSelfIncreaseInDynamic(Dynamic(h), Dynamic("amount")), 2);
    EXPECT_EQ(h->amount, 3);
    auto a = arr({Dynamic(5)});
    EXPECT_EQ(O::leftSelfDecreaseInDynamic(Dynamic(a), Dynamic(0)), 4);
    // The array held the integer 5, yet the result is stored as a float.
    EXPECT_TRUE(a->get(0).isFloat());
    EXPECT_EQ(a->get(0).asFloat(), 4.0);
    EXPECT_EQ(O::leftSelfIncreaseInDynamic(Dynamic(a), Dynamic(3)), 0);  // out of range: nothing
    auto withNull = arr({Dynamic()});
    // An item that exists but holds null throws, unlike an index out of range, which answers 0.
    EXPECT_EQ(thrownText([&] { O::rightSelfIncreaseInDynamic(Dynamic(withNull), Dynamic(0)); }), "Null Object Reference");
    auto m = make<StringMap>();
    m->map.set("k", Dynamic("5"));
    // A text is not stepped as a number: the answer is 5, but the stored value is "5" with "1"
    // appended.
    EXPECT_EQ(O::rightSelfIncreaseInDynamic(Dynamic(m), Dynamic("k")), 5);
    EXPECT_EQ(m->map.get("k").asString(), "51");
    EXPECT_EQ(O::leftSelfIncreaseInDynamic(Dynamic(m), Dynamic("none")), 0);
    auto v = make<VectorInt>();
    v->items = {7};
    // The old 7 is answered and 6 is stored.
    EXPECT_EQ(O::rightSelfDecreaseInDynamic(Dynamic(v), Dynamic(0)), 7);
    EXPECT_EQ(v->items[0], 6);
    EXPECT_EQ(thrownText([&] { O::leftSelfIncreaseInDynamic(Dynamic(v), Dynamic(1)); }), "index is out of range");
}

TEST(ObjectOperation, HasFieldKeysValuesAndDelete) {
    auto h = make<Holder>();
    EXPECT_TRUE(O::hasField(Dynamic(h), Dynamic("value")));  // declared, holding null
    EXPECT_TRUE(O::hasField(Dynamic(h), Dynamic("run")));    // a method
    EXPECT_FALSE(O::hasField(Dynamic(h), Dynamic("nope")));
    // Open fields are per instance, not cached with the class.
    auto first = make<OpenHolder>(), second = make<OpenHolder>();
    first->ensureOpenFields().set("extra", Dynamic(1));
    EXPECT_TRUE(O::hasField(Dynamic(first), Dynamic("extra")));
    EXPECT_FALSE(O::hasField(Dynamic(second), Dynamic("extra")));
    second->ensureOpenFields().set("other", Dynamic(2));
    EXPECT_TRUE(O::hasField(Dynamic(second), Dynamic("other")));
    // The cache is keyed by the registered class name and shared by all instances, so a field
    // added to one instance must not end up in it.
    EXPECT_TRUE(O::__objectsClassFieldsCache->map.has("test.data.OpenHolder"));
    EXPECT_TRUE(O::deleteField(Dynamic(second), Dynamic("other")));
    EXPECT_FALSE(O::hasField(Dynamic(second), Dynamic("other")));

    // Lines add up from here to the end of the test: one after keysOfObject on an array, two after
    // the delete past the end.
    TraceCapture traces;
    EXPECT_EQ(O::keysOfObject(Dynamic(arr({Dynamic(1)})))->length(), 0);
    EXPECT_EQ(traces.lines().size(), 1u);
    auto m = make<StringMap>();
    m->map.set("b", Dynamic(1));
    m->map.set("a", Dynamic(2));
    // Keys come in the order they were inserted, not sorted.
    EXPECT_EQ(O::keysOfObject(Dynamic(m))->join(","), "b,a");
    EXPECT_EQ(O::valuesOfObject(Dynamic(m))->join(","), "1,2");
    EXPECT_EQ(O::keysOfObject(Dynamic(h))->join(","), "value,amount");
    auto a = arr({Dynamic(1), Dynamic(2)});
    // For an array the values are the array itself and not a copy, so changing the result changes
    // the source.
    EXPECT_EQ(O::valuesOfObject(Dynamic(a)).get(), a.get());
    O::deleteField(Dynamic(a), Dynamic(5));
    EXPECT_EQ(traces.lines().size(), 2u);
    EXPECT_NE(traces.lines()[1].find("长度超出,不做处理!"), String::npos);
    // Deleting an array item leaves a null in its place; the length stays 2 and nothing moves up.
    O::deleteField(Dynamic(a), Dynamic(0));
    EXPECT_EQ(Dynamic(a).toString(), "[null,2]");
    EXPECT_TRUE(O::deleteField(Dynamic(m), Dynamic("a")));
    // A map with text keys is not accepted as a dictionary, while one with integer keys is.
    EXPECT_TRUE(DicOperation::castToDictionary(Dynamic(m)).isNull());
    EXPECT_FALSE(DicOperation::castToDictionary(Dynamic(make<IntMap>())).isNull());
}

TEST(Compat, Functions) {
    // Null is reported as "object", as in JavaScript.
    EXPECT_EQ(Compat::typeofValue(Dynamic()), "object");
    EXPECT_EQ(Compat::typeofValue(Dynamic(closure([](const DynArgs&) { return Dynamic(); }))), "function");
    EXPECT_EQ(Compat::typeofValue(Dynamic(2.5)), "number");
    EXPECT_EQ(Compat::parseFloat(Dynamic("1e3")), 1000);
    EXPECT_TRUE(std::isnan(Compat::parseFloat(Dynamic("abc"))));
    // The two parsers treat a boolean differently: parseFloat throws, parseInt gives 1.
    EXPECT_EQ(thrownText([] { Compat::parseFloat(Dynamic(true)); }), "Invalid Cast");
    EXPECT_EQ(Compat::parseInt(Dynamic(true)), 1);
    EXPECT_EQ(Compat::parseInt(Dynamic("0x10")), 16);
    // Builds a new array on each call, because the functions under test change the array they are
    // given.
    auto three = [] { return arr({Dynamic(1), Dynamic(2), Dynamic(3)}); };
    auto a = three();
    Compat::setArrayLength(a, 1);
    EXPECT_EQ(Dynamic(a).toString(), "[1]");
    a = three();
    Compat::setArrayLength(a, 5);
    EXPECT_EQ(Dynamic(a).toString(), "[1,2,3,null,null]");
    auto s = three();
    // A negative start counts from the end: -2 in a list of three is index 1. One item, the 2, is
    // removed and returned, and 9 takes its place, giving 1,9,3.
    EXPECT_EQ(Compat::arraySplice(s, -2, 1, arr({Dynamic(9)}))->join(","), "2");
    EXPECT_EQ(s->join(","), "1,9,3");
    struct Fixed { double x; int d; const char* r; };
    // Covers a half rounded up (2.5 to 3), a carry into the whole part (1.999 to 2.00), padding
    // with zeros, and 5e9, which does not fit into a 32-bit integer.
    for (Fixed f : {Fixed{3.14159, 2, "3.14"}, Fixed{2.5, 0, "3"}, Fixed{7, 2, "7.00"}, Fixed{1.5, 3, "1.500"},
                    Fixed{1.999, 2, "2.00"}, Fixed{1.1000001, 2, "1.10"}, Fixed{5e9, 1, "5000000000.0"}})
        EXPECT_EQ(Compat::toFixed(f.x, f.d), f.r) << f.x;
    EXPECT_EQ(thrownText([] { Compat::toFixed(1, 21); }),
              "toFixed have a range of 0 to 20. Specified value is not within expected range.");
    ClassInfo* arrayClass = Array::staticClass();
    EXPECT_EQ(thrownText([&] { Compat::ajc_cast(Dynamic("s"), arrayClass); }),
              "Error: Type conversion failure! The String is not the type of Array");
    // An explicit null as the third argument acts as if it were left out and throws; only false
    // turns the failure into a null result.
    EXPECT_EQ(thrownText([&] { Compat::ajc_cast(Dynamic(), arrayClass, Dynamic()); }),
              "Error: Type conversion failure! The null is not the type of Array");
    EXPECT_TRUE(Compat::ajc_cast(Dynamic("s"), arrayClass, Dynamic(false)).isNull());
    ClassInfo* c = ClassRegistry::find("avatar.Compat");
    // Written as a subtraction because 2147483648 does not fit into an int, so its negation could
    // not be written directly as one.
    EXPECT_EQ(c->getStatic("INT_MIN").asInt(), -2147483647 - 1);
    EXPECT_EQ(c->getStatic("FLOAT_MAX").asFloat(), 3.40282e+38);
    // By name the function is reached as "typeof", while the C++ method is called typeofValue.
    EXPECT_EQ(c->callStatic("typeof", {Dynamic("x")}).asString(), "string");
}
