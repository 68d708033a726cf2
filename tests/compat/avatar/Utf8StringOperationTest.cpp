/*
 * Checks string operations that count in code points, not bytes, using text that mixes one-, two-,
 * three- and four-byte characters. Direct calls cover positions, searching, the three substring
 * forms and splitting. The last test goes through the registry, where missing or null arguments
 * must turn into the declared defaults.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SupportTestUtil.h"
#include "runtime/RegExp.h"
#include "compat/avatar/Utf8StringOperation.h"

using namespace supporttest;
using U = Utf8StringOperation;

TEST(Utf8StringOperation, LengthCharAndCode) {
    EXPECT_EQ(U::stringLength("aé中"), 3);
    EXPECT_EQ(U::stringLength(""), 0);
    struct Case { double index; const char* ch; };
    // A fractional index is cut to its whole part, so 1.9 reads position 1. Yet -0.5 gives empty
    // text and not "a", so the sign has to be tested before the cut, which would turn it into 0.
    for (Case c : {Case{2, "中"}, Case{3, ""}, Case{-1, ""}, Case{-0.5, ""}, Case{0, "a"}, Case{1.9, "é"}})
        EXPECT_EQ(U::stringCharAt("aé中", c.index), c.ch) << c.index;
    EXPECT_EQ(U::stringCharCodeAt("aé中", 1), 233);
    EXPECT_EQ(U::stringCharCodeAt("aé中", 2.5), 20013);
    // Past the end the code is NaN, whereas stringCharAt answers empty text for the same index.
    EXPECT_TRUE(std::isnan(U::stringCharCodeAt("aé中", 3)));
    EXPECT_EQ(U::stringCharCodeAt("😀", 0), 0x1F600);
    // A sequence cut off at the end.
    EXPECT_EQ(thrownText([] { U::stringLength("a\xE4\xB8"); }), "Invalid UTF8");
    EXPECT_EQ(thrownText([] { U::stringCharAt("a\xE4\xB8", 1); }), "Invalid UTF8");
}

TEST(Utf8StringOperation, Searching) {
    EXPECT_EQ(U::stringIndexOf("aé中é", Dynamic("é"), 2), 3);
    EXPECT_EQ(U::stringIndexOf("aé中é", Dynamic("é"), -5), 1);
    // A null search value is looked up as the word "undefined", found here at position 2.
    EXPECT_EQ(U::stringIndexOf("x undefined", Dynamic()), 2);
    EXPECT_EQ(U::stringIndexOf("abc", Dynamic("")), 0);
    // A start beyond the end is pulled back to the length, so the empty text is found at 3 and not
    // at 5.
    EXPECT_EQ(U::stringIndexOf("abc", Dynamic(""), 5), 3);
    struct Last { const char* s; const char* find; double start; int r; };
    // The start is the last position where a match may begin: "ab" in "abab" from 1 gives 0,
    // because the match at 2 lies beyond it. 2147483647 means from the end, and NaN does the same.
    // Empty text is found at the last character, 2 for "abc", and not at the length.
    for (Last c : {Last{"", "", 2147483647.0, -1}, Last{"abc", "", 2147483647.0, 2}, Last{"abab", "ab", 2147483647.0, 2},
                   Last{"abab", "ab", 1, 0}, Last{"abab", "ab", -1, -1}, Last{"中中", "中", NAN, 1}})
        EXPECT_EQ(U::stringLastIndexOf(c.s, Dynamic(c.find), c.start), c.r) << c.s << " " << c.start;
}

TEST(Utf8StringOperation, SubstringsOfAsciiAndChinese) {
    struct Case { double a, b; const char* slice; const char* substr; const char* substring; };
    // Same positions over an ASCII and a Chinese text of six code points.
    const Case cases[] = {
        {-2, 2147483647.0, "ef", "ef", "abcdef"}, {4, 2, "", "ef", "cd"},   {2, -1, "cde", "cdef", "ab"},
        {-3, 2, "", "de", "ab"},                  {1, -2, "bcd", "bcde", "a"}, {-1, -1, "", "", ""},
        {2, 2147483647.0, "cdef", "cdef", "cdef"}, {4, 1, "", "e", "bcd"},    {3, -1, "de", "def", "abc"},
    };
    const String ascii = "abcdef", chinese = "一二三四五六";
    auto toChinese = [](const String& s) {
        static const char* map[] = {"一", "二", "三", "四", "五", "六"};
        String r;
        // Each letter picks the numeral at the same place, "c" the third, so one expected text
        // serves both alphabets. The expected texts may therefore hold only the letters a to f.
        for (char c : s) r += map[c - 'a'];
        return r;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U::stringSlice(ascii, c.a, c.b), c.slice) << "slice " << c.a << "," << c.b;
        EXPECT_EQ(U::stringSubStr(ascii, c.a, c.b), c.substr) << "substr " << c.a << "," << c.b;
        EXPECT_EQ(U::stringSubString(ascii, c.a, c.b), c.substring) << "substring " << c.a << "," << c.b;
        EXPECT_EQ(U::stringSlice(chinese, c.a, c.b), toChinese(c.slice));
        EXPECT_EQ(U::stringSubStr(chinese, c.a, c.b), toChinese(c.substr));
        EXPECT_EQ(U::stringSubString(chinese, c.a, c.b), toChinese(c.substring));
    }
    // NaN acts as 0 both as a start and as a length, hence "ab" here and empty text on the next
    // line.
    EXPECT_EQ(U::stringSubStr("abcdef", NAN, 2), "ab");
    EXPECT_EQ(U::stringSubStr("abcdef", 1, NAN), "");
}

TEST(Utf8StringOperation, Split) {
    struct Case { const char* s; Dynamic delimiter; const char* pieces; };
    // A null delimiter leaves the text whole, while an empty one cuts it into code points. The
    // number 0 splits at the character "0", and an empty Array behaves like empty text.
    const Case cases[] = {
        {"a,b,,c", Dynamic(","), "a|b||c"}, {"aé", Dynamic(""), "a|é"}, {"1x2x3", Dynamic(), "1x2x3"},
        {"10203", Dynamic(0), "1|2|3"},     {"", Dynamic(""), ""},      {"中文", Dynamic(make<Array>()), "中|文"},
        {"a1b22c", Dynamic(make<RegExp>("\\d+", "g")), "a|b|c"},
    };
    for (const Case& c : cases) EXPECT_EQ(U::stringSplit(c.s, c.delimiter)->join("|"), c.pieces) << c.s;
    // The joined text cannot tell an empty array from an array holding one empty string, so the
    // length is checked separately.
    EXPECT_EQ(U::stringSplit("", Dynamic(""))->length(), 0);
    EXPECT_EQ(U::stringSplit("a,b,,c", Dynamic(","))->length(), 4);
}

TEST(Utf8StringOperation, ReflectionTakesDefaultsForNull) {
    EXPECT_EQ(staticNames("avatar.Utf8StringOperation"),
              (std::vector<String>{"stringSubStr", "stringSubString", "stringSlice", "stringLength", "stringIndexOf",
                                   "stringLastIndexOf", "stringCharAt", "stringCharCodeAt", "stringSplit"}));
    const char* path = "avatar.Utf8StringOperation";
    // A null length takes the default and reads to the end; converted to 0 it would give empty
    // text.
    EXPECT_EQ(callStatic(path, "stringSubStr", {Dynamic("abcdef"), Dynamic(2), Dynamic()}).asString(), "cdef");
    EXPECT_EQ(callStatic(path, "stringSlice", {Dynamic("abcdef"), Dynamic("1")}).asString(), "bcdef");
    EXPECT_EQ(callStatic(path, "stringCharCodeAt", {Dynamic("aé中"), Dynamic(2.5)}).asFloat(), 20013);
}
