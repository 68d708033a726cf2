#pragma once
// UTF-8 text and Unicode code points, as the text fields count them.
#include <string>
#include "runtime/Dynamic.h"

class CodePoints {
public:
    // A malformed sequence becomes U+FFFD.
    static std::u32string decode(const String& s);
    static String encode(const std::u32string& s);
    // Appends one code point to UTF-8 text.
    static void append(String& out, char32_t c);
};
