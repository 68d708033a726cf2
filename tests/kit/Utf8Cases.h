#pragma once
// Byte strings that are and are not well-formed UTF-8, each with the text it reads as:
// every maximal ill-formed subpart (the longest start of a sequence that could still have
// become valid, else a single byte) turns into one U+FFFD.
#include <string>
#include <vector>

namespace utf8cases {

struct Case {
    const char* what;
    std::string bytes;
    std::string text;
};

inline const std::vector<Case>& all() {
    using namespace std::string_literals;
    static const std::string R = "\xEF\xBF\xBD";  // U+FFFD
    static const std::vector<Case> cases = {
        // Well-formed, 1 to 4 bytes, at the edges of each length and range.
        {"ascii and NUL", "a\0\x7F"s, "a\0\x7F"s},
        {"two bytes", "\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
        {"three bytes", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
        {"U+FFFD itself", R, R},
        {"chinese", "更新完成", "更新完成"},
        {"four bytes", "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        // Overlong forms: the lead or the second byte is already wrong.
        {"overlong C0", "\xC0\x80", R + R},
        {"overlong C1", "x\xC1\xBFy", "x" + R + R + "y"},
        {"overlong E0", "\xE0\x80\xAF", R + R + R},
        {"overlong E0 high", "\xE0\x9F\xBF", R + R + R},
        {"overlong F0", "\xF0\x80\x80\xAF", R + R + R + R},
        {"overlong F0 high", "\xF0\x8F\xBF\xBF", R + R + R + R},
        // Surrogates, alone and as a pair.
        {"surrogate ED A0 80", "\xED\xA0\x80", R + R + R},
        {"surrogate ED BF BF", "a\xED\xBF\xBF", "a" + R + R + R},
        {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", R + R + R + R + R + R},
        // Beyond U+10FFFF, and bytes that start nothing.
        {"F4 90", "\xF4\x90\x80\x80", R + R + R + R},
        {"F5", "\xF5\x80\x80\x80", R + R + R + R},
        {"F7", "\xF7\xBF\xBF\xBF", R + R + R + R},
        {"F8 five bytes", "\xF8\x88\x80\x80\x80", R + R + R + R + R},
        {"FC six bytes", "\xFC\x84\x80\x80\x80\x80", R + R + R + R + R + R},
        {"FE FF", "\xFE\xFF", R + R},
        // Cut off at the end: the start of a sequence is one replacement.
        {"cut 2 of 2", "a\xC3", "a" + R},
        {"cut 2 of 3", "a\xE4\xB8", "a" + R},
        {"cut 3 of 4", "a\xF0\x9F\x98", "a" + R},
        {"cut 2 of 4", "\xF0\x9F", R},
        // Cut off inside: the next byte is read again.
        {"cut before ascii", "\xE4\xB8x\xF0\x9F\x98y", R + "x" + R + "y"},
        {"cut before a lead", "\xE4\xB8\xE4\xB8\xAD", R + "中"},
        // Stray continuation bytes.
        {"stray", "\x80", R},
        {"strays between", "a\x80\xBF" "b", "a" + R + R + "b"},
        {"stray after a whole", "中\x80", "中" + R},
        // The example of the Unicode standard (table 3-8).
        {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + R + R + R + "b" + R + "c" + R + R + "d"},
        // Past a run of ASCII long enough to be skipped in blocks.
        {"after a long ascii run", "abcdefghijklmnopq\xFFrstuvwxyz012345\xC3", "abcdefghijklmnopq" + R + "rstuvwxyz012345" + R},
    };
    return cases;
}

}  // namespace utf8cases
