#pragma once
// UTF-8 text and Unicode code points, as the text fields count them. Bytes that are not
// well-formed UTF-8 read as U+FFFD, one for each maximal ill-formed subpart (the longest
// start of a sequence that could still have become valid, else one byte), so overlong
// forms, surrogates, code points above U+10FFFF, stray continuation bytes and cut-off
// sequences never get further than here.
#include <string>
#include "runtime/Dynamic.h"

class CodePoints {
public:
    static std::u32string decode(const String& s);
    static String encode(const std::u32string& s);
    // Appends one code point to UTF-8 text.
    static void append(String& out, char32_t c);

    // The length of the longest well-formed prefix of the bytes (size when all of it is).
    static size_t validLength(const char* bytes, size_t size);
    static bool isValid(const String& s) { return validLength(s.data(), s.size()) == s.size(); }
    // The bytes as well-formed UTF-8 text: the ill-formed subparts replaced.
    static String wellFormed(const char* bytes, size_t size);
    static String wellFormed(const String& s) { return wellFormed(s.data(), s.size()); }
};
