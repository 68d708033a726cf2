#pragma once
// Float to integer where the integer is a size or a count: no wrap-around.
#include <cmath>
#include <cstdint>

// NaN 0; toward zero, held at the int32 limits (infinities included).
inline int32_t saturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int32_t(v);
}

// A count from a float: as saturateToInt, never below 0.
inline int32_t countOf(double v) { return saturateToInt(v) < 0 ? 0 : saturateToInt(v); }
