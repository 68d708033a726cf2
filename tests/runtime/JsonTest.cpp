/*
 * Checks the JSON reader and writer against each other and against exact text. Parsed values are
 * examined for type and member order, texts must survive a read and a write unchanged, and
 * malformed, too deeply nested or cyclic input must end in an exception.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"

TEST(Json, ParseKindsAndMemberOrder) {
    Dynamic v = Json::parse(R"({"z":1,"a":-2147483648,"big":2147483648,"f":1.5,"e":1e2,
        "s":"h\u00e9\n","t":true,"n":null,"arr":[1,[2,{}]]})");
    Object* o = v.asObject();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->fieldNames(), (std::vector<String>{"z", "a", "big", "f", "e", "s", "t", "n", "arr"}));
    struct Case { const char* name; Dynamic::Type type; };
    for (const Case& c : {Case{"z", Dynamic::Type::Int}, Case{"a", Dynamic::Type::Int},
                          Case{"big", Dynamic::Type::Float}, Case{"f", Dynamic::Type::Float},
                          Case{"e", Dynamic::Type::Float}, Case{"s", Dynamic::Type::String},
                          Case{"t", Dynamic::Type::Bool}, Case{"n", Dynamic::Type::Null}}) {
        EXPECT_EQ(v.get(c.name).type(), c.type) << c.name;
    }
    EXPECT_EQ(v.get("a").asInt(), INT32_MIN);
    EXPECT_EQ(v.get("big").asFloat(), 2147483648.0);
    EXPECT_EQ(v.get("s").asString(), "h\xC3\xA9\n");
    EXPECT_TRUE(v.get("absent").isNull());  // members read by name: null when absent
    Array* arr = v.get("arr").as<Array>();
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr->length(), 2);
    EXPECT_EQ(arr->get(1).as<Array>()->get(0).asInt(), 2);
}

TEST(Json, RoundTripOfNestedValues) {
    // These are already in the writer's compact form, since the output has to equal them exactly.
    const char* texts[] = {
        R"({"a":[1,2.5,"x",true,false,null,{"b":{"c":[[],{}]}}],"d":"q\"uote\\"})",
        R"([{"k":-7},[[[1]]],"\u0001\t"])",
        R"("just text")",
        "0.1",
    };
    for (const char* t : texts) {
        String once = Json::stringify(Json::parse(t));
        EXPECT_EQ(Json::stringify(Json::parse(once)), once) << t;
        EXPECT_EQ(once, t);
    }
}

TEST(Json, PrettyForm) {
    Dynamic v = Json::parse(R"({"a":[1,2],"b":{}})");
    EXPECT_EQ(Json::stringify(v, "  "), "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}");
}

TEST(Json, PrintsNumbersAndOddValues) {
    auto arr = Array::of({Dynamic(0.1), Dynamic(1.0 / 3), Dynamic(std::nan("")), Dynamic(1e21), Dynamic(5.0)});
    String s = Json::stringify(Dynamic(arr));
    // One third needs 17 digits to read back exactly, while 0.1 keeps its short form. JSON has no
    // NaN, so null takes its place, and 5.0 loses its fraction.
    EXPECT_EQ(s, "[0.1,0.33333333333333331,null,1e+21,5]");
    EXPECT_DOUBLE_EQ(Json::parse(s).as<Array>()->get(1).asFloat(), 1.0 / 3);
}

TEST(Json, InvalidTextThrows) {
    // The last entry holds the byte 0xFF, which cannot occur in UTF-8.
    const char* bad[] = {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x", "'x'", "[\"\xFF\"]"};
    for (const char* t : bad) {
        try {
            Json::parse(t);
            ADD_FAILURE() << "accepted: " << t;
        } catch (const DynamicException& e) {
            // rfind from position 0 can match at the start alone, so this tests for the prefix.
            EXPECT_EQ(String(e.what()).rfind("Invalid JSON: ", 0), 0u) << e.what();
        }
    }
}

TEST(Json, DeepNestingIsRefusedNotCrashed) {
    String deep(100000, '[');
    // The brackets balance, so depth is the one reason to refuse this text.
    EXPECT_THROW(Json::parse(deep + String(100000, ']')), DynamicException);
    // A cycle cannot be printed either.
    auto a = make<Array>();
    a->push(Dynamic(a));
    EXPECT_THROW(Json::stringify(Dynamic(a)), DynamicException);
    // The array holds a reference to itself; emptying it breaks the cycle so that it can be freed.
    a->items.clear();
}

// Negative zero keeps its sign through a write and a read; other zeros print as before.
TEST(Json, NegativeZeroReadsBackEqual) {
    auto arr = Array::of({Dynamic(-0.0), Dynamic(0.0), Dynamic(0)});
    String s = Json::stringify(Dynamic(arr));
    // The ".0" makes the reader choose Float, as an integer has no negative zero.
    EXPECT_EQ(s, "[-0.0,0,0]");
    Dynamic back = Json::parse(s).as<Array>()->get(0);
    ASSERT_TRUE(back.isFloat());
    EXPECT_EQ(back.asFloat(), 0.0);
    // -0.0 compares equal to 0.0, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(back.asFloat()));
    EXPECT_EQ(Json::stringify(Json::parse(s)), s);
}
