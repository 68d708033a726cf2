/*
 * Converts between URL-encoded text and the object's open fields. Decoding splits the text into
 * pairs first and unescapes each half afterwards, so an escaped "&" or "=" stays part of its name
 * or value. Encoding goes through pairs, which flattens array values, and escapes each name and
 * value.
 */
#include "kit/net/URLVariables.h"

#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"

namespace {
// Returns -1 for a non-hex character, which unescape uses to leave a malformed escape as it
// stands.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

String unescape(const String& s) {
    String out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A; a cut-off "%4" is copied unchanged.
            out += char(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

String escape(const String& s) {
    static const char hex[] = "0123456789ABCDEF";
    String out;
    // Unsigned, so that bytes from 0x80 up give table indexes of 0 to 15: 0xE9 becomes "%E9".
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

URLVariables::URLVariables(const String& source) {
    if (!source.empty()) decode(source);
}

void URLVariables::decode(const String& source) {
    OpenFields& f = ensureOpenFields();
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find('&', start);
        if (end == String::npos) end = source.size();
        String pair = source.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        // Only the first "=" separates: "a=b=c" sets a to "b=c".
        size_t eq = pair.find('=');
        // Pairs decoded before the faulty one stay set.
        if (eq == String::npos)
            Error::raise("The String passed to URLVariables.decode() must be a URL-encoded query string containing "
                         "name/value pairs.", 2101);
        String name = unescape(pair.substr(0, eq)), value = unescape(pair.substr(eq + 1));
        // For "a=1&a=2&a=3" the field holds "1", then an array of "1" and "2", and then "3" is
        // pushed onto that array.
        if (const Dynamic* old = f.find(name)) {
            if (Array* a = old->as<Array>()) {
                a->push(Dynamic(value));
            } else {
                f.set(name, Dynamic(Array::of({*old, Dynamic(value)})));
            }
        } else {
            f.set(name, Dynamic(value));
        }
    }
}

std::vector<std::pair<String, String>> URLVariables::pairs() {
    std::vector<std::pair<String, String>> r;
    OpenFields* f = openFields();
    if (!f) return r;
    for (const String& n : f->names()) {
        Dynamic v = f->get(n);
        if (Array* a = v.as<Array>()) {
            // An empty array yields no pair, so its name disappears from the encoded text.
            for (auto& item : a->items) r.push_back({n, item.toString()});
        } else {
            r.push_back({n, v.toString()});
        }
    }
    return r;
}

String URLVariables::toString() {
    String out;
    for (auto& [n, v] : pairs()) {
        if (!out.empty()) out += '&';
        out += escape(n) + "=" + escape(v);
    }
    return out;
}

RT_REGISTER_CLASS(URLVariables, "kit.net.URLVariables", Object) {
    b.dynamicClass();
    b.ctor<String>({Dynamic("")});
    RT_METHOD(decode);
    RT_METHOD(toString);
}
