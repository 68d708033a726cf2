#pragma once
// A dynamic value: null, Int (32-bit), Float, Bool, String, Object, Class or Function.
// 16 bytes; numbers and booleans never allocate. Conversions, loose equality and
// truthiness of the support runtime live here, in one place.
#include <cstdint>
#include <string>
#include <string_view>
#include "runtime/Object.h"

class Function;

class Dynamic {
public:
    enum class Type : uint8_t { Null, Int, Float, Bool, String, Object, Class, Function };

    Dynamic() : _type(Type::Null) { _u.o = nullptr; }
    Dynamic(std::nullptr_t) : Dynamic() {}
    Dynamic(int v) : _type(Type::Int) { _u.i = v; }
    Dynamic(int64_t v) = delete;  // say which: Int or Float
    Dynamic(unsigned v) = delete;
    Dynamic(double v) : _type(Type::Float) { _u.f = v; }
    Dynamic(bool v) : _type(Type::Bool) { _u.b = v; }
    Dynamic(const char* s);
    Dynamic(std::string_view s);
    Dynamic(const String& s);
    Dynamic(String&& s);
    Dynamic(Object* o);
    Dynamic(const Object* o) : Dynamic(const_cast<Object*>(o)) {}
    template <class T>
    Dynamic(const Ref<T>& r) : Dynamic(static_cast<Object*>(r.get())) {}
    Dynamic(ClassInfo* c);
    Dynamic(Function* f);

    Dynamic(const Dynamic& o) : _type(o._type), _u(o._u) { retainPayload(); }
    Dynamic(Dynamic&& o) noexcept : _type(o._type), _u(o._u) { o._type = Type::Null; o._u.o = nullptr; }
    Dynamic& operator=(const Dynamic& o) { Dynamic t(o); swap(t); return *this; }
    Dynamic& operator=(Dynamic&& o) noexcept { Dynamic t(std::move(o)); swap(t); return *this; }
    ~Dynamic() { releasePayload(); }
    void swap(Dynamic& o) noexcept { std::swap(_type, o._type); std::swap(_u, o._u); }

    // ---- Kind ----
    Type type() const { return _type; }
    bool isNull() const { return _type == Type::Null; }
    bool isInt() const { return _type == Type::Int; }
    bool isFloat() const { return _type == Type::Float; }
    bool isNumber() const { return _type == Type::Int || _type == Type::Float; }
    bool isBool() const { return _type == Type::Bool; }
    bool isString() const { return _type == Type::String; }
    bool isObject() const { return _type == Type::Object; }
    bool isClass() const { return _type == Type::Class; }
    bool isFunction() const { return _type == Type::Function; }
    // Object, Class and Function are all references to an Object.
    bool isReference() const { return _type >= Type::Object; }

    // ---- Raw access (caller checked the kind) ----
    int32_t asInt() const { return _u.i; }
    double asFloat() const { return _u.f; }
    bool asBool() const { return _u.b; }
    const String& asString() const;
    Object* asObject() const { return isReference() ? _u.o : nullptr; }
    ClassInfo* asClass() const;
    Function* asFunction() const;
    // The referenced object as T, or null when it is not one.
    template <class T>
    T* as() const { return isReference() ? dynamic_cast<T*>(_u.o) : nullptr; }
    template <class T>
    Ref<T> asRef() const { return Ref<T>(as<T>()); }

    // ---- Conversions of the support runtime ----
    // Text form: "null", "true", decimal integers, floats as "%.15g", class paths,
    // arrays as "[a,b]", objects through toString.
    String toString() const;
    // Numeric value: numbers as they are, booleans 1/0, strings by atof, else 0.
    double toNumber() const;
    // Truthiness: null, false, 0, NaN, "" and "false" are falsy.
    bool toBool() const;
    // Integer reading: floats truncated (NaN 0, wrapped past 32 bits), strings parsed, else 0.
    int32_t toInt() const;

    // Type test: whether this value is of class c (see ClassInfo's marker classes).
    bool isOf(const ClassInfo* c) const;
    // Registered class of the value: String for strings, null for numbers and booleans.
    ClassInfo* classOf() const;

    // Loose equality of converted code.
    static bool looseEquals(const Dynamic& a, const Dynamic& b);
    // Strict runtime equality: same kind and value, numbers by value, objects by identity
    // (bound methods by object and method).
    static bool strictEquals(const Dynamic& a, const Dynamic& b);

    // ---- Reflection helpers: fault on null ("Null Object Reference") ----
    Dynamic get(const String& name) const;
    void set(const String& name, const Dynamic& v) const;
    Dynamic call(const DynArgs& args) const;  // the value must be a function
    Dynamic callMethod(const String& name, const DynArgs& args) const;

    // Same payload (identity for references, value for the rest).
    bool operator==(const Dynamic& o) const { return strictEquals(*this, o); }
    bool operator!=(const Dynamic& o) const { return !strictEquals(*this, o); }

private:
    void retainPayload() const;
    void releasePayload();

    Type _type;
    union U {
        int32_t i;
        double f;
        bool b;
        struct StrBox* s;
        Object* o;
    } _u;
};

static_assert(sizeof(Dynamic) == 16, "Dynamic stays small");

// Conversions between C++ values and dynamic values, for typed code and registration.
String floatToText(double v);          // "%.15g"
int32_t truncateToInt(double v);       // NaN 0; outside int32 wraps through int64
bool parseIntText(const char* s, int32_t& out);  // hex "0x", else strtol; false when no digit
double atofText(const String& s);
