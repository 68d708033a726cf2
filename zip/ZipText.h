#pragma once
// Number texts of the ZIP messages, in the support runtime's radix form.
#include <cstdint>
#include <cstdio>
#include "runtime/Object.h"

namespace ZipText {
// Lower-case hexadecimal digits of an unsigned value; 0 gives the empty text, as the
// runtime's radix conversion does for values that are not above 0.
inline String radix16(uint32_t v) {
    if (v == 0) return String();
    char buf[12];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}
}  // namespace ZipText
