/*
 * Holds the tagged value's payloads and defines how values convert, compare, report their type and
 * get called. Copies share a counted string box or a counted object, so copying a value never
 * copies text. The tag decides which union member is live, and retain, release and every
 * conversion switch on it, so the two must always be set together. Equality builds on the
 * conversions: a change to toString or toNumber also changes what looseEquals accepts.
 */
#include "runtime/Dynamic.h"
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"

// The count starts at 1 for the value that creates the box. The text is not changed after
// construction, which is what lets copies share it.
struct StrBox {
    std::atomic<int32_t> rc{1};
    String s;
    explicit StrBox(String v) : s(std::move(v)) {}
};

// A null pointer gives the empty string, not the null value.
Dynamic::Dynamic(const char* s) : _type(Type::String) { _u.s = new StrBox(s ? String(s) : String()); }
Dynamic::Dynamic(std::string_view s) : _type(Type::String) { _u.s = new StrBox(String(s)); }
Dynamic::Dynamic(const String& s) : _type(Type::String) { _u.s = new StrBox(s); }
Dynamic::Dynamic(String&& s) : _type(Type::String) { _u.s = new StrBox(std::move(s)); }

// The tag comes from the object's own kind, and asClass and asFunction rely on it for their
// unchecked casts. A null pointer becomes the null value, so a reference tag always has an object
// behind it.
Dynamic::Dynamic(Object* o) {
    _u.o = o;
    if (!o) { _type = Type::Null; return; }
    switch (o->objectKind()) {
        case Object::Kind::Class: _type = Type::Class; break;
        case Object::Kind::Function: _type = Type::Function; break;
        default: _type = Type::Object; break;
    }
    o->retainOrAdopt();
}
Dynamic::Dynamic(ClassInfo* c) : Dynamic(static_cast<Object*>(c)) {}
Dynamic::Dynamic(Function* f) : Dynamic(static_cast<Object*>(f)) {}

void Dynamic::retainPayload() const {
    // Relaxed order is enough, since the value being copied already keeps the box alive.
    if (_type == Type::String) _u.s->rc.fetch_add(1, std::memory_order_relaxed);
    else if (isReference()) _u.o->retain();
}

void Dynamic::releasePayload() {
    if (_type == Type::String) {
        // fetch_sub returns the old count, so 1 means this was the last holder. Acquire-release
        // order makes the other threads' earlier use of the box finish before the delete.
        if (_u.s->rc.fetch_sub(1, std::memory_order_acq_rel) == 1) delete _u.s;
    } else if (isReference()) {
        _u.o->release();
    }
}

const String& Dynamic::asString() const {
    // Gives other kinds something to refer to. For a string, the returned reference lives only as
    // long as its box.
    static const String empty;
    return _type == Type::String ? _u.s->s : empty;
}
ClassInfo* Dynamic::asClass() const { return _type == Type::Class ? static_cast<ClassInfo*>(_u.o) : nullptr; }
Function* Dynamic::asFunction() const { return _type == Type::Function ? static_cast<Function*>(_u.o) : nullptr; }

// ---- Number helpers ----

String floatToText(double v) {
    char buf[40];
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3, and 3.0 prints as 3 with
    // no point.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

int32_t truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= -2147483647.0 && v <= 2147483647.0) return int32_t(v);
    // Outside int32 the low 32 bits of the 64-bit truncation; infinities and huge values give 0.
    if (!(v > -9.2e18 && v < 9.2e18)) return 0;
    // 4294967297.0 is 2^32 + 1 and gives 1; 2147483648.0 gives -2147483648. The bounds above stay
    // inside the int64 range, outside which the cast would be undefined.
    return int32_t(uint32_t(uint64_t(int64_t(v))));
}

bool parseIntText(const char* s, int32_t& out) {
    if (!s) return false;
    // The prefix counts only at the very start, so "-0x10" is read as decimal and stops at the x
    // with 0. "0xFFFFFFFF" gives -1.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        out = int32_t(uint32_t(std::strtoul(s + 2, nullptr, 16)));
        return true;
    }
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // No digits were read, and out stays untouched. Trailing text is accepted: "12px" gives 12.
    if (end == s) return false;
    out = int32_t(v);
    return true;
}

double atofText(const String& s) { return std::atof(s.c_str()); }

// ---- Conversions ----

static String arrayText(const std::vector<Dynamic>& items) {
    String r = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) r += ',';
        // Items use their own text form without quotes, and nested arrays recurse: "a" and [1,2]
        // give [a,[1,2]].
        r += items[i].toString();
    }
    return r + "]";
}

String Dynamic::toString() const {
    switch (_type) {
        case Type::Null: return "null";
        case Type::Bool: return _u.b ? "true" : "false";
        case Type::Int: return std::to_string(_u.i);
        case Type::Float: return floatToText(_u.f);
        case Type::String: return _u.s->s;
        case Type::Class: return static_cast<ClassInfo*>(_u.o)->path();
        case Type::Function: return "<function>";
        case Type::Object: {
            if (auto* a = dynamic_cast<Array*>(_u.o)) return arrayText(a->items);
            return _u.o->toString();
        }
    }
    return "null";
}

double Dynamic::toNumber() const {
    switch (_type) {
        case Type::Int: return _u.i;
        case Type::Float: return _u.f;
        case Type::Bool: return _u.b ? 1 : 0;
        case Type::String: return atofText(_u.s->s);
        default: return 0;
    }
}

bool Dynamic::toBool() const {
    switch (_type) {
        case Type::Null: return false;
        case Type::Bool: return _u.b;
        case Type::Int: return _u.i != 0;
        case Type::Float: return _u.f != 0 && !std::isnan(_u.f);
        // Only the empty string and "false" are false; "0" is true.
        case Type::String: return !_u.s->s.empty() && _u.s->s != "false";
        default: return true;
    }
}

int32_t Dynamic::toInt() const {
    switch (_type) {
        case Type::Int: return _u.i;
        case Type::Float: return truncateToInt(_u.f);
        case Type::Bool: return _u.b ? 1 : 0;
        case Type::String: {
            int32_t v = 0;
            // Text is parsed as an integer rather than through toNumber, so "1e3" gives 1 here but
            // 1000 there.
            return parseIntText(_u.s->s.c_str(), v) ? v : 0;
        }
        default: return 0;
    }
}

ClassInfo* Dynamic::classOf() const {
    switch (_type) {
        case Type::String: return ClassInfo::stringType();
        case Type::Class: return ClassInfo::classType();
        case Type::Object:
        case Type::Function: return _u.o->getClass();
        default: return nullptr;
    }
}

bool Dynamic::isOf(const ClassInfo* c) const {
    if (!c) return false;
    // Comes before the switch so that null also passes for the any type.
    if (c == ClassInfo::anyType()) return true;
    switch (_type) {
        case Type::Null: return false;
        // An Int also counts as a float, so integers are accepted where a float is asked for.
        case Type::Int: return c == ClassInfo::intType() || c == ClassInfo::floatType();
        case Type::Float:
            if (c == ClassInfo::floatType()) return true;
            // A whole Float within int32 counts as an int. NaN fails the trunc comparison, and
            // infinities fail the range.
            return c == ClassInfo::intType() && _u.f == std::trunc(_u.f) && _u.f >= -2147483648.0 && _u.f <= 2147483647.0;
        case Type::Bool: return c == ClassInfo::boolType();
        case Type::String: return c == ClassInfo::stringType();
        case Type::Class: return c == ClassInfo::classType();
        case Type::Function:
            if (c == ClassInfo::functionType()) return true;
            return _u.o->getClass()->isSubclassOf(c);
        case Type::Object: return _u.o->getClass()->isSubclassOf(c);
    }
    return false;
}

// ---- Equality ----

bool Dynamic::strictEquals(const Dynamic& a, const Dynamic& b) {
    // Numbers are compared before the tags, so Int 1 equals Float 1.0. NaN equals nothing, not
    // even itself.
    if (a.isNumber() && b.isNumber()) return a.toNumber() == b.toNumber();
    if (a._type != b._type) return false;
    switch (a._type) {
        case Type::Null: return true;
        case Type::Bool: return a._u.b == b._u.b;
        // Copies share a box, so equal pointers save comparing the text.
        case Type::String: return a._u.s == b._u.s || a._u.s->s == b._u.s->s;
        case Type::Function:
            return a._u.o == b._u.o || static_cast<Function*>(a._u.o)->sameAs(static_cast<Function*>(b._u.o));
        default: return a._u.o == b._u.o;
    }
}

// The order of the steps decides the result. true never equals 1 or "true", because step 1 ends
// the comparison. Null equals the text "null", because step 3 compares text before nulls are
// looked at. 1.0 equals "1", as its text has no decimal point.
bool Dynamic::looseEquals(const Dynamic& a, const Dynamic& b) {
    // 1. Exactly one boolean.
    if (a.isBool() != b.isBool()) return false;
    // 2. Two classes: same path, or both typed vectors.
    if (a.isClass() && b.isClass()) {
        ClassInfo* ca = a.asClass();
        ClassInfo* cb = b.asClass();
        if (ca->isVectorClass() && cb->isVectorClass()) return true;
        return ca->path() == cb->path();
    }
    // 3. Exactly one string: compare text forms.
    if (a.isString() != b.isString()) return a.toString() == b.toString();
    // 4. Runtime value equality.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.isNumber() && b.isNumber()) return a.toNumber() == b.toNumber();
    // The other side can only be a reference here, and references read as 0. So the number 0
    // equals any object, and 5 equals none.
    if (a.isNumber()) return a.toNumber() == 0;
    if (b.isNumber()) return b.toNumber() == 0;
    return strictEquals(a, b);
}

// ---- Reflection helpers ----

Dynamic Dynamic::get(const String& name) const {
    // Numbers, booleans and strings fault in the same way as null, since only references have
    // fields here.
    if (!isReference()) throwFault(Fault::NullObjectReference);
    return _u.o->getField(name);
}

// const because the referenced object changes, not this value.
void Dynamic::set(const String& name, const Dynamic& v) const {
    if (!isReference()) throwFault(Fault::NullObjectReference);
    _u.o->setField(name, v);
}

Dynamic Dynamic::call(const DynArgs& args) const {
    if (_type != Type::Function) throwFault(Fault::NullFunctionPointer);
    // Holds the function for the whole call, since the called code may overwrite the value that
    // held the last reference.
    Ref<Function> keep(static_cast<Function*>(_u.o));
    return keep->call(args);
}

Dynamic Dynamic::callMethod(const String& name, const DynArgs& args) const {
    if (!isReference()) throwFault(Fault::NullObjectReference);
    // The object must outlive its own method, even if that method drops the last other reference
    // to it.
    Ref<Object> keep(_u.o);
    return keep->callMethod(name, args);
}
