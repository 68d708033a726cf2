/*
 * Converts JSON text to dynamic values and back. Parsing feeds the library's events to Builder,
 * which keeps the open containers on a stack and attaches each one to its parent when it closes.
 * Printing walks a value recursively with Printer, which appends to one string and turns typed
 * vectors and objects into the common list and object forms. Both directions apply the same depth
 * limit, and their failures are thrown through fail.
 */
#include "runtime/Json.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"

namespace {

[[noreturn]] void fail(const String& why) { throwValue(Dynamic("Invalid JSON: " + why)); }

// Builds dynamic values straight from the parser's events, without an intermediate tree.
class Builder {
public:
    using json = nlohmann::json;
    Dynamic result;
    String error;

    bool null() { return put(Dynamic()); }
    bool boolean(bool v) { return put(Dynamic(v)); }
    bool number_integer(json::number_integer_t v) {
        // 2147483647 stays an Int, while -2147483649 becomes a Float.
        return put(v >= INT32_MIN && v <= INT32_MAX ? Dynamic(int(v)) : Dynamic(double(v)));
    }
    // The parser reports integers without a minus sign here, so only the upper limit needs a test:
    // 3000000000 becomes a Float.
    bool number_unsigned(json::number_unsigned_t v) {
        return put(v <= uint64_t(INT32_MAX) ? Dynamic(int(v)) : Dynamic(double(v)));
    }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(Dynamic(v)); }
    bool string(json::string_t& v) { return put(Dynamic(std::move(v))); }
    bool binary(json::binary_t&) { error = "binary values are not JSON"; return false; }
    bool start_object(std::size_t) { return open(Dynamic(make<DynamicObject>())); }
    // The key waits in the object's frame until its value arrives. A nested container has its own
    // frame, so this key is still there when that container closes.
    bool key(json::string_t& k) { _stack.back().key = std::move(k); return true; }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Dynamic(make<Array>())); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        String what = ex.what();
        // Drops the library's bracketed prefix and keeps the text after "] "; a message without it
        // is kept whole.
        auto p = what.find("] ");
        error = p == String::npos ? what : what.substr(p + 2);
        return false;
    }

private:
    struct Frame {
        Dynamic container;
        String key;
    };
    std::vector<Frame> _stack;

    // With no container open, the value is the whole document; otherwise it goes into the
    // innermost one, as an array item or under the frame's pending key.
    bool put(Dynamic v) {
        if (_stack.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& f = _stack.back();
        if (auto* a = f.container.as<Array>()) a->items.push_back(std::move(v));
        else f.container.asObject()->ensureOpenFields().set(f.key, v);
        return true;
    }
    bool open(Dynamic c) {
        // Tested before the push, so 512 containers may be open at once and the next one stops the
        // parse.
        if (int(_stack.size()) >= Json::MaxDepth) {
            error = "nested deeper than " + std::to_string(Json::MaxDepth) + " levels";
            return false;
        }
        _stack.push_back({std::move(c), String()});
        return true;
    }
    bool close() {
        // Moved out before the pop destroys the frame; put then sees the parent on top, or an
        // empty stack for the outermost container.
        Dynamic c = std::move(_stack.back().container);
        _stack.pop_back();
        return put(std::move(c));
    }
};

void writeString(String& out, const String& s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and get caught by the
    // control character test; they are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

void writeNumber(String& out, double v) {
    // JSON has no notation for NaN or infinities.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // "-0" would read back as the integer 0; with a fraction it stays a negative zero.
    if (v == 0 && std::signbit(v)) {
        out += "-0.0";
        return;
    }
    // Shortest of the two forms that reads back as the same double.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    // 0.1 survives 15 digits and prints as "0.1"; 0.1 + 0.2 does not and prints as
    // "0.30000000000000004". 17 digits are enough for any double. A whole number such as 3.0
    // prints as "3", which parses back as an Int.
    if (std::strtod(buf, nullptr) != v) std::snprintf(buf, sizeof buf, "%.17g", v);
    out += buf;
}

class Printer {
public:
    explicit Printer(const String& space) : _space(space) {}
    String out;

    void value(const Dynamic& v, int depth) {
        switch (v.type()) {
            case Dynamic::Type::Null:
            case Dynamic::Type::Function: out += "null"; return;
            case Dynamic::Type::Bool: out += v.asBool() ? "true" : "false"; return;
            case Dynamic::Type::Int: out += std::to_string(v.asInt()); return;
            case Dynamic::Type::Float: writeNumber(out, v.asFloat()); return;
            case Dynamic::Type::String: writeString(out, v.asString()); return;
            case Dynamic::Type::Class: writeString(out, v.toString()); return;
            case Dynamic::Type::Object: break;
        }
        // The outermost container has depth 0, so depths 0 to 511 pass, matching the parser's
        // limit. Simple values have returned above and are not limited. This test also ends the
        // recursion on a value that contains itself.
        if (depth >= Json::MaxDepth) fail("value nested deeper than " + std::to_string(Json::MaxDepth) + " levels");
        Object* o = v.asObject();
        // The containers must be recognised before the general case below, which prints an object
        // by its field names.
        if (auto* a = dynamic_cast<Array*>(o)) return list(a->items, depth);
        if (auto* vo = dynamic_cast<VectorObject*>(o)) return list(vo->items, depth);
        if (auto* vi = dynamic_cast<VectorInt*>(o)) return list(convert(vi->items), depth);
        if (auto* vf = dynamic_cast<VectorFloat*>(o)) return list(convert(vf->items), depth);
        if (auto* vb = dynamic_cast<VectorBool*>(o)) return list(convert(vb->items), depth);
        std::vector<std::pair<String, Dynamic>> fields;
        if (auto* m = dynamic_cast<StringMap*>(o)) {
            m->map.forEach([&](const String& k, const Dynamic& x) { fields.emplace_back(k, x); });
        } else {
            for (const String& name : o->fieldNames()) fields.emplace_back(name, o->getField(name));
        }
        object(fields, depth);
    }

private:
    template <class T>
    static std::vector<Dynamic> convert(const std::vector<T>& items) {
        // Boxes typed items so that one list routine serves every kind of vector.
        std::vector<Dynamic> r;
        r.reserve(items.size());
        for (const T& x : items) r.emplace_back(x);
        return r;
    }
    void newline(int depth) {
        if (_space.empty()) return;
        out += '\n';
        for (int i = 0; i < depth; ++i) out += _space;
    }
    void list(const std::vector<Dynamic>& items, int depth) {
        out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out += ',';
            newline(depth + 1);
            value(items[i], depth + 1);
        }
        // The closing bracket gets its own line only after items, so an empty list stays "[]" even
        // when indenting.
        if (!items.empty()) newline(depth);
        out += ']';
    }
    void object(const std::vector<std::pair<String, Dynamic>>& fields, int depth) {
        out += '{';
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            newline(depth + 1);
            writeString(out, fields[i].first);
            out += _space.empty() ? ":" : ": ";
            value(fields[i].second, depth + 1);
        }
        if (!fields.empty()) newline(depth);
        out += '}';
    }
    // Refers to the caller's string, which must outlive the printer.
    const String& _space;
};

}  // namespace

Dynamic Json::parse(const String& text) {
    Builder b;
    // The parser also rejects text left over after the first complete value.
    bool ok = nlohmann::json::sax_parse(text, &b);
    if (!ok) fail(b.error.empty() ? String("parse error") : b.error);
    return std::move(b.result);
}

String Json::stringify(const Dynamic& value, const String& space) {
    Printer p(space);
    p.value(value, 0);
    return std::move(p.out);
}
