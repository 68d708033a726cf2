/*
 * Converts between C++ types and dynamic values through one DynConv specialisation per type. to
 * and from convert loosely and may lose information, while fits tells whether a value already
 * counts as that type. toDynamic and fromDynamic strip const and references and then pick the
 * specialisation; fromDynamicStrict asks fits first and converts null when the answer is no.
 */
#pragma once
// Conversions between typed C++ values and dynamic values.
#include <optional>
#include <type_traits>
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

[[noreturn]] void throwFault(const char* text);  // throws the text as a dynamic value

// Only declared, so a type without a specialisation fails to compile. The second parameter is the
// slot where enable_if selects the object types.
template <class T, class = void>
struct DynConv;

template <> struct DynConv<Dynamic> {
    static Dynamic to(const Dynamic& v) { return v; }
    static Dynamic from(const Dynamic& d) { return d; }
    static bool fits(const Dynamic&) { return true; }
};
template <> struct DynConv<int> {
    static Dynamic to(int v) { return Dynamic(v); }
    static int from(const Dynamic& d) { return d.toInt(); }
    // isOf accepts whole floats within int range: 3.0 fits, 3.5 does not.
    static bool fits(const Dynamic& d) { return d.isOf(ClassInfo::intType()); }
};
template <> struct DynConv<unsigned> {
    // Values above the int range travel as Float, so 3000000000 does not turn negative.
    static Dynamic to(unsigned v) { return v <= 0x7FFFFFFFu ? Dynamic(int(v)) : Dynamic(double(v)); }
    // Floats go through int64_t, which brings 3000000000.0 back unchanged. A negative Int wraps:
    // -1 reads as 4294967295.
    static unsigned from(const Dynamic& d) { return d.isFloat() ? unsigned(int64_t(d.asFloat())) : unsigned(d.toInt()); }
    static bool fits(const Dynamic& d) { return d.isNumber(); }
};
template <> struct DynConv<int64_t> {
    // Values outside int32 become Float, which is exact for whole numbers up to 2^53.
    static Dynamic to(int64_t v) { return (v >= INT32_MIN && v <= INT32_MAX) ? Dynamic(int(v)) : Dynamic(double(v)); }
    // n == n is false only for NaN, which reads as 0.
    static int64_t from(const Dynamic& d) { double n = d.toNumber(); return n == n ? int64_t(n) : 0; }
    static bool fits(const Dynamic& d) { return d.isNumber(); }
};
template <> struct DynConv<double> {
    static Dynamic to(double v) { return Dynamic(v); }
    static double from(const Dynamic& d) { return d.toNumber(); }
    static bool fits(const Dynamic& d) { return d.isNumber(); }
};
template <> struct DynConv<float> {
    static Dynamic to(float v) { return Dynamic(double(v)); }
    static float from(const Dynamic& d) { return float(d.toNumber()); }
    static bool fits(const Dynamic& d) { return d.isNumber(); }
};
template <> struct DynConv<bool> {
    static Dynamic to(bool v) { return Dynamic(v); }
    static bool from(const Dynamic& d) { return d.toBool(); }
    // Only real booleans fit: 1 reads as true through from, but the strict path gives false.
    static bool fits(const Dynamic& d) { return d.isBool(); }
};
template <> struct DynConv<String> {
    static Dynamic to(const String& v) { return Dynamic(v); }
    // Typed text has no null: null reads as "".
    static String from(const Dynamic& d) { return d.isNull() ? String() : d.toString(); }
    static bool fits(const Dynamic& d) { return d.isString(); }
};
// Nullable text: null stays null, any other value is its text form.
template <> struct DynConv<std::optional<String>> {
    static Dynamic to(const std::optional<String>& v) { return v ? Dynamic(*v) : Dynamic(); }
    static std::optional<String> from(const Dynamic& d) {
        if (d.isNull()) return std::nullopt;
        return d.toString();
    }
    // Null fits here, unlike plain String, because it is a value of this type.
    static bool fits(const Dynamic& d) { return d.isNull() || d.isString(); }
};
template <class U>
struct DynConv<Ref<U>, std::enable_if_t<std::is_base_of_v<Object, U>>> {
    // The cast selects the Object* constructor, which sets the tag from the object's kind and
    // turns a null reference into null.
    static Dynamic to(const Ref<U>& v) { return Dynamic(static_cast<Object*>(v.get())); }
    // Null passes through as a null reference. Anything else that is not a U faults, numbers and
    // strings included.
    static Ref<U> from(const Dynamic& d) {
        if (d.isNull()) return nullptr;
        U* p = d.as<U>();
        if (!p) throwFault("Invalid Cast");
        return Ref<U>(p);
    }
    static bool fits(const Dynamic& d) { return d.as<U>() != nullptr; }
};
template <class U>
struct DynConv<U*, std::enable_if_t<std::is_base_of_v<Object, U>>> {
    static Dynamic to(U* v) { return Dynamic(static_cast<Object*>(v)); }
    // The pointer is borrowed: it adds no reference, so something else must keep the object alive
    // while it is used.
    static U* from(const Dynamic& d) {
        if (d.isNull()) return nullptr;
        U* p = d.as<U>();
        if (!p) throwFault("Invalid Cast");
        return p;
    }
    static bool fits(const Dynamic& d) { return d.as<U>() != nullptr; }
};

template <class T>
using DynBase = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
Dynamic toDynamic(const T& v) { return DynConv<DynBase<T>>::to(v); }
// Takes string literals, whose array type has no DynConv specialisation.
inline Dynamic toDynamic(const char* s) { return Dynamic(s); }
template <class T>
DynBase<T> fromDynamic(const Dynamic& d) { return DynConv<DynBase<T>>::from(d); }
// Typed statics keep a written value only when it has the right type, else the type's null.
template <class T>
DynBase<T> fromDynamicStrict(const Dynamic& d) {
    using B = DynBase<T>;
    // An int given the text "12" becomes 0 here, while fromDynamic would parse it to 12. A wrong
    // object type gives a null reference instead of a fault, since null always converts.
    if (DynConv<B>::fits(d)) return DynConv<B>::from(d);
    return DynConv<B>::from(Dynamic());
}
