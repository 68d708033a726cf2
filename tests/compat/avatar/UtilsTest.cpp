/*
 * Checks the conversion, formatting, cast, text and lookup helpers of Utils, mostly as tables of
 * inputs and exact results. Many rows pin down unusual answers that callers may depend on, so a
 * changed row means changed behavior. Some helpers are called both directly and by registered
 * name, since the second path also covers argument defaults and conversion. Where a helper reports
 * by trace instead of throwing, a TraceCapture in the test counts the lines.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "SupportTestUtil.h"
#include "kit/display/Error.h"
#include "runtime/RegExp.h"
#include "compat/avatar/Utils.h"

using namespace supporttest;

TEST(Utils, ParseIntAndBool) {
    struct Case { Dynamic v; int i; bool b; };
    // Strings are read up to the first character that does not fit, after leading blanks, and
    // hexadecimal is understood only without a sign. Large numbers wrap to 32 bits: 3000000000 -
    // 4294967296 = -1294967296. As a boolean, the texts "" and "false", null and NaN are false;
    // "0" is true even though it parses to 0.
    const Case cases[] = {
        {Dynamic("12px"), 12, true}, {Dynamic("  42"), 42, true}, {Dynamic("0x1F"), 31, true},
        {Dynamic("-0x10"), 0, true}, {Dynamic("abc"), 0, true},   {Dynamic(3.99), 3, true},
        {Dynamic(-3.99), -3, true},  {Dynamic(NAN), 0, false},    {Dynamic(true), 1, true},
        {Dynamic("0"), 0, true},     {Dynamic("false"), 0, false}, {Dynamic(""), 0, false},
        {Dynamic(), 0, false},       {Dynamic(3e9), -1294967296, true}, {Dynamic(INFINITY), 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::parseInt(c.v), c.i) << text(c.v);
        EXPECT_EQ(Utils::parseBool(c.v), c.b) << text(c.v);
    }
    EXPECT_TRUE(Utils::parseBool(Dynamic(make<Array>())));
}

TEST(Utils, ParseIntRadix) {
    struct Case { const char* s; int radix; double r; };
    // Radix 0 lets the text decide: a 0x prefix, also after a minus, means 16, and otherwise 10 is
    // used. Parsing stops at the first character that is no digit, so "12abc" gives 12 and "1.9"
    // gives 1. Both ends of the 32-bit range are still accepted.
    const Case cases[] = {
        {"ff", 16, 255}, {"0x1A", 0, 26}, {"-0x1A", 0, -26}, {"12abc", 0, 12}, {"1.9", 0, 1},
        {"-2147483648", 0, -2147483648.0}, {"2147483647", 10, 2147483647.0}, {"777", 8, 511}, {"y", 36, 3},  // "w" to "z" fold onto 1 to 4 through digit, kept on purpose
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::parseIntRadix(c.s, c.radix), c.r) << c.s;
    // These give NaN: a value one past the int range, a leading blank (which parseInt skips), a
    // prefix or sign with no digits after it, a digit too large for the base, and a radix outside
    // 2 to 36 other than 0.
    for (auto [s, radix] : std::vector<std::pair<const char*, int>>{
             {"2147483648", 0}, {" 12", 0}, {"0x", 0}, {"12", 1}, {"12", 37}, {"", 10}, {"8", 8}, {"-", 0}, {"5", -3}}) {
        EXPECT_TRUE(std::isnan(Utils::parseIntRadix(s, radix))) << s << " radix " << radix;
    }
    // The value -1, which charToNum answers for an unknown character, is folded to 30 here, so a
    // result of digit alone does not tell whether the character was known.
    EXPECT_EQ(Utils::digit(-1, 36), 30);
    EXPECT_EQ(Utils::digit(Utils::charToNum("w"), 36), 1);
    EXPECT_EQ(Utils::charToNum("?"), -1);
}

TEST(Utils, CastToFloat) {
    struct Case { Dynamic v; double r; };
    const Case cases[] = {
        {Dynamic(""), 0}, {Dynamic("-1.5e3"), -1500}, {Dynamic("0x1F"), 31}, {Dynamic(2), 2},
        {Dynamic(true), 1}, {Dynamic(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::castToFloat(c.v), c.r) << text(c.v);
    // Stricter than parseInt: the whole text must be a number, with no blanks or trailing unit,
    // and the exponent sign must be a lower-case e. Empty text is the exception and counts as 0.
    for (const char* s : {" 5", "5px", "1E5", "."}) EXPECT_TRUE(std::isnan(Utils::castToFloat(Dynamic(s)))) << s;
    EXPECT_TRUE(std::isnan(Utils::castToFloat(Dynamic(make<Array>()))));
}

TEST(Utils, RadixText) {
    EXPECT_EQ(text(Utils::toString(Dynamic(255), Dynamic(16))), "ff");
    EXPECT_EQ(text(Utils::toString(Dynamic(255), Dynamic("16"))), "ff");
    // Digits come out only for positive finite numbers; 0 and -5 give empty text. It is really
    // empty and not null, which text() would show as "<null>".
    EXPECT_EQ(text(Utils::toString(Dynamic(0), Dynamic(2))), "");
    EXPECT_EQ(text(Utils::toString(Dynamic(-5), Dynamic(16))), "");
    EXPECT_EQ(text(Utils::toString(Dynamic(arr({Dynamic(1), Dynamic(2)})))), "1,2");
    EXPECT_TRUE(Utils::toString(Dynamic()).isNull());
    EXPECT_EQ(text(Utils::toString(Dynamic(5.0))), "5");
    EXPECT_EQ(text(Utils::toString(Dynamic(INFINITY), Dynamic(16))), "");  // would never end
    // The fraction is dropped before conversion: 10.75 becomes 10, which is 1010 in base 2.
    EXPECT_EQ(text(Utils::ConversionRadix(10.75, 2)), "1010");
    EXPECT_EQ(text(Utils::ConversionRadix(256, 16)), "100");
    EXPECT_TRUE(Utils::ConversionRadix(5, 1).isNull());
    // Here a radix outside 2 to 36 is thrown as an Error, while ConversionRadix answers null for
    // it. The boolean true is refused too.
    for (Dynamic radix : {Dynamic(1), Dynamic(37), Dynamic(true)}) {
        try {
            Utils::toString(Dynamic(255), radix);
            ADD_FAILURE() << "no throw for " << text(radix);
        } catch (const DynamicException& e) {
            Error* err = asError(e.value());
            // The check must stop the test, because the next line reads through the pointer.
            ASSERT_NE(err, nullptr);
            EXPECT_EQ(err->message, "基数参数必须介于 2 到 36 之间, 当前参数无效!");
        }
    }
}

TEST(Utils, FixedPointAndRounding) {
    struct Case { double x; int digits; const char* r; };
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67; working on the digits gives 2.68. A carry may lengthen the whole part, as in 9.96 to
    // 10.0. Exponent forms are written out, so 1.5e-7 is treated as 0.00000015 and rounds up in
    // the seventh place. The sign survives even when only zero is left, as in "-0".
    const Case cases[] = {
        {3.14159, 2, "3.14"}, {2.675, 2, "2.68"}, {7, 2, "7.00"},   {12.6, 0, "12"},    {1.5, 3, "1.500"},
        {9.96, 1, "10.0"},    {0.05, 1, "0.1"},   {-1.25, 1, "-1.3"}, {1.999, 2, "2.00"}, {1e21, 1, "1000000000000000000000.0"},
        {1.5e-7, 7, "0.0000002"}, {-0.4, 0, "-0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::toFixed(c.x, c.digits), c.r) << c.x << " " << c.digits;
    struct Round { double x, r; };
    // Halves go up toward positive infinity, so -2.5 gives -2 and not -3. The result is then
    // wrapped to 32 bits, which turns 3e9 into -1294967296.
    for (Round c : {Round{2.5, 3}, Round{-2.5, -2}, Round{-2.6, -3}, Round{3e9, 3e9 - 4294967296.0}})
        EXPECT_EQ(Utils::floatRound(c.x), c.r) << c.x;
    EXPECT_TRUE(std::isnan(Utils::floatRound(NAN)));
    EXPECT_EQ(Utils::mulMax(1, 5, arr({Dynamic(3), Dynamic(9)})), 9);
    // One NaN argument makes the whole result NaN, even with other numbers present. Comparisons
    // with NaN are false, so a plain larger-than chain could lose it. The extra values may be a
    // null array.
    EXPECT_TRUE(std::isnan(Utils::mulMax(1, NAN, nullptr)));
    EXPECT_TRUE(std::isnan(Utils::mulMin(NAN, 1, arr({Dynamic(0)}))));
    EXPECT_EQ(Utils::mulMin(2, 1, nullptr), 1);
}

TEST(Utils, ToFixedByName) {
    struct Case { DynArgs args; const char* r; };
    const Case cases[] = {
        // No digits: the integer part as it stands, never rounded.
        {{Dynamic(12.6), Dynamic(0)}, "12"},  {{Dynamic(12.6)}, "12"},          {{Dynamic(12.4), Dynamic(0)}, "12"},
        {{Dynamic(-12.6), Dynamic(0)}, "-12"}, {{Dynamic(0.9999), Dynamic(0)}, "0"}, {{Dynamic(7), Dynamic(0)}, "7"},
        {{Dynamic(1e21), Dynamic(0)}, "1000000000000000000000"},
        // Other digit counts round on the text form.
        {{Dynamic(3.14159), Dynamic(2)}, "3.14"}, {{Dynamic(2.675), Dynamic(2)}, "2.68"}, {{Dynamic(7), Dynamic(2)}, "7.00"},
        {{Dynamic(12.6), Dynamic(1)}, "12.6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(callStatic("avatar.Utils", "toFixed", c.args)), c.r) << text(c.args[0]);
}

TEST(Utils, TextFormatAlignByName) {
    ClassInfo* autoSize = ClassRegistry::find("kit.text.TextFieldAutoSize");
    ClassInfo* align = ClassRegistry::find("kit.text.TextFormatAlign");
    // Both classes are dereferenced while the tables below are built, so the test has to stop here
    // if either is not registered.
    ASSERT_TRUE(autoSize && align);
    struct Case { Dynamic autoSize; Dynamic result; };
    // Constants map to constants and plain numbers to plain numbers, with 1 becoming 3 and 3
    // becoming 4. The comparison is strict so that a result of another type does not pass through
    // conversion.
    const Case answers[] = {
        {autoSize->getStatic("CENTER"), align->getStatic("CENTER")},
        {autoSize->getStatic("LEFT"), align->getStatic("LEFT")},
        {autoSize->getStatic("RIGHT"), align->getStatic("RIGHT")},
        {Dynamic(0), Dynamic(0)},
        {Dynamic(1), Dynamic(3)},
        {Dynamic(3), Dynamic(4)},
    };
    for (const Case& c : answers) {
        Dynamic r = callStatic("avatar.Utils", "textFormatAlign", {c.autoSize});
        EXPECT_TRUE(Dynamic::strictEquals(r, c.result)) << text(c.autoSize) << " gave " << text(r);
    }
    EXPECT_EQ(text(align->getStatic("RIGHT")), "right");
    struct Fault { Dynamic autoSize; const char* error; };
    // NONE and its number 2 get a message of their own. Unknown values share the "null" message,
    // including the upper-case name "RIGHT" and true, which must not be taken for 1. A real null
    // is reported differently again.
    const Fault faults[] = {
        {autoSize->getStatic("NONE"), "Error :TextFieldAutoSize.none[veln nonsupport]"},
        {Dynamic(2), "Error :TextFieldAutoSize.none[veln nonsupport]"},
        {Dynamic("middle"), "Error :TextFieldAutoSize.null[veln nonsupport]"},
        {Dynamic("RIGHT"), "Error :TextFieldAutoSize.null[veln nonsupport]"},
        {Dynamic(7), "Error :TextFieldAutoSize.null[veln nonsupport]"},
        {Dynamic(true), "Error :TextFieldAutoSize.null[veln nonsupport]"},
        {Dynamic(), "Error : invalid TextFieldAutoSize value"},
    };
    for (const Fault& f : faults)
        EXPECT_EQ(thrownText([&] { callStatic("avatar.Utils", "textFormatAlign", {f.autoSize}); }), f.error)
            << text(f.autoSize);
}

TEST(Utils, ConstantsAndRegistration) {
    uint64_t bits;
    // Comparing bits catches a difference in the last places that printed decimals would hide, and
    // copying them with memcpy avoids reading a double through an integer pointer. The expected
    // maximum is 29 steps below the largest finite double.
    std::memcpy(&bits, &Utils::MAX_VALUE, 8);
    EXPECT_EQ(bits, 0x7FEFFFFFFFFFFFE2ull);
    std::memcpy(&bits, &Utils::MIN_VALUE, 8);
    // A bit pattern of 1 is the smallest positive double, a subnormal.
    EXPECT_EQ(bits, 1ull);
    ClassInfo* c = ClassRegistry::find("avatar.Utils");
    EXPECT_EQ(c->getStatic("UINT_MAX_VALUE").asInt(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so the negative literal
    // would have a wider type.
    EXPECT_EQ(c->getStatic("INT_MIN_VALUE").asInt(), -2147483647 - 1);
    std::vector<String> names = staticNames("avatar.Utils");
    // Guards the fixed indexes below, the highest of which is 8.
    ASSERT_GE(names.size(), 9u);
    EXPECT_EQ(names[0], "PI");
    EXPECT_EQ(names[8], "LN10");
    EXPECT_EQ(names.back(), "stringLength");
    Dynamic fn = c->getStatic("parseIntRadix");
    ASSERT_TRUE(fn.isFunction());
    // With the radix left out, the prefix decides the base, so "0x10" gives 16.
    EXPECT_EQ(fn.call({Dynamic("0x10")}).asFloat(), 16);
}

TEST(Utils, CastsAndTypeNames) {
    TraceCapture traces;
    ClassInfo* arrayClass = Array::staticClass();
    // A failed cast answers null and writes one trace. Passing false as the last argument silences
    // it, and casting null is not a failure, so the four casts in this test leave two lines.
    EXPECT_TRUE(Utils::castTo(Dynamic("abc"), arrayClass).isNull());
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_NE(traces.lines()[0].find("compat/avatar/Utils:"), String::npos);
    EXPECT_NE(traces.lines()[0].find(": Error: Type conversion failure! The String is not the type of Array"),
              String::npos);
    EXPECT_TRUE(Utils::castTo(Dynamic(5), arrayClass).isNull());
    // For the number 5 the message names the source type as "null", not "int".
    EXPECT_NE(traces.lines()[1].find("The null is not the type of Array"), String::npos);
    EXPECT_TRUE(Utils::castTo(Dynamic("abc"), arrayClass, false).isNull());
    EXPECT_TRUE(Utils::castTo(Dynamic(), arrayClass).isNull());
    EXPECT_EQ(traces.lines().size(), 2u);
    EXPECT_EQ(Utils::toClass(Dynamic("Array")).asClass(), arrayClass);
    // A float with no fraction is reported as int, since the name follows the value and not the
    // stored type.
    EXPECT_EQ(text(Utils::getQualifiedClassName(Dynamic(3.0))), "int");
    EXPECT_EQ(text(Utils::getQualifiedClassName(Dynamic(3.5))), "Number");
    EXPECT_EQ(text(Utils::getQualifiedClassName(Dynamic(true))), "Boolean");
    EXPECT_EQ(text(Utils::getQualifiedClassName(Dynamic(make<RegExp>("a", "")))), "RegExp");
    // The dot before the class name comes out as two colons.
    EXPECT_EQ(text(Utils::getQualifiedClassName(Dynamic(ClassRegistry::find("avatar.Utils")))), "avatar::Utils");
    EXPECT_EQ(Utils::typeOf(Dynamic()), "object");
    EXPECT_EQ(Utils::typeOf(Dynamic(1.5)), "number");
}

TEST(Utils, StringsAndUris) {
    EXPECT_EQ(Utils::stringLength("中文"), 2);
    // Counted in code points: start -3 in a text of four means position 1, and two characters from
    // there are "文a".
    EXPECT_EQ(Utils::stringSubStr("中文ab", -3, 2), "文a");
    // The search text is used as a pattern, so "." matches the first character, whatever it is,
    // and not the dot at position 1.
    EXPECT_EQ(Utils::stringSearch("a.c", Dynamic(".")), 0);
    EXPECT_EQ(Utils::stringSearch("xx中b", Dynamic("b")), 5);  // a byte position
    EXPECT_EQ(Utils::stringSearch("abc", Dynamic("x")), -1);
    EXPECT_EQ(Utils::stringSearch("abc", Dynamic()), -1);
    // Null is simply not found, but a number is neither text nor pattern and throws.
    EXPECT_EQ(thrownText([] { Utils::stringSearch("abc", Dynamic(5)); }), "Null Object Reference");
    // Null is compared as the word "null", so it equals that text and sorts after the empty one.
    struct Cmp { Dynamic a, b; int r; };
    for (const Cmp& c : {Cmp{Dynamic("abc"), Dynamic("abd"), -1}, Cmp{Dynamic("b"), Dynamic("a"), 1},
                         Cmp{Dynamic("ab"), Dynamic("abc"), -1}, Cmp{Dynamic("null"), Dynamic(), 0},
                         Cmp{Dynamic(""), Dynamic(), -1}, Cmp{Dynamic(""), Dynamic(""), 0}, Cmp{Dynamic(), Dynamic(""), 1}})
        EXPECT_EQ(Utils::stringLocaleCompare(c.a, c.b), c.r) << text(c.a) << " vs " << text(c.b);
    // Reserved characters such as / ? and = stay, while a percent sign is escaped to %25. A
    // Chinese character becomes one escape for each of its three UTF-8 bytes.
    EXPECT_EQ(Utils::encodeURI("a b/中?x=1%"), "a%20b/%E4%B8%AD?x=1%25");
    EXPECT_EQ(Utils::encodeURI("@#;,'()*!~"), "@#;,'()*!~");
    TraceCapture traces;
    EXPECT_EQ(Utils::decodeURI("a%20b"), "");
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_NE(traces.lines()[0].find(": --------------->Warning:  Not Implemented"), String::npos);
}

namespace {
// The initial values are test data: formatToString is expected to print a quoted string, an
// integer, a null and a NaN from them.
class ChangeEvent : public Object {
    RT_CLASS(ChangeEvent)
public:
    String type = "change";
    int index = 3;
    Dynamic data;
    double ratio = NAN;
};
}  // namespace
#include "runtime/ClassBuilder.h"
// formatToString receives only field names, so a member can be printed only if it is registered
// here.
RT_REGISTER_CLASS(ChangeEvent, "test.events.ChangeEvent", Object) {
    b.field("type", &ChangeEvent::type);
    b.field("index", &ChangeEvent::index);
    b.field("data", &ChangeEvent::data);
    b.field("ratio", &ChangeEvent::ratio);
}

TEST(Utils, EventTextErrorsAndLengths) {
    auto e = make<ChangeEvent>();
    EXPECT_EQ(Utils::formatToString(e.get(), "IndexChangeEvent", {"type", "index"}),
              "[IndexChangeEvent type=\"change\" index=3]");
    // A name the class does not have is left out without an error; null and NaN are written as
    // words.
    EXPECT_EQ(Utils::formatToString(e.get(), "E", {"data", "missing", "ratio"}), "[E data=null ratio=NaN]");
    EXPECT_EQ(text(Utils::textFormatAlign(Dynamic(3))), "4");
    EXPECT_EQ(text(Utils::textFormatAlign(Dynamic(1))), "3");
    EXPECT_EQ(thrownText([] { Utils::textFormatAlign(Dynamic(2)); }), "Error :TextFieldAutoSize.none[veln nonsupport]");
    EXPECT_EQ(thrownText([] { Utils::textFormatAlign(Dynamic()); }), "Error : invalid TextFieldAutoSize value");
    // A thrown value need not be an Error: a plain string serves as its own message, and the
    // number 5 on the next line yields empty text.
    EXPECT_EQ(text(Utils::getErrorInformation(Dynamic("Null Object Reference"), "message")), "Null Object Reference");
    EXPECT_EQ(text(Utils::getErrorInformation(Dynamic(5), "getStackTrace")), "");
    Dynamic err(make<Error>("boom", 7));
    EXPECT_EQ(text(Utils::getErrorInformation(err, "message")), "boom");
    EXPECT_EQ(text(Utils::getErrorInformation(err, "errorID")), "7");
    // Null has the length NaN and not 0, so a caller can tell it from an empty value.
    EXPECT_TRUE(std::isnan(Utils::getLength(Dynamic()).toNumber()));
    EXPECT_EQ(Utils::getLength(Dynamic("中文")).toInt(), 2);
    EXPECT_EQ(Utils::getLength(Dynamic(arr({Dynamic(1), Dynamic(2)}))).toInt(), 2);
}

TEST(Utils, FloatIndex) {
    auto a = arr({Dynamic(1.5), Dynamic(2.5)});
    EXPECT_EQ(Utils::floatIndex(Dynamic(a), Dynamic(1)), 2.5);
    // Past the end gives NaN, but a negative index gives 0.
    EXPECT_TRUE(std::isnan(Utils::floatIndex(Dynamic(a), Dynamic(2))));
    EXPECT_EQ(Utils::floatIndex(Dynamic(a), Dynamic(-1)), 0);
    auto map = make<StringMap>();
    map->map.set("k", Dynamic("4.5"));
    // The map holds text, which is converted to a number on the way out.
    EXPECT_EQ(Utils::floatIndex(Dynamic(map), Dynamic("k")), 4.5);
    EXPECT_TRUE(std::isnan(Utils::floatIndex(Dynamic(map), Dynamic("x"))));
    auto ints = make<VectorInt>();
    // An integer vector is refused by a throw naming the expected type, while a value that is no
    // container at all, as below, gives NaN and one trace.
    EXPECT_NE(thrownText([&] { Utils::floatIndex(Dynamic(ints), Dynamic(0)); }).find("Vector<Float>"), String::npos);
    TraceCapture traces;
    EXPECT_TRUE(std::isnan(Utils::floatIndex(Dynamic("str"), Dynamic(0))));
    EXPECT_EQ(traces.lines().size(), 1u);
}
