/*
 * Evaluates and/or, loose equality, remainder and type conversion on two Dynamic values, and
 * registers these operators for calls by name.
 */
#include "compat/avatar/SignOperation.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

// Both operands are already evaluated when the call is made, so there is no short circuit here.
Dynamic SignOperation::logicalOr(const Dynamic& a, const Dynamic& b) { return a.toBool() ? a : b; }

Dynamic SignOperation::logicalAnd(const Dynamic& a, const Dynamic& b) { return a.toBool() ? b : a; }

bool SignOperation::equals(const Dynamic& a, const Dynamic& b) { return Dynamic::looseEquals(a, b); }

double SignOperation::Remainder(const Dynamic& a, const Dynamic& b) {
    double x = a.toNumber(), y = b.toNumber();
    if (y == 0) return NAN;
    // Taking fmod of the magnitudes and putting the dividend's sign back makes -7 and 3 give -1,
    // and 7 and -3 give 1.
    double r = std::fmod(std::fabs(x), std::fabs(y));
    return x < 0 ? -r : r;
}

Dynamic SignOperation::as(const Dynamic& value, const Dynamic& type) {
    ClassInfo* c = type.asClass();
    if (value.isFunction() && c == ClassInfo::functionType()) return value;
    return value.isOf(c) ? value : Dynamic();
}

RT_REGISTER_CLASS(SignOperation, "avatar.SignOperation", Object) {
    b.noFactory();
    b.staticMethod("or", &SignOperation::logicalOr);
    b.staticMethod("and", &SignOperation::logicalAnd);
    b.staticMethod("equals", &SignOperation::equals);
    b.staticMethod("Remainder", &SignOperation::Remainder);
    b.staticMethod("as", &SignOperation::as);
}
