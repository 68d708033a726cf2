#pragma once
// Operators of converted code over two dynamic values: loose equality, remainder, the
// value-returning and/or, and the conversion operator. Stateless; any thread.
#include "runtime/Dynamic.h"

class SignOperation : public Object {
    RT_CLASS(SignOperation)
public:
    // Registered as "or" and "and": a when a is truthy (falsy), else b; never converted.
    static Dynamic logicalOr(const Dynamic& a, const Dynamic& b);
    static Dynamic logicalAnd(const Dynamic& a, const Dynamic& b);
    static bool equals(const Dynamic& a, const Dynamic& b);
    // Sign of the dividend; NaN for a zero divisor.
    static double Remainder(const Dynamic& a, const Dynamic& b);
    // value when it passes the type test for type (a class or the function type), else null.
    static Dynamic as(const Dynamic& value, const Dynamic& type);
};
