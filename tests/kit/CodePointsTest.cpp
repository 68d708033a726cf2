/*
 * Checks UTF-8 decoding, encoding, repair and validation against one another, first over the
 * shared table of cases and then on fixed strings. Repairing must equal decoding and encoding
 * again, and the validity check must agree with whether the repair changes anything.
 */
#include <gtest/gtest.h>
#include "Utf8Cases.h"
#include "kit/text/CodePoints.h"

TEST(CodePoints, EachMaximalIllFormedSubpartBecomesOneReplacement) {
    for (const auto& c : utf8cases::all()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CodePoints::wellFormed(c.bytes), c.text);
        EXPECT_EQ(CodePoints::encode(CodePoints::decode(c.bytes)), c.text);
        bool valid = c.bytes == c.text;
        EXPECT_EQ(CodePoints::isValid(c.bytes), valid);
        EXPECT_TRUE(CodePoints::isValid(c.text));
        // The well-formed prefix ends where the text first differs from the bytes.
        size_t same = 0;
        while (same < c.bytes.size() && same < c.text.size() && c.bytes[same] == c.text[same]) ++same;
        EXPECT_EQ(CodePoints::validLength(c.bytes.data(), c.bytes.size()), valid ? c.bytes.size() : same);
    }
}

TEST(CodePoints, DecodesToScalarValuesAndCountsThem) {
    EXPECT_EQ(CodePoints::decode("a\xC2\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), (std::u32string{U'a', 0xA9, 0x4E2D, 0x1F600}));
    EXPECT_EQ(CodePoints::decode("\xF4\x8F\xBF\xBF"), std::u32string(1, char32_t(0x10FFFF)));
    // These bytes would encode a surrogate, which UTF-8 forbids. A0 cannot follow ED, so no two
    // bytes belong together and each gets its own replacement.
    EXPECT_EQ(CodePoints::decode("\xED\xA0\x80"), std::u32string(3, char32_t(0xFFFD)));
    // Long ASCII runs around sequences of every length.
    std::string s;
    std::u32string want;
    // Each round adds 18, 19 or 20 bytes, so the sequences fall at changing offsets and would
    // expose a decoder that handles ASCII in blocks and misses the block's edge.
    for (int i = 0; i < 40; ++i) {
        s += "0123456789abcdef";
        want += U"0123456789abcdef";
        s += i % 3 == 0 ? "\xC2\xA9" : i % 3 == 1 ? "\xE4\xB8\xAD" : "\xF0\x9F\x98\x80";
        want += i % 3 == 0 ? char32_t(0xA9) : i % 3 == 1 ? char32_t(0x4E2D) : char32_t(0x1F600);
    }
    EXPECT_EQ(CodePoints::decode(s), want);
    EXPECT_TRUE(CodePoints::isValid(s));
    EXPECT_EQ(CodePoints::encode(want), s);
    EXPECT_EQ(CodePoints::decode(""), U"");
    EXPECT_EQ(CodePoints::wellFormed(""), "");
}
