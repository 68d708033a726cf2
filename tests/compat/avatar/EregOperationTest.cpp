/*
 * Checks the regular expression helpers and the adapter class: matching, replacing, splitting and
 * stepping through a text with repeated exec calls. Results are turned into text so that null, an
 * empty list and an empty match stay distinguishable. A global expression remembers its place
 * between calls, so the order of calls inside the exec tests is part of what they check.
 */
#include <gtest/gtest.h>
#include "SupportTestUtil.h"
#include "runtime/RegExp.h"
#include "compat/avatar/EregOperation.h"
#include "compat/avatar/FlashRegExpAdapter.h"

using namespace supporttest;

namespace {
// Takes null or an array and nothing else. A null item inside the array prints as <null>, which
// tells a group that took no part from one that matched empty text.
String joinedOrNull(const Dynamic& v) {
    if (v.isNull()) return "<null>";
    auto* a = v.as<Array>();
    String r = "[";
    for (int i = 0; i < a->length(); ++i) r += (i ? "," : "") + text(a->get(i));
    return r + "]";
}
}  // namespace

TEST(EregOperation, Match) {
    struct Case { Dynamic pattern; const char* flags; const char* text; const char* result; };
    // Without g the result is the first match followed by its groups, and a repeated group holds
    // its last round, "2." for 10.1.2.3. With g it is every whole match and no groups. No match
    // gives an empty list with g but null without. The pattern x* matches emptily at all four
    // positions of "abc", hence four empty items.
    const Case cases[] = {
        {Dynamic("(\\d{1,3}\\.){3}\\d{1,3}"), "", "ip 10.1.2.3 here", "[10.1.2.3,2.]"},
        {Dynamic("a"), "g", "banana", "[a,a,a]"},
        {Dynamic("a"), "", "banana", "[a]"},
        {Dynamic("x"), "g", "banana", "[]"},
        {Dynamic("x"), "", "banana", "<null>"},
        {Dynamic("x*"), "g", "abc", "[,,,]"},
        {Dynamic("(a)|(b)"), "", "b", "[b]"},
        {Dynamic("^a"), "g", "aaa", "[a,a,a]"},
        {Dynamic("."), "gu", "中文", "[中,文]"},
        {Dynamic(), "g", "abc", "[]"},
        {Dynamic(), "", "abc", "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinedOrNull(EregOperation::match(c.pattern, Dynamic(c.flags), c.text)), c.result)
            << text(c.pattern) << " /" << c.flags;
    String error = thrownText([] { EregOperation::match(Dynamic("(a"), Dynamic(""), "a"); });
    EXPECT_EQ(error.rfind("Regexp compilation error : ", 0), 0u);
    // The message must end with the pattern; " in (a" is six characters long.
    EXPECT_EQ(error.substr(error.size() - 6), " in (a");
    // A plain text is not accepted as a pattern here, although "abc" does contain it.
    EXPECT_TRUE(EregOperation::matchReg("abc", Dynamic("a")).isNull());
    EXPECT_EQ(joinedOrNull(EregOperation::matchReg("a1b2", Dynamic(make<RegExp>("\\d", "g")))), "[1,2]");
}

TEST(EregOperation, Replace) {
    struct Case { const char* pattern; const char* flags; const char* by; const char* result; };
    // $1 inserts the first group, but $2 has no group to refer to and stays as written.
    for (Case c : {Case{"o", "g", "0", "f00"}, Case{"o", "", "0", "f0o"}, Case{"(o)", "", "[$1]", "f[o]o"},
                   Case{"(o)", "", "[$2]", "f[$2]o"}})
        EXPECT_EQ(EregOperation::replace(c.pattern, c.flags, "foo", c.by), c.result);
    // A text pattern is taken literally and replaces only its first occurrence, so the dot does
    // not match any character. A null replacement becomes the word "null", and a null pattern
    // leaves the text alone.
    EXPECT_EQ(EregOperation::replaceByERegStr("a.b.c", Dynamic("."), Dynamic("-")), "a-b.c");
    EXPECT_EQ(EregOperation::replaceByERegStr("a.b.c", Dynamic("."), Dynamic()), "anullb.c");
    EXPECT_EQ(EregOperation::replaceByERegStr("a.b.c", Dynamic(), Dynamic("-")), "a.b.c");
    // Given a real expression, $$ in the replacement stands for a single dollar sign.
    EXPECT_EQ(EregOperation::replaceByERegStr("a.b.c", Dynamic(make<RegExp>("\\.", "g")), Dynamic("$$")), "a$b$c");
}

TEST(EregOperation, RegExecWalksAGlobalExpression) {
    Dynamic re(make<RegExp>("\\d", "g"));
    std::vector<String> seen;
    // The third call finds nothing more and also resets the place, so the fourth starts over with
    // 1.
    for (int i = 0; i < 4; ++i) seen.push_back(joinedOrNull(EregOperation::regExec(re, "a1b2", Dynamic())));
    EXPECT_EQ(seen, (std::vector<String>{"[1]", "[2]", "<null>", "[1]"}));
    // The third argument sets where a global search begins; index 3 holds the 2.
    EXPECT_EQ(joinedOrNull(EregOperation::regExec(re, "a1b2", Dynamic(3))), "[2]");
    Dynamic plain(make<RegExp>("(\\w)(\\d)", ""));
    // Without g the start index has no effect: the match is still a1 at the beginning, not b2.
    EXPECT_EQ(joinedOrNull(EregOperation::regExec(plain, "a1b2", Dynamic(2))), "[a1,a,1]");
    EXPECT_EQ(thrownText([] { EregOperation::regExec(Dynamic(), "a", Dynamic()); }), "Null Object Reference");
}

TEST(EregOperation, Split) {
    EXPECT_EQ(EregOperation::split("a1b2c", Dynamic(make<RegExp>("\\d", "g")))->join("|"), "a|b|c");
    EXPECT_EQ(EregOperation::split("a,b", Dynamic(","))->join("|"), "a|b");
    TraceCapture traces;
    // An unsupported separator gives an empty array and one warning line instead of an exception.
    EXPECT_EQ(EregOperation::split("a5b", Dynamic(5))->length(), 0);
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_NE(traces.lines()[0].find("--------------->Warning: split Not Implemented"), String::npos);
}

TEST(FlashRegExpAdapter, Exec) {
    auto global = make<FlashRegExpAdapter>("\\d", "g");
    std::vector<String> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(joinedOrNull(global->exec("a1b2")));
    EXPECT_EQ(seen, (std::vector<String>{"[1]", "[2]", "<null>", "[1]"}));

    auto plain = make<FlashRegExpAdapter>("(\\w)(\\d)", "");
    EXPECT_EQ(joinedOrNull(plain->exec("a1b2")), "[a1,a,1]");
    EXPECT_EQ(joinedOrNull(plain->exec("a1b2")), "[a1,a,1]");

    auto tested = make<FlashRegExpAdapter>("\\d", "g");
    EXPECT_TRUE(tested->test("a1b2"));
    EXPECT_EQ(joinedOrNull(tested->exec("a1b2")), "[1]");
    // test only asks and does not advance, so the exec after it still gets the next unread digit.
    EXPECT_TRUE(tested->test("a1b2"));
    EXPECT_EQ(joinedOrNull(tested->exec("a1b2")), "[2]");
    // The processed size counts from the start of the full text: the match of 2 ends at 4.
    EXPECT_EQ(tested->getField("_lastTestedStringProcessedSize").toInt(), 4);

    auto anchored = make<FlashRegExpAdapter>("^a", "g");
    // Each call searches only the rest of the text, so the anchor fits again at every step until
    // nothing is left.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(joinedOrNull(anchored->exec("aaa")), "[a]");
    EXPECT_EQ(joinedOrNull(anchored->exec("aaa")), "<null>");

    auto restart = make<FlashRegExpAdapter>("\\d", "g");
    restart->exec("a1b2");
    EXPECT_EQ(joinedOrNull(restart->exec("9x")), "[9]");  // a new text starts at its beginning

    // The group that took no part keeps its place as null, whereas EregOperation::match gives only
    // [b] for the same input.
    EXPECT_EQ(joinedOrNull(make<FlashRegExpAdapter>("(a)|(b)", "")->exec("b")), "[b,<null>,b]");
    // An unknown flag is accepted at construction; the error appears at the first use.
    auto bad = make<FlashRegExpAdapter>("a", "x");
    EXPECT_NE(thrownText([&] { bad->exec("a"); }).find("Regexp compilation error"), String::npos);
}

TEST(FlashRegExpAdapter, Reflection) {
    ClassInfo* c = ClassRegistry::find("avatar.FlashRegExpAdapter");
    ASSERT_NE(c, nullptr);
    Ref<Object> re = c->create({Dynamic("b"), Dynamic("g")});
    std::vector<String> members;
    for (auto& m : c->ownMembers()) members.push_back(m.name);
    // Fields and methods are compared as one ordered list, so registration order matters here as
    // well.
    EXPECT_EQ(members, (std::vector<String>{"_ereg", "_global", "_lastTestedString", "_restOfLastTestedString",
                                            "_lastTestedStringProcessedSize", "exec", "test", "map", "match",
                                            "matched", "matchedLeft", "matchedPos", "matchedRight", "matchSub",
                                            "replace", "split"}));
    EXPECT_TRUE(re->getField("_global").asBool());
    // Replaces both letters because the g passed to create made the expression global.
    EXPECT_EQ(re->callMethod("replace", {Dynamic("abcb"), Dynamic("x")}).asString(), "axcx");
    EXPECT_NE(ClassRegistry::find("avatar._Compat.FlashRegExpExecResult"), nullptr);
}
