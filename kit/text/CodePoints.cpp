#include "kit/text/CodePoints.h"
#include <cstdint>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kIllFormed = 0xFFFFFFFF;

// Any byte of the eight at p at or above 0x80.
inline bool anyHighBit(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & 0x8080808080808080ull) != 0;
}

// The sequence that starts at p[i] (i < n): the bytes it takes and its code point, or
// kIllFormed and the length of the maximal ill-formed subpart there. The second byte's
// range is what rules out overlong forms (E0, F0), surrogates (ED) and code points past
// U+10FFFF (F4); C0, C1 and F5 to FF never start a sequence.
inline size_t sequence(const unsigned char* p, size_t i, size_t n, char32_t& cp) {
    unsigned c = p[i];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t need;
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;
        else if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;
        else if (c == 0xF4) hi = 0x8F;
    } else {
        cp = kIllFormed;
        return 1;
    }
    for (size_t k = 1; k <= need; ++k) {
        unsigned b = i + k < n ? p[i + k] : 0;
        if (b < lo || b > hi) {
            cp = kIllFormed;
            return k;
        }
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
    }
    return need + 1;
}

}  // namespace

std::u32string CodePoints::decode(const String& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size(), i = 0;
    std::u32string out(n, U'\0');
    char32_t* o = out.data();
    while (i < n) {
        if (i + 8 <= n && !anyHighBit(p + i)) {
            for (int k = 0; k < 8; ++k) *o++ = p[i + k];
            i += 8;
            continue;
        }
        char32_t cp;
        i += sequence(p, i, n, cp);
        *o++ = cp == kIllFormed ? kReplacement : cp;
    }
    out.resize(size_t(o - out.data()));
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

size_t CodePoints::validLength(const char* bytes, size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < size) {
        if (i + 8 <= size && !anyHighBit(p + i)) {
            i += 8;
            continue;
        }
        char32_t cp;
        size_t k = sequence(p, i, size, cp);
        if (cp == kIllFormed) return i;
        i += k;
    }
    return size;
}

String CodePoints::wellFormed(const char* bytes, size_t size) {
    size_t good = validLength(bytes, size);
    if (good == size) return String(bytes, size);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    String out;
    out.reserve(size + size / 8);
    size_t i = 0;
    while (i < size) {
        out.append(bytes + i, good);
        i += good;
        if (i == size) break;
        char32_t cp;
        i += sequence(p, i, size, cp);
        out += "\xEF\xBF\xBD";
        good = validLength(bytes + i, size - i);
    }
    return out;
}
