/*
 * Exercises RegExp from C++ and by reflection: flags, groups, byte positions, windows,
 * replacement, splitting, errors and the shared pattern cache. A RegExp object remembers its last
 * match, and matched, matchedPos and their relatives read that state, so they need a successful
 * match first. Failures arrive as a DynamicException, whose text the tests compare through a small
 * helper.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/RegExp.h"

namespace {
// The marker returned when nothing is thrown cannot be mistaken for an error text, so a missing
// exception fails the comparison.
String thrownRegExpText(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        return e.value().toString();
    }
    return "<nothing thrown>";
}
String joined(const Ref<Array>& a) { return a->join("|"); }
}  // namespace

TEST(RegExp, FlagsChangeWhatMatches) {
    struct Case { const char* pattern; const char* flags; const char* text; bool found; };
    const Case cases[] = {
        {"abc", "", "xxABC", false},
        {"abc", "i", "xxABC", true},
        {"^b", "", "a\nb", false},
        {"^b", "m", "a\nb", true},
        {"a.b", "", "a\nb", false},
        {"a.b", "s", "a\nb", true},
        {"^.$", "", "中", false},  // three bytes without u
        {"^.$", "u", "中", true},
        {"^...$", "", "中", true},
    };
    for (const Case& c : cases) {
        auto re = make<RegExp>(c.pattern, c.flags);
        EXPECT_EQ(re->match(c.text), c.found) << c.pattern << " /" << c.flags << " on " << c.text;
    }
    EXPECT_TRUE(make<RegExp>("a", "g")->global);
    EXPECT_FALSE(make<RegExp>("a", "im")->global);
}

TEST(RegExp, GroupsAndPositionsAreBytes) {
    auto re = make<RegExp>("((?:é)+)(x)?(中)", "");  // without u, "é+" would repeat only its last byte
    ASSERT_TRUE(re->match("ab éé中 z"));
    EXPECT_EQ(re->matched(0).asString(), "éé中");
    EXPECT_EQ(re->matched(1).asString(), "éé");
    EXPECT_TRUE(re->matched(2).isNull());  // did not take part
    EXPECT_EQ(re->matched(3).asString(), "中");
    EXPECT_EQ(re->matchedLeft(), "ab ");
    EXPECT_EQ(re->matchedRight(), " z");
    Dynamic pos = re->matchedPos();
    // "ab " takes 3 bytes; two é of 2 bytes each and one 中 of 3 give the length 7.
    EXPECT_EQ(pos.get("pos").asInt(), 3);
    EXPECT_EQ(pos.get("len").asInt(), 7);
    // The pattern has three groups, so 4 is out of range and gets the same message as having no
    // match.
    EXPECT_EQ(thrownRegExpText([&] { re->matched(4); }), "regexp_matched - no valid match");
    // A failed match drops the earlier result; stale groups must not be readable afterwards.
    EXPECT_FALSE(re->match("nothing"));
    EXPECT_TRUE(re->matchedPos().isNull());
    EXPECT_EQ(thrownRegExpText([&] { re->matched(0); }), "regexp_matched - no valid match");
}

TEST(RegExp, MatchSubSearchesAWindow) {
    auto re = make<RegExp>("\\d", "");
    EXPECT_TRUE(re->matchSub("a1b2", 2));
    EXPECT_EQ(re->matched(0).asString(), "2");
    int pos = -1, len = -1;
    ASSERT_TRUE(re->lastMatch(pos, len));
    // The position counts from the start of the whole text, not from the window's start at 2.
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(re->matchSub("a1b2", 2, 1));  // only "b"
    // A start beyond the text is simply no match, not an error.
    EXPECT_FALSE(re->matchSub("a1b2", 10));
    auto anchored = make<RegExp>("^b", "");
    EXPECT_FALSE(anchored->matchSub("ab", 1));  // ^ stays the start of the text
}

TEST(RegExp, Replace) {
    struct Case { const char* pattern; const char* flags; const char* text; const char* by; const char* result; };
    // In the replacement only $$ and the number of an existing group are special: $$ becomes one
    // $, while $0, $& and $x stay as written. A group that took no part inserts nothing, so
    // "<$1$2>" gives <a> and then <b>. With g, an empty match counts before each character and at
    // the end, hence "-a-b-c-".
    const Case cases[] = {
        {"o", "g", "foo", "0", "f00"},
        {"o", "", "foo", "0", "f0o"},
        {"(o)", "", "foo", "[$1]", "f[o]o"},
        {"(o)", "", "foo", "[$2]", "f[$2]o"},  // no group 2: kept as written
        {"(o)", "", "foo", "$$$0$&$x", "f$$0$&$xo"},
        {"(a)|(b)", "g", "ab", "<$1$2>", "<a><b>"},
        {"x*", "g", "abc", "-", "-a-b-c-"},
        {".", "gu", "中文", "[$&]", "[$&][$&]"},
        {"", "g", "", "!", "!"},
    };
    for (const Case& c : cases) {
        auto re = make<RegExp>(c.pattern, c.flags);
        EXPECT_EQ(re->replace(c.text, c.by), c.result) << c.pattern << " /" << c.flags;
    }
}

TEST(RegExp, SplitAndMap) {
    EXPECT_EQ(joined(make<RegExp>("\\d", "g")->split("a1b2c")), "a|b|c");
    // Without g only the first match splits the text.
    EXPECT_EQ(joined(make<RegExp>("\\d", "")->split("a1b2c")), "a|b2c");
    // Separators at the ends or side by side leave empty pieces, which are kept.
    EXPECT_EQ(joined(make<RegExp>(",", "g")->split(",a,,b,")), "|a||b|");
    // Empty matches split between characters but add no empty piece at either end.
    EXPECT_EQ(joined(make<RegExp>("x*", "g")->split("abc")), "a|b|c");
    EXPECT_EQ(joined(make<RegExp>("z", "g")->split("abc")), "abc");
    auto re = make<RegExp>("\\d+", "g");
    // The callback receives the RegExp itself, so the current match must be in place before each
    // call for matched(0) to give 12 and then 3.
    String r = re->map("a12b3", closure([](const DynArgs& a) {
        return Dynamic("<" + a[0].callMethod("matched", {Dynamic(0)}).toString() + ">");
    }));
    EXPECT_EQ(r, "a<12>b<3>");
}

TEST(RegExp, CompilationErrorsAndBadFlags) {
    String text = thrownRegExpText([] { RegExp("(a", ""); });
    // Finding the prefix at position 0 is a test for "starts with"; the library's own message
    // follows it, and the pattern comes last.
    EXPECT_EQ(text.rfind("Regexp compilation error : ", 0), 0u) << text;
    EXPECT_NE(text.find("missing closing parenthesis"), String::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 6), " in (a");
    // An unknown flag gives an object whose every use fails.
    auto bad = make<RegExp>("a", "x");
    // The object was built outside the helper, so a throw from the constructor would fail the
    // test; the error has to wait for each use.
    EXPECT_NE(thrownRegExpText([&] { bad->match("a"); }).find("Regexp compilation error"), String::npos);
    EXPECT_NE(thrownRegExpText([&] { bad->replace("a", "b"); }).find("Regexp compilation error"), String::npos);
}

TEST(RegExp, CatastrophicPatternEndsWithAnError) {
    // The final ! makes the match fail only after the run of a's has been divided in a huge number
    // of ways. The search must stop with an error, not answer false.
    String text(5000, 'a');
    text += '!';
    auto start = std::chrono::steady_clock::now();
    String error = thrownRegExpText([&] { make<RegExp>("^(a+)+$", "")->match(text); });
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(error.rfind("Regexp match error : ", 0), 0u) << error;
    // A generous bound, meant to catch a search that runs away and not to measure speed.
    EXPECT_LT(seconds, 5.0);
    // Nested quantifiers with back-tracking through alternation, the other classic.
    error = thrownRegExpText([&] { make<RegExp>("(a|aa)+$", "")->match(String(60, 'a') + "b"); });
    EXPECT_EQ(error.rfind("Regexp match error : ", 0), 0u) << error;
}

TEST(RegExp, CacheIsSharedAcrossThreadsAndBounded) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 400; ++i) {
                // The threads walk through the same 300 patterns one step apart, so they often ask
                // for the same one at about the same time, and the last 100 rounds return to
                // earlier ones.
                String digits = std::to_string((i + t) % 300);
                auto re = make<RegExp>("x" + digits + "(y)", "g");
                // The match "x", digits, "y" is replaced by its group "y", so a result other than
                // "ay" means that a thread got a wrong pattern.
                if (re->replace("ax" + digits + "y", "$1") != "ay") ++wrong;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(RegExp::cachedPatterns(), RegExp::CacheCapacity);
}

TEST(RegExp, ReachableByReflection) {
    ClassInfo* c = ClassRegistry::find("RegExp");
    ASSERT_NE(c, nullptr);
    Ref<Object> re = c->create({Dynamic("b(.)"), Dynamic("g")});
    EXPECT_TRUE(re->getField("global").asBool());
    EXPECT_TRUE(re->callMethod("match", {Dynamic("abc")}).asBool());
    EXPECT_EQ(re->callMethod("matched", {Dynamic(1)}).asString(), "c");
    // Both matches give way to their second character: "bc" to c and "bd" to d.
    EXPECT_EQ(re->callMethod("replace", {Dynamic("abcabd"), Dynamic("$1")}).asString(), "acad");
}
