#pragma once
// Top-level functions of the older language for converted code, reached by name:
// typeof, a throwing cast, parseInt/parseFloat, toFixed, array length and splice,
// and the integer and float limits.
#include "runtime/Containers.h"

class Compat : public Object {
    RT_CLASS(Compat)
public:
    // Registered as "typeof".
    static String typeofValue(const Dynamic& value);
    // Grows with nulls or cuts to length.
    static void setArrayLength(const Ref<Array>& array, int length);
    static Ref<Array> arraySplice(const Ref<Array>& array, int start, int deleteCount, const Ref<Array>& values);
    // A string's float reading (NaN when none), a number as it is; anything else "Invalid Cast".
    static double parseFloat(const Dynamic& value);
    // value when it passes the type test for cls; else throws the cast-failure text
    // (a null throwError counts as true) or gives null.
    static Dynamic ajc_cast(const Dynamic& value, ClassInfo* cls, const Dynamic& throwError = Dynamic(true));
    static int parseInt(const Dynamic& value);
    // The compatibility copy of the timer adapter; null arguments mean none.
    static int setInterval(const Dynamic& closure, int delay, const Ref<Array>& args);
    static Dynamic clearInterval(int id);
    static int setTimeout(const Dynamic& closure, int delay, const Ref<Array>& args);
    static Dynamic clearTimeout(int id);
    static double get_FLOAT_MAX();
    static double get_FLOAT_MIN();
    static int get_INT_MAX();
    static int get_INT_MIN();
    // digits 0..20, else throws the range text; rounded half away from zero, exactly digits decimals.
    static String toFixed(double x, int digits);
};
