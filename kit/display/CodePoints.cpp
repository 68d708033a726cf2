/*
 * Converts text between UTF-8 bytes and code points, replacing malformed input instead of failing.
 */
#include "kit/display/CodePoints.h"

std::u32string CodePoints::decode(const String& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        // The lead byte's top bits tell how many continuation bytes follow, each adding six bits:
        // E4 BD A0 starts with 4 and n = 2 and ends as U+4F60.
        if (c < 0x80) { cp = c; n = 0; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 2; }
        else if ((c >> 3) == 30) { cp = c & 0x07; n = 3; }
        else { cp = 0xFFFD; n = 0; }
        ++i;
        for (int k = 0; k < n; ++k, ++i) {
            // Breaking skips the ++i, so the byte that did not fit is read again as a new start:
            // C3 41 gives U+FFFD and then "A".
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 2) { cp = 0xFFFD; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        }
        out += cp;
    }
    return out;
}

String CodePoints::encode(const std::u32string& s) {
    String out;
    out.reserve(s.size());
    for (char32_t c : s) append(out, c);
    return out;
}

void CodePoints::append(String& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits, the exact reverse of decode.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
