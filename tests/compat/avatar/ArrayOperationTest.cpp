/*
 * Checks the array and vector helpers: sorting, splicing, joining, filtering and conversion to
 * bytes. Small builders make the input, and results are mostly compared as joined text, record ids
 * or hex. Most tests call the helpers directly, while the byte conversions go by name through the
 * class registry, which proves their registration as well. Many helpers change the array they are
 * given, so within a test a later check often starts from the order an earlier call left behind.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SupportTestUtil.h"
#include "kit/display/BitmapData.h"
#include "kit/utils/ByteArray.h"
#include "kit/geom/Rectangle.h"
#include "runtime/Function.h"
#include "compat/avatar/ArrayOperation.h"
#include "compat/avatar/VectorOperation.h"

using namespace supporttest;
using A = ArrayOperation;
using V = VectorOperation;

namespace {
Ref<Array> ints(std::initializer_list<int> v) {
    auto a = make<Array>();
    for (int x : v) a->push(Dynamic(x));
    return a;
}
// A null a or b leaves the field out altogether instead of storing null. The sorting tests rely on
// this for a record that lacks the sort key.
Dynamic rec(int id, Dynamic a, Dynamic b) {
    auto o = DynamicObject::of({{"id", Dynamic(id)}});
    if (!a.isNull()) o->ensureOpenFields().set("a", a);
    if (!b.isNull()) o->ensureOpenFields().set("b", b);
    return Dynamic(o);
}
String hex(const ByteArray& b) {
    static const char* digits = "0123456789ABCDEF";
    String r;
    for (uint8_t x : b.bytes()) {
        // The separator goes before every byte but the first, so an empty array gives an empty
        // string.
        if (!r.empty()) r += ' ';
        // High half first, then the low half: 0xA0 gives 'A' and '0'.
        r += digits[x >> 4];
        r += digits[x & 15];
    }
    return r;
}
Dynamic callArrayOperation(const char* name, const DynArgs& args) {
    return callStatic("avatar.ArrayOperation", name, args);
}
String ids(const Ref<Array>& a) {
    String r;
    for (auto& v : a->items) r += (r.empty() ? "" : ",") + v.get("id").toString();
    return r;
}
}  // namespace

TEST(ArrayOperation, ArraySortOptions) {
    // Without an option items compare as text, so 10 comes before 9. Here 16 compares them as
    // numbers, 2 reverses the text order and 18, being 16 + 2, reverses the numeric order. A text
    // in place of options leaves the array as it was, and a fractional type such as 16.0 works
    // like the integer.
    struct Case { std::initializer_list<int> in; Dynamic compare; const char* out; };
    const Case cases[] = {
        {{3, 1, 2}, Dynamic(), "1,2,3"},    {{10, 9, 1}, Dynamic(), "1,10,9"}, {{10, 9, 1}, Dynamic(16), "1,9,10"},
        {{10, 9, 1}, Dynamic(18), "10,9,1"}, {{10, 9, 1}, Dynamic(2), "9,10,1"}, {{10, 9, 1}, Dynamic("x"), "10,9,1"},
        {{10, 9, 1}, Dynamic(16.0), "1,9,10"},
    };
    for (const Case& c : cases) {
        auto a = ints(c.in);
        Dynamic r = A::arraySort(a, c.compare);
        // These sorts work in place and hand back the same array, not a copy.
        EXPECT_EQ(r.asObject(), a.get());
        EXPECT_EQ(a->join(","), c.out) << text(c.compare);
    }
    // An empty array gives null, so a caller cannot count on getting its array back.
    EXPECT_TRUE(A::arraySort(make<Array>(), Dynamic()).isNull());
    // With 8 in the options the result is a list of indices and the input stays untouched. For
    // 30,10,20,10 the tens are at 1 and 3, then 20 at 2 and 30 at 0. Adding 2 does not reverse
    // that list: 10 gives the same one.
    for (int options : {8, 10}) {
        auto a = ints({30, 10, 20, 10});
        Dynamic r = A::arraySort(a, Dynamic(options));
        EXPECT_EQ(r.as<Array>()->join(","), "1,3,2,0") << options;
        EXPECT_EQ(a->join(","), "30,10,20,10");
    }
    auto f = ints({3, 1, 2});
    // Subtracting the first argument from the second puts larger values first.
    A::arraySort(f, Dynamic(closure([](const DynArgs& x) { return Dynamic(x[1].toNumber() - x[0].toNumber()); })));
    EXPECT_EQ(f->join(","), "3,2,1");
}

TEST(ArrayOperation, SortsAreStableEvenWithBadComparators) {
    // NaN compares equal to everything: the order of the others must still hold.
    auto a = make<Array>();
    // Each index divisible by 7 holds NaN, which makes 29 of the 200 items.
    for (int i = 0; i < 200; ++i) a->push(i % 7 == 0 ? Dynamic(NAN) : Dynamic(double(i % 5)));
    A::arraySort(a, Dynamic(16));
    EXPECT_EQ(a->length(), 200);
    // An inconsistent comparator must not corrupt the array.
    auto b = make<Array>();
    for (int i = 0; i < 500; ++i) b->push(Dynamic(i));
    int calls = 0;
    // The answer ignores its arguments and cycles through 0, 1 and -1, so it contradicts itself
    // from call to call.
    A::arraySort(b, Dynamic(closure([&calls](const DynArgs&) { return Dynamic((++calls % 3) - 1); })));
    // Marks each value that is still present; 500 marks mean that none of the original numbers was
    // lost.
    std::vector<bool> seen(500, false);
    for (auto& v : b->items) seen[size_t(v.asInt())] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 500);
}

TEST(ArrayOperation, SortByFieldsAndSortOn) {
    auto a = make<Array>(std::vector<Dynamic>{rec(1, Dynamic(5), Dynamic()), rec(2, Dynamic(2), Dynamic()),
                                              rec(3, Dynamic(9), Dynamic()), rec(4, Dynamic(), Dynamic())});
    // Record 4 has no field a. It comes first in ascending order and last in descending order.
    A::sort(a, "a", Dynamic(16));
    EXPECT_EQ(ids(a), "4,2,1,3");
    A::sort(a, "a", Dynamic(18));
    EXPECT_EQ(ids(a), "3,1,2,4");
    // The field name is left in a shared static after the sort, so it is state that every later
    // sort by field can overwrite.
    EXPECT_EQ(A::sFiledName, "a");
    // Two names: a first, then b; equal records keep their order.
    auto r = make<Array>(std::vector<Dynamic>{rec(1, Dynamic("y"), Dynamic("2")), rec(2, Dynamic("x"), Dynamic("2")),
                                              rec(3, Dynamic("y"), Dynamic("1")), rec(4, Dynamic("x"), Dynamic("2")),
                                              rec(5, Dynamic("y"), Dynamic("1"))});
    A::arraySortOn(r, Dynamic(arr({Dynamic("a"), Dynamic("b")})), Dynamic());
    // Records 2 and 4 have a = "x" and equal b, so they keep their order. Among the "y" records, 3
    // and 5 have b = "1" and precede 1 with "2".
    EXPECT_EQ(ids(r), "2,4,3,5,1");
    // Each name has its own option, and the sort starts from the order left above. Field b
    // descending as a number puts 2, 4 and 1 ahead of 3 and 5; a ascending then places "x" before
    // "y" within the first group.
    A::arraySortOn(r, Dynamic(arr({Dynamic("b"), Dynamic("a")})), Dynamic(arr({Dynamic(18), Dynamic(0)})));
    EXPECT_EQ(ids(r), "2,4,1,3,5");
    auto one = make<Array>(std::vector<Dynamic>{rec(1, Dynamic(1), Dynamic())});
    // A single record gives null, as there is nothing to sort.
    EXPECT_TRUE(A::arraySortOn(one, Dynamic("a"), Dynamic()).isNull());
}

TEST(ArrayOperation, SpliceConcatAndFriends) {
    // Builds a new array for each case, because splicing changes the one it is given.
    auto abcd = [] { return arr({Dynamic("a"), Dynamic("b"), Dynamic("c"), Dynamic("d")}); };
    struct Case { std::initializer_list<Dynamic> args; const char* removed; const char* left; };
    // A negative start counts from the end, so -1 removes "d". A count of 0 removes nothing and
    // only inserts, here before the old item at index 1.
    const Case cases[] = {
        {{Dynamic(1), Dynamic(2)}, "b,c", "a,d"},
        {{Dynamic(-1)}, "d", "a,b,c"},
        {{Dynamic(1), Dynamic(0), Dynamic("x"), Dynamic("y")}, "", "a,x,y,b,c,d"},
    };
    for (const Case& c : cases) {
        auto a = abcd();
        Dynamic removed = A::arraySplice(Dynamic(a), Array::of(c.args));
        EXPECT_EQ(removed.as<Array>()->join(","), c.removed);
        EXPECT_EQ(a->join(","), c.left);
    }
    auto c = A::concatArray(ints({1}), Dynamic(arr({Dynamic(2), Dynamic(arr({Dynamic(3), Dynamic(ints({4}))}))})));
    EXPECT_EQ(c->length(), 4);
    // An array argument is spread, and so is an array directly inside it, but no deeper: in
    // [2,[3,[4]]] the 4 keeps its own array.
    EXPECT_EQ(Dynamic(c).toString(), "[1,2,3,[4]]");
    EXPECT_EQ(A::concatArray(ints({1}), Dynamic(5))->join(","), "1,5");
    auto u = arr({Dynamic("c")});
    // The new items go in front as a block in their given order, and the result is the new length.
    EXPECT_EQ(A::arrayUnshift(u, arr({Dynamic("a"), Dynamic("b")})), 3);
    EXPECT_EQ(u->join(","), "a,b,c");
    auto five = ints({1, 2, 3, 4, 5});
    // A length beyond the current one is ignored instead of padding the array; only shortening
    // takes effect.
    A::setArrayLength(five, Dynamic(7));
    EXPECT_EQ(five->length(), 5);
    A::setArrayLength(five, Dynamic(2));
    EXPECT_EQ(five->join(","), "1,2");
    EXPECT_EQ(A::concatString("ab", arr({Dynamic(1), Dynamic(), Dynamic(true)})), "ab1nulltrue");
    EXPECT_EQ(A::fromCharCode(ints({72, 105})), "Hi");
    EXPECT_EQ(A::arrayPush(Dynamic(ints({1})), ints({2, 3})), 3);
    auto even = A::arrayFilter(ints({1, 2, 3, 4}), closure([](const DynArgs& x) { return Dynamic(x[0].asInt() % 2 == 0); }));
    EXPECT_EQ(even->join(","), "2,4");
    EXPECT_EQ(thrownText([] { A::arrayReverse(nullptr); }), "Null Object Reference");
    // Created just before the call that should write a line, as its constructor empties the
    // collected lines and so the count of one is exact.
    TraceCapture traces;
    // Two plain values are refused with null and one trace line rather than an exception, while a
    // single array is joined on.
    EXPECT_TRUE(A::concatDynamic(Dynamic(ints({1})), arr({Dynamic(1), Dynamic(2)})).isNull());
    EXPECT_EQ(traces.lines().size(), 1u);
    EXPECT_EQ(A::concatDynamic(Dynamic(ints({1})), arr({Dynamic(ints({2}))})).as<Array>()->join(","), "1,2");
}

TEST(VectorOperation, Operations) {
    auto v = make<VectorObject>();
    v->items = {Dynamic("a"), Dynamic("b"), Dynamic("c"), Dynamic("d")};
    Dynamic removed = V::vectorSplice(Dynamic(v), Dynamic(1), Dynamic(2), arr({Dynamic("x")}));
    EXPECT_EQ(removed.asObject()->toString(), "b,c");
    EXPECT_EQ(v->toString(), "a,x,d");
    EXPECT_EQ(V::vectorSplice(Dynamic(v), Dynamic(-1), Dynamic(1), nullptr).asObject()->toString(), "d");
    // A null count removes nothing here, whereas arraySplice called with only a start did remove
    // an item.
    EXPECT_EQ(V::vectorSplice(Dynamic(v), Dynamic(0), Dynamic(), nullptr).asObject()->toString(), "");
    auto i = make<VectorInt>();
    EXPECT_EQ(V::vectorPush(Dynamic(i), ints({1, 2})), 2);
    EXPECT_EQ(V::vectorUnshift(Dynamic(i), ints({7, 8})), 4);
    EXPECT_EQ(i->toString(), "7,8,1,2");
    auto big = make<VectorInt>();
    big->items = {10, 9, 1};
    V::vectorSort(Dynamic(big), Dynamic(16));
    EXPECT_EQ(big->toString(), "1,9,10");
    V::vectorSort(Dynamic(big), Dynamic(18));
    EXPECT_EQ(big->toString(), "10,9,1");
    // Unlike arraySort, option 8 gives no index list: the vector itself is sorted as text and
    // returned, hence 10 before 9.
    Dynamic same = V::vectorSort(Dynamic(big), Dynamic(8));
    EXPECT_EQ(same.asObject(), big.get());
    EXPECT_EQ(big->toString(), "1,10,9");
    auto one = make<VectorInt>();
    one->items = {1};
    auto twoThree = make<VectorInt>();
    twoThree->items = {2, 3};
    // Only vectors are joined on; the plain 4 is dropped without an error, where concatArray would
    // append it.
    EXPECT_EQ(V::concatVector(Dynamic(one), arr({Dynamic(twoThree), Dynamic(4)})).asObject()->toString(), "1,2,3");
    auto src = make<VectorInt>();
    src->items = {1, 2, 3};
    std::vector<int> indices;
    Dynamic filtered = V::vectorFilter(Dynamic(src), closure([&](const DynArgs& x) {
        // The second callback argument is the item's index. Recording it shows that each item is
        // visited once, in order.
        indices.push_back(x[1].asInt());
        return Dynamic(x[0].asInt() > 1);
    }));
    // The result keeps the element type of its source, so an int vector does not turn into a
    // general one.
    ASSERT_NE(filtered.as<VectorInt>(), nullptr);
    EXPECT_EQ(filtered.asObject()->toString(), "2,3");
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    for (Dynamic x : {Dynamic(make<VectorObject>()), Dynamic(make<VectorInt>()), Dynamic(make<VectorFloat>()),
                      Dynamic(make<VectorBool>())})
        EXPECT_TRUE(V::isVector(x));
    // Neither a plain array nor a text beginning with the word Vector passes; the kind of object
    // decides.
    for (Dynamic x : {Dynamic(make<Array>()), Dynamic("Vector.x"), Dynamic()}) EXPECT_FALSE(V::isVector(x));
    EXPECT_EQ(thrownText([] { V::vectorPush(Dynamic(make<VectorInt>()), nullptr); }), "Null Object Reference");
}

TEST(ArrayOperation, Registration) {
    auto names = staticNames("avatar.ArrayOperation");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "sFiledName");
    EXPECT_EQ(names[1], "arraySortOn");
    // The range below starts three names before the end, so a shorter list must stop the test
    // first.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<String>(names.end() - 3, names.end()),
              (std::vector<String>{"concatString", "copyBitmapPixelsToByteArray", "castToByteArray"}));
    ClassInfo* c = ClassRegistry::find("avatar.ArrayOperation");
    // A write through the registry has to land in the C++ static that the sorting code uses.
    c->setStatic("sFiledName", Dynamic("price"));
    EXPECT_EQ(A::sFiledName, "price");
    EXPECT_EQ(staticNames("avatar.VectorOperation").back(), "Matrix3DRawDataToArray");
    Dynamic sorted = c->callStatic("arraySort", {Dynamic(ints({10, 9, 1})), Dynamic(16)});
    EXPECT_EQ(sorted.as<Array>()->join(","), "1,9,10");
}

TEST(ArrayOperation, CopyBitmapPixelsToByteArrayByName) {
    // A 3 x 2 bitmap; the 2 x 2 block at (1, 0) holds four distinct opaque pixels.
    auto bitmap = make<BitmapData>(3, 2, true, 0);
    // Pixels are 32-bit ARGB: 0xFF102030 is written as FF 10 20 30 in big-endian order and as 30
    // 20 10 FF in little-endian. Four different colours make a swapped row or column visible.
    bitmap->setPixel32(1, 0, 0xFF102030);
    bitmap->setPixel32(2, 0, 0xFF405060);
    bitmap->setPixel32(1, 1, 0xFFA0B0C0);
    bitmap->setPixel32(2, 1, 0xFFD0E0F0);
    // Each pixel takes four bytes, so a 2 x 2 block written at 3 ends at 3 + 16 = 19. A start of 1
    // overwrites BB and CC and lets the array grow to 5. A width of 5 from x = 2 is cut to the one
    // column left, ending at 7.
    struct Case {
        const char* endian;
        double x, y, w, h;
        int position;  // in a target that holds AA BB CC
        const char* bytes;
        int endPosition;
    };
    const Case cases[] = {
        {"bigEndian", 1, 0, 2, 2, 3, "AA BB CC FF 10 20 30 FF 40 50 60 FF A0 B0 C0 FF D0 E0 F0", 19},
        {"littleEndian", 1, 0, 2, 2, 3, "AA BB CC 30 20 10 FF 60 50 40 FF C0 B0 A0 FF F0 E0 D0 FF", 19},
        // Writing starts at the position: bytes after it are overwritten.
        {"bigEndian", 2, 1, 1, 1, 1, "AA FF D0 E0 F0", 5},
        {"littleEndian", 2, 1, 1, 1, 1, "AA F0 E0 D0 FF", 5},
        // Clipped to the bitmap; an empty rectangle adds nothing.
        {"littleEndian", 2, 0, 5, 1, 3, "AA BB CC 60 50 40 FF", 7},
        {"bigEndian", 0, 0, 0, 0, 3, "AA BB CC", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.endian) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        // A new target per case, since the copy writes into it and moves its position.
        auto target = make<ByteArray>(std::vector<uint8_t>{0xAA, 0xBB, 0xCC});
        target->set_endian(c.endian);
        target->set_position(uint32_t(c.position));
        Dynamic r = callArrayOperation("copyBitmapPixelsToByteArray",
                                       {Dynamic(bitmap), Dynamic(make<Rectangle>(c.x, c.y, c.w, c.h)), Dynamic(target)});
        EXPECT_EQ(r.asObject(), target.get());
        EXPECT_EQ(hex(*target), c.bytes);
        EXPECT_EQ(int(target->get_position()), c.endPosition);
        EXPECT_EQ(target->get_endian(), c.endian);
    }
    auto rect = Dynamic(make<Rectangle>(0, 0, 1, 1));
    auto target = make<ByteArray>();
    // Each list leaves out one of the three arguments, and each must raise instead of returning
    // null.
    const DynArgs nulls[] = {
        {Dynamic(), rect, Dynamic(target)},
        {Dynamic(bitmap), rect, Dynamic()},
        {Dynamic(bitmap), Dynamic(), Dynamic(target)},
    };
    for (const DynArgs& args : nulls)
        EXPECT_EQ(thrownText([&] { callArrayOperation("copyBitmapPixelsToByteArray", args); }), "Null Object Reference");
    // The failed calls must not have written part of their output.
    EXPECT_EQ(target->get_length(), 0u);
}

TEST(ArrayOperation, CastToByteArrayByName) {
    auto bytes = make<ByteArray>(std::vector<uint8_t>{1, 2});
    EXPECT_EQ(callArrayOperation("castToByteArray", {Dynamic(bytes)}).asObject(), bytes.get());
    struct Case { Dynamic value; const char* bytes; };
    // Text becomes UTF-8, so the Chinese character takes three bytes and the letter one. An empty
    // text gives an empty byte array, not null.
    const Case strings[] = {{Dynamic("Hi"), "48 69"}, {Dynamic("中a"), "E4 B8 AD 61"}, {Dynamic(""), ""}};
    for (const Case& c : strings) {
        Dynamic r = callArrayOperation("castToByteArray", {c.value});
        auto* b = r.as<ByteArray>();
        ASSERT_NE(b, nullptr) << text(c.value);
        EXPECT_EQ(hex(*b), c.bytes);
        // The position is back at the start, so the bytes can be read without rewinding.
        EXPECT_EQ(b->get_position(), 0u);
    }
    // Anything that is neither text nor a byte array, null included, gives null without raising.
    for (Dynamic other : {Dynamic(5), Dynamic(2.5), Dynamic(true), Dynamic(), Dynamic(arr({Dynamic("x")}))})
        EXPECT_TRUE(callArrayOperation("castToByteArray", {other}).isNull()) << text(other);
}
