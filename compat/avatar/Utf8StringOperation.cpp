/*
 * Turns code-point positions into byte offsets, searches and cuts on bytes, and turns found
 * offsets back into code points. CodePoints does both conversions by walking the text from its
 * start, so on non-ASCII text a call costs more the further its position lies. stringLength,
 * stringCharAt, stringCharCodeAt, stringSlice and stringSubStr walk strictly and fault on a
 * sequence cut off at the end, while the searches, stringSubString and splitText accept it. The
 * registration wraps the string methods in functions that fill in null or absent arguments.
 */
#include "compat/avatar/Utf8StringOperation.h"
#include <cmath>
#include <cstring>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/RegExp.h"

namespace {

// Code-point view of a text: positions by walking lead bytes, or bytes when all ASCII.
class CodePoints {
public:
    // strict: a sequence cut off at the end faults "Invalid UTF8" when the walk reaches it.
    CodePoints(const String& s, bool strict) : _s(s), _strict(strict), _ascii(Utf8StringOperation::isAscii(s)) {}

    int64_t length() const {
        if (_ascii) return int64_t(_s.size());
        int64_t n = 0;
        for (size_t p = 0; p < _s.size(); ++n) p = step(p);
        return n;
    }
    // Byte offset of code point cp (clamped to the end).
    size_t offset(int64_t cp) const {
        if (cp <= 0) return 0;
        // With ASCII text a code point is one byte, so the position is the offset once it is
        // capped at the size.
        if (_ascii) return size_t(std::min<int64_t>(cp, int64_t(_s.size())));
        size_t p = 0;
        for (int64_t i = 0; i < cp && p < _s.size(); ++i) p = step(p);
        return p;
    }
    // Code points before byte offset b.
    int64_t indexOf(size_t b) const {
        if (_ascii) return int64_t(b);
        int64_t n = 0;
        for (size_t p = 0; p < b && p < _s.size(); ++n) p = step(p);
        return n;
    }
    // Code points [from, from + count).
    String sub(int64_t from, int64_t count) const {
        if (count <= 0 || from < 0) return String();
        size_t a = offset(from);
        // The count is capped by what is left after a, so a huge default count such as 2147483647
        // simply means "to the end".
        if (_ascii) return _s.substr(a, size_t(std::min<int64_t>(count, int64_t(_s.size() - a))));
        size_t b = a;
        for (int64_t i = 0; i < count && b < _s.size(); ++i) b = step(b);
        return _s.substr(a, b - a);
    }
    size_t step(size_t p) const {
        size_t n = Utf8StringOperation::sequenceLength(uint8_t(_s[p]));
        // A lead byte may promise more bytes than the text still has. The lenient walk then treats
        // the remaining bytes as one last code point and stops at the end, so no offset ever
        // passes the size.
        if (p + n > _s.size()) {
            if (_strict) throwFault(Fault::InvalidUtf8);
            return _s.size();
        }
        return p + n;
    }
    bool ascii() const { return _ascii; }

private:
    // Held by reference, so the text must outlive this object.
    const String& _s;
    bool _strict;
    bool _ascii;
};

// Converting a double outside the int64_t range is undefined in C++, so infinities and huge values
// are capped at 9.0e18, just under the type's limit, and NaN becomes 0.
int64_t trunc64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.0e18) return int64_t(9.0e18);
    if (v <= -9.0e18) return -int64_t(9.0e18);
    return int64_t(v);
}

// An absent search argument reaches this as null through rawArg and so also searches for
// "undefined".
String searchText(const Dynamic& search) { return search.isNull() ? String("undefined") : search.toString(); }

// Position argument of a reflective call: null or absent takes the default.
double posArg(const DynArgs& a, size_t i, double def) {
    return (i < a.size() && !a[i].isNull()) ? a[i].toNumber() : def;
}
String utf8StringOperationTextArg(const DynArgs& a, size_t i) { return (i < a.size() && !a[i].isNull()) ? a[i].toString() : String(); }
Dynamic rawArg(const DynArgs& a, size_t i) { return i < a.size() ? a[i] : Dynamic(); }

}  // namespace

bool Utf8StringOperation::isAscii(const String& s) {
    const char* p = s.data();
    size_t n = s.size(), i = 0;
    // Tests eight bytes at once: the mask picks the top bit of each byte, which is set in every
    // byte of a multi-byte sequence. memcpy is used because p + i need not be aligned for a 64-bit
    // read.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < n; ++i)
        if (uint8_t(p[i]) & 0x80) return false;
    return true;
}

int Utf8StringOperation::stringLength(const String& s) { return int(CodePoints(s, true).length()); }

String Utf8StringOperation::stringCharAt(const String& s, double index) {
    // Tested before truncation: -0.5 would otherwise become 0 and return the first character.
    if (index < 0) return String();
    CodePoints cp(s, true);
    return cp.sub(trunc64(index), 1);
}

double Utf8StringOperation::stringCharCodeAt(const String& s, double index) {
    if (index < 0) return NAN;
    CodePoints cp(s, true);
    size_t p = cp.offset(trunc64(index));
    if (p >= s.size()) return NAN;
    size_t n = sequenceLength(uint8_t(s[p]));
    if (p + n > s.size()) throwFault(Fault::InvalidUtf8);
    // Indexed by sequence length; keeps the payload bits of the lead byte. For the bytes C3 A9,
    // 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 233.
    static const uint8_t leadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t v = uint8_t(s[p]) & leadMask[n];
    for (size_t i = 1; i < n; ++i) v = (v << 6) | (uint8_t(s[p + i]) & 0x3F);
    return double(v);
}

int Utf8StringOperation::stringIndexOf(const String& s, const Dynamic& search, double start) {
    String needle = searchText(search);
    CodePoints cp(s, false);
    size_t from = start < 0 ? 0 : cp.offset(trunc64(start));
    size_t found = s.find(needle, from);
    // The find works on bytes, so the hit is converted back: "a" in "éa" is found at byte 2 and
    // reported as 1.
    return found == String::npos ? -1 : int(cp.indexOf(found));
}

int Utf8StringOperation::stringLastIndexOf(const String& s, const Dynamic& search, double start) {
    String needle = searchText(search);
    CodePoints cp(s, false);
    // The byte size is never less than the code-point count, so size - 1 serves as a cheap upper
    // bound and offset clamps the rest. For an empty text the bound is -1, which the next test
    // turns into "not found".
    double limit = std::isnan(start) ? double(cp.length()) : std::min(double(s.size()) - 1, start);
    if (limit < 0) return -1;
    size_t from = cp.offset(trunc64(limit));
    size_t found = s.rfind(needle, from);
    return found == String::npos ? -1 : int(cp.indexOf(found));
}

String Utf8StringOperation::stringSlice(const String& s, double start, double end) {
    CodePoints cp(s, true);
    double n = double(cp.length());
    // Negative positions count from the end: for "abcdef", -3 and -1 become 3 and 5 and give "de".
    // A start still negative after this is raised to 0 below.
    if (start < 0) start += n;
    if (end < 0) end += n;
    if (start > end) return String();
    int64_t a = std::max<int64_t>(0, trunc64(start));
    int64_t b = std::min<int64_t>(trunc64(end), int64_t(n));
    return cp.sub(a, b - a);
}

String Utf8StringOperation::stringSubStr(const String& s, double start, double count) {
    CodePoints cp(s, true);
    // A negative start counts from the end, so "abcdef" with -2 and 5 starts at 4 and gives "ef".
    // One that reaches before the text is raised to 0 without shortening the count.
    if (start < 0 && count > 0) {
        double n = double(cp.length());
        return cp.sub(std::max<int64_t>(0, trunc64(start + n)), trunc64(count));
    }
    if (start >= 0 && count < 0) return cp.sub(trunc64(start), trunc64(double(cp.length()) + count));
    if (start < 0 && count < 0) return String();
    if (s.empty()) return String();
    return cp.sub(std::max<int64_t>(0, trunc64(start)), trunc64(count));
}

String Utf8StringOperation::stringSubString(const String& s, double start, double end) {
    CodePoints cp(s, false);
    // A negative position acts as 0, and the two positions may come in either order, so the range
    // here runs from 0 to the other one.
    if (start < 0 && end > 0) return cp.sub(0, trunc64(end));
    if (start >= 0 && end < 0) return cp.sub(0, trunc64(start));
    if (start < 0 && end < 0) return String();
    if (s.empty()) return String();
    int64_t a = trunc64(start), b = trunc64(end);
    // Swapped bounds name the same range: 4 and 1 give the same text as 1 and 4.
    if (a > b) std::swap(a, b);
    int64_t n = cp.length();
    a = std::clamp<int64_t>(a, 0, n);
    b = std::clamp<int64_t>(b, 0, n);
    return cp.sub(a, b - a);
}

Ref<Array> Utf8StringOperation::splitText(const String& s, const String& delimiter) {
    auto r = make<Array>();
    if (delimiter.empty()) {
        CodePoints cp(s, false);
        for (size_t p = 0; p < s.size();) {
            size_t q = cp.step(p);
            r->push(Dynamic(s.substr(p, q - p)));
            p = q;
        }
        return r;
    }
    size_t start = 0;
    for (;;) {
        size_t p = s.find(delimiter, start);
        if (p == String::npos) break;
        r->push(Dynamic(s.substr(start, p - start)));
        start = p + delimiter.size();
    }
    // The rest after the last delimiter is pushed even when empty, so "a,b," gives "a", "b" and
    // "", and an empty text gives one empty piece.
    r->push(Dynamic(s.substr(start)));
    return r;
}

Ref<Array> Utf8StringOperation::stringSplit(const String& s, const Dynamic& delimiter) {
    if (delimiter.isString()) return splitText(s, delimiter.asString());
    if (delimiter.isNumber()) return splitText(s, delimiter.toString());
    if (auto* re = delimiter.as<RegExp>()) return re->split(s);
    // Without a delimiter the whole text is the single piece; a value of another kind falls
    // through and splits into code points.
    if (delimiter.isNull()) return Array::of({Dynamic(s)});
    return splitText(s, String());
}

// The defaults given to posArg match those declared in the header, so a reflective call that
// leaves out a position or passes null acts like the C++ call without it.
RT_REGISTER_CLASS(Utf8StringOperation, "avatar.Utf8StringOperation", Object) {
    using U = Utf8StringOperation;
    b.noFactory();
    b.staticMethodRaw("stringSubStr", [](const DynArgs& a) {
        return Dynamic(U::stringSubStr(utf8StringOperationTextArg(a, 0), posArg(a, 1, 0), posArg(a, 2, 2147483647.0)));
    });
    b.staticMethodRaw("stringSubString", [](const DynArgs& a) {
        return Dynamic(U::stringSubString(utf8StringOperationTextArg(a, 0), posArg(a, 1, 0), posArg(a, 2, 2147483647.0)));
    });
    b.staticMethodRaw("stringSlice", [](const DynArgs& a) {
        return Dynamic(U::stringSlice(utf8StringOperationTextArg(a, 0), posArg(a, 1, 0), posArg(a, 2, 2147483647.0)));
    });
    b.staticMethodRaw("stringLength", [](const DynArgs& a) { return Dynamic(U::stringLength(utf8StringOperationTextArg(a, 0))); });
    b.staticMethodRaw("stringIndexOf", [](const DynArgs& a) {
        return Dynamic(U::stringIndexOf(utf8StringOperationTextArg(a, 0), rawArg(a, 1), posArg(a, 2, 0)));
    });
    b.staticMethodRaw("stringLastIndexOf", [](const DynArgs& a) {
        return Dynamic(U::stringLastIndexOf(utf8StringOperationTextArg(a, 0), rawArg(a, 1), posArg(a, 2, 2147483647.0)));
    });
    b.staticMethodRaw("stringCharAt", [](const DynArgs& a) {
        return Dynamic(U::stringCharAt(utf8StringOperationTextArg(a, 0), posArg(a, 1, 0)));
    });
    b.staticMethodRaw("stringCharCodeAt", [](const DynArgs& a) {
        return Dynamic(U::stringCharCodeAt(utf8StringOperationTextArg(a, 0), posArg(a, 1, 0)));
    });
    b.staticMethodRaw("stringSplit", [](const DynArgs& a) {
        return Dynamic(U::stringSplit(utf8StringOperationTextArg(a, 0), rawArg(a, 1)));
    });
}
