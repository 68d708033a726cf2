#pragma once
// What a changed property invalidates, and the one-line UI property built on it.
#include "runtime/Property.h"

// Flags combine with |; a component's assign(field, value, what) invalidates them in this
// order when the value changed.
struct Invalidate {
    enum : unsigned { None = 0, Properties = 1, Size = 2, DisplayList = 4, ParentLayout = 8 };
};

// The private field _name, get_name() and set_name(value), which stores a changed value and
// invalidates `what` through the class's assign(field, value, what). Like RT_PROPERTY it
// leaves the class in `public:`.
#define UI_PROPERTY(T, name, init, what)                                              \
private:                                                                              \
    T _##name = init;                                                                 \
                                                                                      \
public:                                                                               \
    T get_##name() { return _##name; }                                                \
    T set_##name(PropArg<T> value) {                                                  \
        assign(_##name, value, what);                                                 \
        return value;                                                                 \
    }                                                                                 \
    static_assert(true)
