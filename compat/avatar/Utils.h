#pragma once
// Conversions, number formatting and string/URI/event helpers of converted code.
// Stateless apart from the constants; the conversions run on worker threads too.
#include "runtime/Containers.h"

class Utils : public Object {
    RT_CLASS(Utils)
public:
    // ---- Constants ----
    static const double PI;
    static const double MAX_VALUE;  // 1.79769313486231e+308, not the largest float: kept as converted code expects
    static const double MIN_VALUE;
    static const int INT_MAX_VALUE;
    static const int INT_MIN_VALUE;
    static const int UINT_MAX_VALUE;  // 2147483647: the constant is a signed integer
    static const int UINT_MIN_VALUE;
    static const double LN2;
    static const double LN10;

    // ---- Deferred call ----
    // Calls the closure once with the arguments after delay ms (FlashTimerAdapter); the id.
    static int setTimeout(const Dynamic& closure, int delay, const Ref<Array>& args);

    // ---- Casts and type names ----
    // value when it passes the type test for cls, else null (with a trace line when showError).
    static Dynamic castTo(const Dynamic& value, ClassInfo* cls, bool showError = true);
    static Dynamic toClass(const Dynamic& value);
    static String typeOf(const Dynamic& value);
    // Dotted path with "::" before the class name; "int", "Number", "Boolean", "String" for values.
    static Dynamic getQualifiedClassName(const Dynamic& value);

    // ---- Numbers ----
    static bool parseBool(const Dynamic& value);
    static int parseInt(const Dynamic& value);
    static double castToFloat(const Dynamic& value);
    // Integral value read in a radix 2..36 (0: 10 or 16 chosen from the text), or NaN.
    static double parseIntRadix(const String& text, int radix = 0);
    static int charToNum(const String& text);
    static int digit(int code, int radix);
    // Integral part of a positive finite x in a radix; null for a bad radix.
    static Dynamic ConversionRadix(double x, int radix);
    static Dynamic toString(const Dynamic& value, const Dynamic& radix = Dynamic(10));
    // Exactly digits decimals, rounded half away from zero on the decimal text form;
    // with 0 digits the integer part, not rounded.
    static String toFixed(double x, int digits = 0);
    static double floatRound(double x);
    static double mulMin(double a, double b, const Ref<Array>& rest);
    static double mulMax(double a, double b, const Ref<Array>& rest);
    static double floatIndex(const Dynamic& container, const Dynamic& index);

    // ---- Strings, URIs, events ----
    static int stringLength(const String& text);
    static String stringSubStr(const String& text, double start = 0, double length = 2147483647.0);
    static int stringSearch(const String& text, const Dynamic& pattern);
    static int stringLocaleCompare(const Dynamic& text, const Dynamic& other);
    static String encodeURI(const String& text);
    static String decodeURI(const String& text);
    // A text-field auto-size value to an alignment value: the kit's texts "center", "left",
    // "right" to its alignment texts, the numbered form (centre 0, left 1, right 3) to
    // centre 0, left 3, right 4; none, null and anything else throw.
    static Dynamic textFormatAlign(const Dynamic& autoSize);
    static String formatToString(Object* target, const String& className, const std::vector<String>& names);
    static Dynamic getErrorInformation(const Dynamic& error, const String& name);
    static Dynamic getLength(const Dynamic& value);

    // Shared by the fixed-point formatters: text of x rounded to digits decimals.
    static String fixedText(double x, int digits);
};
