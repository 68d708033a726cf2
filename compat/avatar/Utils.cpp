/*
 * Supplies converted code with casts, type names, number parsing and formatting, container reads,
 * and small string, URI, error and timer helpers. The methods are static and share only constants,
 * so they need no order of calls. Text conversions lean on each other: parseIntRadix picks digits
 * with a pattern and reads them through charToNum and digit, toString uses ConversionRadix for
 * other bases, and toFixed hands most work to fixedText. Code-point work is left to
 * Utf8StringOperation. Bad input is answered in different ways, by null, NaN, a trace line or a
 * fault, so check the method before relying on one.
 */
#include "compat/avatar/Utils.h"
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "kit/display/Error.h"
#include "kit/text/TextFieldAutoSize.h"
#include "kit/text/TextFormatAlign.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/RegExp.h"
#include "runtime/Trace.h"
#include "compat/FlashTimerAdapter.h"
#include "compat/avatar/EregOperation.h"
#include "compat/avatar/Utf8StringOperation.h"

namespace {
const char* kUtilsSource = "compat/avatar/Utils";
// Indexed by digit value, 0 to 35, which covers bases up to 36.
const char* kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

String classPathOf(const Dynamic& v) {
    ClassInfo* c = v.classOf();
    return c ? c->path() : String("null");
}

// Whole match of pattern on text, or "" when nothing matches.
String wholeMatch(const String& pattern, const String& text) {
    auto re = make<RegExp>(pattern, "");
    Dynamic m = EregOperation::matchReg(text, Dynamic(re));
    auto* a = m.as<Array>();
    // A failed match and an empty one both come back as "", so the callers treat "" as failure.
    return (a && a->length() > 0) ? a->get(0).toString() : String();
}
}  // namespace

const double Utils::PI = 3.141592653589793;
const double Utils::MAX_VALUE = 1.79769313486231e+308;
// The smallest positive double, not the most negative one.
const double Utils::MIN_VALUE = 5e-324;
const int Utils::INT_MAX_VALUE = 2147483647;
// Written as a subtraction because 2147483648 does not fit in an int, so its negation would not be
// an int constant.
const int Utils::INT_MIN_VALUE = -2147483647 - 1;
const int Utils::UINT_MAX_VALUE = 2147483647;
const int Utils::UINT_MIN_VALUE = 0;
const double Utils::LN2 = 0.6931471805599453;
const double Utils::LN10 = 2.302585092994046;

// ---- Casts and type names ----

Dynamic Utils::castTo(const Dynamic& value, ClassInfo* cls, bool showError) {
    // Null is answered with null and no trace, even when showError is set; only a non-null value
    // of the wrong type is reported.
    if (value.isNull()) return Dynamic();
    if (value.isOf(cls)) return value;
    if (showError) {
        trace(kUtilsSource, __LINE__,
              "Error: Type conversion failure! The " + classPathOf(value) + " is not the type of " +
                  (cls ? cls->path() : String("null")));
    }
    return Dynamic();
}

Dynamic Utils::toClass(const Dynamic& value) {
    // showError is off because a class value is a normal argument here and fails the string test
    // without being an error.
    Dynamic s = castTo(value, ClassInfo::stringType(), false);
    if (s.isString()) return Dynamic(ClassRegistry::find(s.asString()));
    if (value.isClass()) return value;
    return Dynamic();
}

String Utils::typeOf(const Dynamic& value) {
    if (value.isNumber()) return "number";
    if (value.isBool()) return "boolean";
    if (value.isFunction()) return "function";
    if (value.isString()) return "string";
    // Null ends here too and is named "object".
    return "object";
}

Dynamic Utils::getQualifiedClassName(const Dynamic& value) {
    if (value.isNull()) return Dynamic();
    // Must come before the number test, which would name an int "Number".
    if (value.isOf(ClassInfo::intType())) return Dynamic("int");
    if (value.isBool()) return Dynamic("Boolean");
    if (value.isNumber()) return Dynamic("Number");
    if (value.isString()) return Dynamic("String");
    ClassInfo* c = value.isClass() ? value.asClass() : value.classOf();
    if (!c) return Dynamic();
    String path = c->path();
    size_t dot = path.rfind('.');
    // Only the last dot becomes "::", so "kit.display.Error" gives "kit.display::Error"; a path
    // without a dot stays as it is.
    if (dot != String::npos && dot != 0) path = path.substr(0, dot) + "::" + path.substr(dot + 1);
    return Dynamic(path);
}

// ---- Numbers ----

bool Utils::parseBool(const Dynamic& value) { return value.toBool(); }

int Utils::parseInt(const Dynamic& value) { return value.toInt(); }

double Utils::castToFloat(const Dynamic& value) {
    switch (value.type()) {
        case Dynamic::Type::String: {
            const String& s = value.asString();
            if (s.empty()) return 0;
            // The pattern must cover the whole text, because strtod alone would accept a numeric
            // start such as "12px" and return 12. It also settles the accepted forms: "1e5" and
            // "0xFF" pass, while "5." and "1E5" give NaN.
            String m = wholeMatch("(^[+-]{0,1}[0-9]*(\\.[0-9]+)?(e[+-]{0,1}[0-9]+)?$)|(^0(x|X)[0-9a-fA-F]{1,8}$)", s);
            if (m.empty()) return NAN;
            char* end = nullptr;
            double v = std::strtod(m.c_str(), &end);
            // Texts such as "+" or "e5" fit the pattern without holding a number; strtod then
            // consumes nothing and the result is NaN.
            return end == m.c_str() ? NAN : v;
        }
        case Dynamic::Type::Int:
        case Dynamic::Type::Float:
        case Dynamic::Type::Bool: return value.toNumber();
        case Dynamic::Type::Null: return 0;
        default: return NAN;
    }
}

// Looks at the first byte alone. Letters of either case continue after 9, so "a" and "A" are 10
// and "z" is 35.
int Utils::charToNum(const String& text) {
    if (text.empty()) return -1;
    char c = text[0];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

int Utils::digit(int code, int radix) {
    int v = -1;
    // For a code from 0 to 31 the expression yields the code itself, so 10 is accepted for radix
    // 16 and refused for radix 10. A radix out of range leaves v at -1.
    if (radix >= 2 && radix <= 36) v = (code + (code >> 5)) & 31;
    return v < radix ? v : -1;
}

// Reads the leading number of text and ignores what follows it. Radix 0 means detect: "0x1F" is
// read as hexadecimal and gives 31, and "12px" is read as decimal and gives 12. The steps are to
// cut out the matching start, strip a hex prefix, drop the fraction, then add up the digits. A
// result outside the 32-bit signed range is NaN instead of wrapping.
double Utils::parseIntRadix(const String& text, int radix) {
    if (text.empty() || radix < 0 || radix == 1 || radix > 36) return NAN;
    String pattern;
    if (radix == 0) {
        pattern = "^[+-]{0,1}[0-9]+(\\.[0-9]+)?";
    } else if (radix <= 10) {
        // The highest allowed digit is radix - 1, so radix 8 gives the class [0-7].
        pattern = String("^[+-]{0,1}[0-") + char('0' + radix - 1) + "]+(\\.[0-9]+)?";
    } else {
        // The last allowed letter, in both cases: radix 16 gives f and F, radix 11 gives a and A.
        char lo = char('a' + radix - 11), up = char('A' + radix - 11);
        pattern = String("^[+-]{0,1}[0-9a-") + lo + "A-" + up + "]+(\\.[0-9]+)?";
    }
    String m = wholeMatch(pattern, text);
    if (radix == 0 || radix == 16) {
        // Needed because the first pattern stops at the x and would read "0x1F" as 0.
        String h = wholeMatch("^(\\-|\\+){0,1}0x[0-9a-fA-F]*(\\.\\d+)?", text);
        if (!h.empty()) {
            // Removes "0x" but keeps a sign, so "-0x1F" becomes "-1F".
            m = (h[0] == '+' || h[0] == '-') ? h.substr(0, 1) + h.substr(3) : h.substr(2);
            radix = 16;
        } else if (radix == 0) {
            radix = 10;
        }
    }
    // A bare "0x" or "-0x" leaves nothing or only a sign once the prefix is gone.
    if (m.empty() || m == "+" || m == "-") return NAN;
    size_t dot = m.find('.');
    if (dot != String::npos) {
        m = m.substr(0, dot);
        // Reached by a text such as "0x.5", which has no digits before the point.
        if (m.empty()) return 0;
    }
    // Accumulate negatively, so that -2147483648 fits.
    bool negative = m[0] == '-';
    int64_t limit = negative ? -2147483648LL : -2147483647LL;
    size_t i = (m[0] == '-' || m[0] == '+') ? 1 : 0;
    if (i >= m.size()) return NAN;
    // If acc is already below limit / radix, another multiplication must pass the limit.
    int64_t multmin = limit / radix;
    int v = digit(charToNum(m.substr(i, 1)), radix);
    if (v < 0) return NAN;
    int64_t acc = -v;
    for (++i; i < m.size(); ++i) {
        v = digit(charToNum(m.substr(i, 1)), radix);
        // The second overflow test covers the digit about to be added. For "2147483648" acc is
        // -214748364 before the last 8; acc * 10 is -2147483640, which is below -2147483647 + 8,
        // so the result is NaN. With a minus sign the limit is one lower and the same digits fit.
        if (v >= radix || v < 0 || acc < multmin || acc * radix < limit + v) return NAN;
        acc = acc * radix - v;
    }
    return negative ? double(acc) : double(-acc);
}

Dynamic Utils::ConversionRadix(double x, int radix) {
    if (radix < 2 || radix > 36) return Dynamic();
    if (!(x > 0) || std::isinf(x)) return Dynamic("");  // an infinite value would never end
    String r;
    // Digits come out lowest first and are put in front. For 255 in base 16, fmod gives 15 ("f")
    // and x becomes 15.9375, whose whole part is the second "f". Truncation drops the fraction
    // each time.
    while (x >= radix) {
        r.insert(r.begin(), kDigits[truncateToInt(std::fmod(x, radix))]);
        x /= radix;
    }
    r.insert(r.begin(), kDigits[truncateToInt(x)]);
    return Dynamic(r);
}

Dynamic Utils::toString(const Dynamic& value, const Dynamic& radixArg) {
    Dynamic v = value;
    // A null radix or 10 skips the base conversion and all radix checks, and goes straight to the
    // plain text form.
    if (!radixArg.isNull() && radixArg.toNumber() != 10) {
        if (value.isNull()) return Dynamic();
        static const char* kRadixError = "基数参数必须介于 2 到 36 之间, 当前参数无效!";
        // Stays null when a text radix cannot be parsed. ConversionRadix then receives 0 and
        // answers null, and so does this method, without raising the error.
        Dynamic radix;
        if (radixArg.isInt()) radix = radixArg;
        else if (radixArg.isFloat()) radix = Dynamic(truncateToInt(radixArg.asFloat()));
        else if (radixArg.isString()) {
            int32_t parsed = 0;
            if (parseIntText(radixArg.asString().c_str(), parsed)) radix = Dynamic(parsed);
        } else {
            Error::raise(kRadixError);
        }
        if (!radix.isNull() && (radix.asInt() < 2 || radix.asInt() > 36)) Error::raise(kRadixError);
        // The radix matters for numbers only; other values are still held to the radix checks
        // above but keep their ordinary text.
        if (value.isNumber()) v = ConversionRadix(value.toNumber(), radix.isNull() ? 0 : radix.asInt());
    }
    if (v.isNull()) return Dynamic();
    if (auto* a = v.as<Array>()) return Dynamic(a->join(","));
    return Dynamic(v.toString());
}

// Rounds on the decimal text of x instead of its binary value, so ties follow the digits a reader
// sees. 1.005 with 2 digits has the text "1.005" and gives "1.01", although the stored double lies
// slightly below 1.005. The digits are kept in mantissa without the point, and point counts how
// many of them stand before it.
String Utils::fixedText(double x, int digits) {
    String s = floatToText(x);
    // Infinities and NaN have no digits to lay out, so their text is returned unchanged.
    if (!std::isfinite(x)) return s;
    if (digits < 0) digits = 0;
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    // Decimal digits and the position of the point, from "%.15g" (plain or exponent form).
    int exponent = 0;
    size_t e = s.find('e');
    if (e != String::npos) {
        exponent = std::atoi(s.c_str() + e + 1);
        s.erase(e);
    }
    size_t dot = s.find('.');
    String mantissa = dot == String::npos ? s : s.substr(0, dot) + s.substr(dot + 1);
    int point = int(dot == String::npos ? s.size() : dot) + exponent;
    if (point <= 0) {
        // Pads in front until one digit stands before the point. For "1e-07" point is -6, seven
        // zeros are inserted, and the digits become "00000001" with the point after the first.
        mantissa.insert(0, size_t(1 - point), '0');
        point = 1;
    }
    // Large exponents need zeros behind: "1.5e+20" has two digits but 21 places before the point.
    if (int(mantissa.size()) < point) mantissa.append(size_t(point) - mantissa.size(), '0');
    size_t keep = size_t(point + digits);
    // Must be read before the resize below cuts the deciding digit off.
    bool roundUp = mantissa.size() > keep && mantissa[keep] >= '5';  // a tie goes away from zero
    if (mantissa.size() < keep) mantissa.append(keep - mantissa.size(), '0');
    mantissa.resize(keep);
    if (roundUp) {
        // Carries through trailing nines. For 9.99 with 1 digit the kept "99" turns into "00", a
        // "1" is put in front and point moves to 2, giving "10.0".
        int i = int(keep) - 1;
        for (; i >= 0 && mantissa[size_t(i)] == '9'; --i) mantissa[size_t(i)] = '0';
        if (i < 0) {
            mantissa.insert(0, 1, '1');
            ++point;
        } else {
            ++mantissa[size_t(i)];
        }
    }
    String intPart = mantissa.substr(0, size_t(point));
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == String::npos ? "0" : intPart.substr(nz);
    // The sign is restored even if the digits round to zero, so -0.001 with 2 digits gives
    // "-0.00".
    String r = (negative ? "-" : "") + intPart;
    if (digits > 0) r += "." + mantissa.substr(size_t(point));
    return r;
}

String Utils::toFixed(double x, int digits) {
    // With no digits the integer part is cut off unrounded: converted code that formats
    // whole units relies on it.
    if (digits <= 0) {
        String s = floatToText(x);
        size_t dot = s.find('.');
        // 2.9 gives "2" and -2.9 gives "-2". An exponent text is left to fixedText, because the
        // point in "1.5e+20" does not mark the end of the whole part.
        if (dot != String::npos && s.find('e') == String::npos) return s.substr(0, dot);
    }
    return fixedText(x, digits);
}

double Utils::floatRound(double x) {
    // Tested first because the int conversion below cannot carry NaN.
    if (std::isnan(x)) return x;
    // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
    return double(truncateToInt(std::floor(x + 0.5)));
}

double Utils::mulMax(double a, double b, const Ref<Array>& rest) {
    double r = a;
    auto take = [&](double v) {
        // The negated comparison lets a NaN argument in, and the isnan test keeps it, so one NaN
        // anywhere makes the result NaN. Writing v > r instead would silently skip it.
        if (!std::isnan(r) && !(v < r)) r = v;
    };
    take(b);
    if (rest)
        for (const Dynamic& v : rest->items) take(v.toNumber());
    return r;
}

double Utils::mulMin(double a, double b, const Ref<Array>& rest) {
    double r = a;
    auto take = [&](double v) {
        // As in mulMax, the negated form is what lets NaN through to the result.
        if (!std::isnan(r) && !(v > r)) r = v;
    };
    take(b);
    if (rest)
        for (const Dynamic& v : rest->items) take(v.toNumber());
    return r;
}

// Reads one number from an array, a float vector or a map. In lists an index past the end gives
// NaN and a negative one gives 0; in maps a missing key gives NaN. A vector of another element
// type faults, while other values are traced and give NaN.
double Utils::floatIndex(const Dynamic& container, const Dynamic& index) {
    if (auto* a = container.as<Array>()) {
        int i = index.toInt();
        if (i >= a->length()) return NAN;
        return i < 0 ? 0 : a->items[size_t(i)].toNumber();
    }
    if (container.isObject() && container.asObject()->getClass()->isVectorClass()) {
        auto* v = container.as<VectorFloat>();
        if (!v)
            throwFault("--------------->Error:The function can be called when Array<Float>, Vector<Float> or "
                       "Dictionary<Dynamic,Float>!");
        int i = index.toInt();
        if (i >= v->length()) return NAN;
        return i < 0 ? 0 : v->items[size_t(i)];
    }
    if (auto* m = container.as<IntMap>()) {
        const Dynamic* v = m->map.find(index.toInt());
        return v ? v->toNumber() : NAN;
    }
    if (auto* m = container.as<StringMap>()) {
        const Dynamic* v = m->map.find(index.toString());
        return v ? v->toNumber() : NAN;
    }
    if (auto* m = container.as<ObjectMap>()) {
        const Dynamic* v = m->map.find(Ref<Object>(index.asObject()));
        return v ? v->toNumber() : NAN;
    }
    trace(kUtilsSource, __LINE__,
          String("--------------->Error:The function can be called when return Array<Float>, Vector<Float> or "
                 "Dictionary<Dynamic,Float>!"));
    return NAN;
}

// ---- Strings, URIs, events ----

int Utils::stringLength(const String& text) { return Utf8StringOperation::stringLength(text); }

String Utils::stringSubStr(const String& text, double start, double length) {
    // Both numbers are cut to ints before the sign tests in Utf8StringOperation, so a start of
    // -0.5 counts as 0 here, whereas a direct call would count it from the end.
    return Utf8StringOperation::stringSubStr(text, double(truncateToInt(start)), double(truncateToInt(length)));
}

int Utils::stringSearch(const String& text, const Dynamic& pattern) {
    if (pattern.isNull()) return -1;
    Ref<RegExp> re;
    // A text is compiled as a pattern, not searched literally: "a.c" also finds "abc".
    if (pattern.isString()) re = make<RegExp>(pattern.asString(), "");
    else if (auto* r = pattern.as<RegExp>()) re = r;
    else throwFault(Fault::NullObjectReference);
    if (!re->match(text)) return -1;
    int pos = -1, len = 0;
    // Reports on the match just made, so it has to follow the match call.
    re->lastMatch(pos, len);
    return pos;
}

int Utils::stringLocaleCompare(const Dynamic& textArg, const Dynamic& otherArg) {
    // A null on this side compares as the word "null", while a null text on the other side
    // compares as "".
    String other = otherArg.isNull() ? String("null") : otherArg.toString();
    String text = textArg.isNull() ? String() : textArg.toString();
    // Against an empty text, only a non-null empty text is equal; a null one gives 1.
    if (other.empty()) return text.empty() && !textArg.isNull() ? 0 : 1;
    size_t n = std::min(text.size(), other.size());
    for (size_t i = 0; i < n; ++i) {
        int d = int(uint8_t(text[i])) - int(uint8_t(other[i]));
        // The result is the byte difference, not just -1 or 1: "a" against "d" gives -3. Callers
        // should use its sign only.
        if (d != 0) return d;
    }
    if (text.size() == other.size()) return 0;
    return text.size() > other.size() ? 1 : -1;
}

// Works byte by byte, so each byte of a multi-byte character gets its own escape: "é" becomes
// "%C3%A9". A percent sign is escaped as well, so encoding a text twice changes it again.
String Utils::encodeURI(const String& text) {
    static const char* kKeep = ";/?:&=+$,#-_.!~*'()@";
    static const char* kHex = "0123456789ABCDEF";
    String r;
    r.reserve(text.size());
    for (char ch : text) {
        uint8_t c = uint8_t(ch);
        // The zero byte is excluded explicitly because strchr would find it as the terminator of
        // kKeep.
        bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (c != 0 && std::strchr(kKeep, c) != nullptr);
        if (keep) {
            r += ch;
        } else {
            r += '%';
            r += kHex[c >> 4];
            r += kHex[c & 15];
        }
    }
    return r;
}

String Utils::decodeURI(const String&) {
    trace(kUtilsSource, __LINE__, String("--------------->Warning:  Not Implemented"));
    return String();
}

Dynamic Utils::textFormatAlign(const Dynamic& autoSize) {
    if (autoSize.isNull()) throwFault("Error : invalid TextFieldAutoSize value");
    // Used in the fault text at the end, and stays "null" for a value that neither form
    // recognises.
    String name = "null";
    if (autoSize.isString()) {
        // The kit's own auto-size texts answer the kit's alignment texts.
        const String& v = autoSize.asString();
        if (v == TextFieldAutoSize::CENTER) return Dynamic(TextFormatAlign::CENTER);
        if (v == TextFieldAutoSize::LEFT) return Dynamic(TextFormatAlign::LEFT);
        if (v == TextFieldAutoSize::RIGHT) return Dynamic(TextFormatAlign::RIGHT);
        if (v == TextFieldAutoSize::NONE) name = v;
    } else if (autoSize.isNumber()) {
        // The numbered form: centre 0, left 1, none 2, right 3 to centre 0, left 3, right 4.
        int v = autoSize.toInt();
        if (v == 0) return Dynamic(0);
        if (v == 1) return Dynamic(3);
        if (v == 3) return Dynamic(4);
        if (v == 2) name = TextFieldAutoSize::NONE;
    }
    // Reached for "none" and for unknown values, since neither has an alignment to return.
    throwFault(("Error :TextFieldAutoSize." + name + "[veln nonsupport]").c_str());
}

// Builds a text such as [Name type="x" count=3], with string values in quotes and the others bare.
String Utils::formatToString(Object* target, const String& className, const std::vector<String>& names) {
    if (!target) throwFault(Fault::NullObjectReference);
    String r = "[" + className;
    for (const String& name : names) {
        Dynamic v;
        if (target->hasField(name)) v = target->getField(name);
        if (v.isNull()) {
            // A null value is printed only when the name is in the object's field list; a name the
            // object does not list is left out altogether.
            auto fields = target->fieldNames();
            if (std::find(fields.begin(), fields.end(), name) != fields.end()) r += " " + name + "=null";
            continue;
        }
        String text = v.toString();
        if (text == "nan") text = "NaN";
        r += " " + name + "=" + (v.isString() ? "\"" + text + "\"" : text);
    }
    return r + "]";
}

Dynamic Utils::getErrorInformation(const Dynamic& error, const String& name) {
    // For an error object the named field is returned as text, or null if it is absent or null.
    // For other values the name matters only for "getStackTrace", which gives ""; otherwise their
    // own text is returned.
    if (Error* e = asError(error)) {
        if (name == "getStackTrace") return Dynamic(e->getStackTrace());
        Dynamic v = e->hasField(name) ? e->getField(name) : Dynamic();
        return v.isNull() ? Dynamic() : Dynamic(v.toString());
    }
    if (name == "getStackTrace") return Dynamic("");
    return Dynamic(error.toString());
}

Dynamic Utils::getLength(const Dynamic& value) {
    if (value.isNull()) return Dynamic(double(NAN));
    if (value.isString()) return Dynamic(Utf8StringOperation::stringLength(value.asString()));
    if (!value.isReference()) return Dynamic(double(NAN));
    Dynamic len = value.asObject()->hasField("length") ? value.get("length") : Dynamic();
    // length may be a method instead of a field; it is then called without arguments and its
    // result is used.
    if (len.isFunction()) len = len.call({});
    return len.isNull() ? Dynamic(double(NAN)) : len;
}

int Utils::setTimeout(const Dynamic& closure, int delay, const Ref<Array>& args) {
    // A null list is replaced by an empty one, so the adapter is always handed an array.
    return FlashTimerAdapter::setTimeout(closure, delay, args ? args : make<Array>());
}

RT_REGISTER_CLASS(Utils, "avatar.Utils", Object) {
    b.noFactory();
    b.staticConst("PI", &Utils::PI);
    b.staticConst("MAX_VALUE", &Utils::MAX_VALUE);
    b.staticConst("MIN_VALUE", &Utils::MIN_VALUE);
    b.staticConst("INT_MAX_VALUE", &Utils::INT_MAX_VALUE);
    b.staticConst("INT_MIN_VALUE", &Utils::INT_MIN_VALUE);
    b.staticConst("UINT_MAX_VALUE", &Utils::UINT_MAX_VALUE);
    b.staticConst("UINT_MIN_VALUE", &Utils::UINT_MIN_VALUE);
    b.staticConst("LN2", &Utils::LN2);
    b.staticConst("LN10", &Utils::LN10);
    // The arguments after the delay are the closure's.
    b.staticMethodRaw("setTimeout", [](const DynArgs& a) {
        auto rest = make<Array>();
        for (size_t i = 2; i < a.size(); ++i) rest->push(a[i]);
        return Dynamic(Utils::setTimeout(a.empty() ? Dynamic() : a[0], a.size() > 1 ? a[1].toInt() : 0, rest));
    });
    // The braced values stand in for trailing arguments that a reflective call leaves out: castTo
    // then reports failures, parseIntRadix detects the base and toString uses base 10.
    b.staticMethod("castTo", &Utils::castTo, {Dynamic(true)});
    b.staticMethod("toClass", &Utils::toClass);
    b.staticMethod("ConversionRadix", &Utils::ConversionRadix);
    b.staticMethod("parseIntRadix", &Utils::parseIntRadix, {Dynamic(0)});
    b.staticMethod("charToNum", &Utils::charToNum);
    b.staticMethod("digit", &Utils::digit);
    b.staticMethod("floatRound", &Utils::floatRound);
    b.staticMethod("mulMin", &Utils::mulMin, {Dynamic()});
    b.staticMethod("mulMax", &Utils::mulMax, {Dynamic()});
    b.staticMethod("parseInt", &Utils::parseInt);
    b.staticMethod("parseBool", &Utils::parseBool);
    b.staticMethod("floatIndex", &Utils::floatIndex);
    b.staticMethod("typeOf", &Utils::typeOf);
    b.staticMethod("getQualifiedClassName", &Utils::getQualifiedClassName);
    b.staticMethod("castToFloat", &Utils::castToFloat);
    b.staticMethod("toFixed", &Utils::toFixed, {Dynamic(0)});
    b.staticMethod("toString", &Utils::toString, {Dynamic(10)});
    // Registered raw because the field names are an open-ended list that starts at the third
    // argument.
    b.staticMethodRaw("formatToString", [](const DynArgs& a) {
        Object* target = a.empty() ? nullptr : a[0].asObject();
        String cls = a.size() > 1 ? a[1].toString() : String();
        std::vector<String> names;
        for (size_t i = 2; i < a.size(); ++i) names.push_back(a[i].toString());
        return Dynamic(Utils::formatToString(target, cls, names));
    });
    b.staticMethod("stringLocaleCompare", &Utils::stringLocaleCompare);
    b.staticMethod("stringSearch", &Utils::stringSearch);
    b.staticMethod("encodeURI", &Utils::encodeURI);
    b.staticMethod("decodeURI", &Utils::decodeURI);
    b.staticMethod("textFormatAlign", &Utils::textFormatAlign);
    b.staticMethod("getErrorInformation", &Utils::getErrorInformation);
    b.staticMethod("getLength", &Utils::getLength);
    b.staticMethodRaw("stringSubStr", [](const DynArgs& a) {
        String s = a.empty() ? String() : fromDynamic<String>(a[0]);
        // Null positions take their defaults here, 0 and 2147483647, before Utils::stringSubStr
        // cuts them to ints.
        double start = a.size() > 1 && !a[1].isNull() ? a[1].toNumber() : 0;
        double len = a.size() > 2 && !a[2].isNull() ? a[2].toNumber() : 2147483647.0;
        return Dynamic(Utils::stringSubStr(s, start, len));
    });
    b.staticMethod("stringLength", &Utils::stringLength);
}
