#pragma once
// One-line property declarations. A property `name` of type T is the private field `_name`,
// the getter `get_name()` and the setter `set_name(value)`, which answers the value it was
// given; RT_PROP(name) registers all four (runtime/ClassBuilder.h). The macro leaves the
// class in `public:`, so the lines after a use are public; the field is reached past the
// setter only by the class itself, its registration and reflection by name.
#include <type_traits>

// Scalars pass by value, everything else by const reference.
template <class T>
using PropArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// Stores value in field when it differs; true when it changed. NaN never equals itself,
// so storing NaN counts as a change (the setters' long-standing behaviour).
template <class T, class V>
bool assign(T& field, const V& value) {
    if (field == value) return false;
    field = value;
    return true;
}

// The same, also raising changed (a flag the next pass reads and clears) on a change.
template <class T, class V>
bool assign(T& field, const V& value, bool& changed) {
    if (!assign(field, value)) return false;
    changed = true;
    return true;
}

// The private field, its public getter and the declaration of its setter, which the class
// defines.
#define RT_PROPERTY(T, name, ...)           \
private:                                    \
    T _##name __VA_OPT__(= __VA_ARGS__);    \
                                            \
public:                                     \
    T get_##name() { return _##name; }      \
    T set_##name(PropArg<T> value)

// The same with a setter that subclasses override.
#define RT_VIRTUAL_PROPERTY(T, name, ...)   \
private:                                    \
    T _##name __VA_OPT__(= __VA_ARGS__);    \
                                            \
public:                                     \
    T get_##name() { return _##name; }      \
    virtual T set_##name(PropArg<T> value)
