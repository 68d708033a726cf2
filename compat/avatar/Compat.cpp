/*
 * Gives converted code the older language's typeof, casts, number parsing, fixed formatting, array
 * edits and timers as static functions. Little is worked out here: array cuts and float text go to
 * ArrayOperation, decimals to Utils, and timers to the FlashTimerAdapter in _Compat. No state is
 * kept between calls. Bad input ends in throwFault, and the registration at the end publishes the
 * names that scripts call.
 */
#include "compat/avatar/Compat.h"
#include <algorithm>
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/ArrayOperation.h"
#include "compat/avatar/Utils.h"
#include "compat/avatar/_Compat/FlashTimerAdapter.h"

namespace {
// The class is looked up by its path at run time, so an unregistered path answers false.
// Subclasses count as instances.
bool isInstanceOf(const Dynamic& v, const char* path) {
    ClassInfo* c = ClassRegistry::find(path);
    return c && v.isObject() && v.asObject()->getClass()->isSubclassOf(c);
}
}  // namespace

String Compat::typeofValue(const Dynamic& value) {
    switch (value.type()) {
        case Dynamic::Type::Int:
        case Dynamic::Type::Float: return "number";
        case Dynamic::Type::Bool: return "boolean";
        case Dynamic::Type::Function: return "function";
        case Dynamic::Type::String: return "string";
        // Null answers "object", not "undefined", which is left for a type the switch does not
        // list.
        case Dynamic::Type::Null:
        case Dynamic::Type::Class: return "object";
        case Dynamic::Type::Object:
            if (isInstanceOf(value, "Xml") || isInstanceOf(value, "veln.xml.Fast")) return "xml";
            return "object";
    }
    return "undefined";
}

void Compat::setArrayLength(const Ref<Array>& array, int length) {
    if (!array) throwFault(Fault::NullObjectReference);
    // The count is the old length, more than remains after the cut: going from 5 items to 2 asks
    // for 5 at index 2 where 3 are left. This relies on spliceItems stopping at the end.
    if (length < array->length()) ArrayOperation::spliceItems(array->items, length, array->length());
    else if (length > array->length()) array->set(length - 1, Dynamic());
}

Ref<Array> Compat::arraySplice(const Ref<Array>& array, int start, int deleteCount, const Ref<Array>& values) {
    if (!array) throwFault(Fault::NullObjectReference);
    int n = array->length();
    // Must be worked out before the removal changes the length. With 4 items, start -1 and one
    // deletion, this gives 3; taken afterwards it would give 2.
    int at = start < 0 ? std::max(0, n + start) : std::min(start, n);
    auto removed = make<Array>(ArrayOperation::spliceItems(array->items, start, deleteCount));
    if (values)
        for (size_t i = 0; i < values->items.size(); ++i) {
            // Adding i keeps the values in their given order; inserting each at one fixed spot
            // would reverse them. Splicing [x, y] into [a, b, c, d] at 1 with 2 deleted leaves [a,
            // x, y, d] and returns [b, c].
            size_t pos = std::min(array->items.size(), size_t(at) + i);
            array->items.insert(array->items.begin() + long(pos), values->items[i]);
        }
    return removed;
}

double Compat::parseFloat(const Dynamic& value) {
    if (value.isString()) return ArrayOperation::parseFloatText(value.asString());
    if (value.isNumber()) return value.toNumber();
    // No return follows, so throwFault must not come back.
    throwFault(Fault::InvalidCast);
}

Dynamic Compat::ajc_cast(const Dynamic& value, ClassInfo* cls, const Dynamic& throwError) {
    if (value.isOf(cls)) return value;
    if (throwError.isNull() || throwError.toBool()) {
        ClassInfo* c = value.classOf();
        // The joined text is a temporary that lives only until this call ends, so its pointer must
        // not be kept. "null" stands in for a value or target without a class.
        throwFault(("Error: Type conversion failure! The " + (c ? c->path() : String("null")) +
                    " is not the type of " + (cls ? cls->path() : String("null")))
                       .c_str());
    }
    return Dynamic();
}

// A string is read by the runtime's own text conversion; other values go through a double first,
// then lose their fraction.
int Compat::parseInt(const Dynamic& value) {
    if (value.isString()) return value.toInt();
    return truncateToInt(value.toNumber());
}

// A six-digit rounding of the single-precision maximum, slightly below the exact 3.40282347e+38.
double Compat::get_FLOAT_MAX() { return 3.40282e+38; }
// The smallest positive normal single, not the most negative one.
double Compat::get_FLOAT_MIN() { return 1.17549e-38; }
int Compat::get_INT_MAX() { return 2147483647; }
// Written as a subtraction because 2147483648 does not fit an int, so negating that literal would
// give a wider type.
int Compat::get_INT_MIN() { return -2147483647 - 1; }

String Compat::toFixed(double x, int digits) {
    if (digits < 0 || digits > 20)
        throwFault("toFixed have a range of 0 to 20. Specified value is not within expected range.");
    return Utils::fixedText(x, digits);
}

int Compat::setInterval(const Dynamic& closure, int delay, const Ref<Array>& args) {
    return avatar::_Compat::FlashTimerAdapter::setInterval(closure, delay, args ? args : make<Array>());
}

Dynamic Compat::clearInterval(int id) {
    avatar::_Compat::FlashTimerAdapter::clearInterval(id);
    return Dynamic();
}

int Compat::setTimeout(const Dynamic& closure, int delay, const Ref<Array>& args) {
    return avatar::_Compat::FlashTimerAdapter::setTimeout(closure, delay, args ? args : make<Array>());
}

Dynamic Compat::clearTimeout(int id) {
    avatar::_Compat::FlashTimerAdapter::clearTimeout(id);
    return Dynamic();
}

// The braces hold defaults for trailing arguments: ajc_cast throws unless told otherwise, and
// timers get null, which their wrappers turn into an empty array. Each limit is published both as
// a method and as a property without a setter.
RT_REGISTER_CLASS(Compat, "avatar.Compat", Object) {
    b.noFactory();
    b.staticMethod("typeof", &Compat::typeofValue);
    b.staticMethod("setArrayLength", &Compat::setArrayLength);
    b.staticMethod("arraySplice", &Compat::arraySplice);
    b.staticMethod("parseFloat", &Compat::parseFloat);
    b.staticMethod("ajc_cast", &Compat::ajc_cast, {Dynamic(true)});
    b.staticMethod("parseInt", &Compat::parseInt);
    b.staticMethod("setInterval", &Compat::setInterval, {Dynamic()});
    b.staticMethod("clearInterval", &Compat::clearInterval);
    b.staticMethod("setTimeout", &Compat::setTimeout, {Dynamic()});
    b.staticMethod("clearTimeout", &Compat::clearTimeout);
    b.staticMethod("get_FLOAT_MAX", &Compat::get_FLOAT_MAX);
    b.staticMethod("get_FLOAT_MIN", &Compat::get_FLOAT_MIN);
    b.staticMethod("get_INT_MAX", &Compat::get_INT_MAX);
    b.staticMethod("get_INT_MIN", &Compat::get_INT_MIN);
    b.staticMethod("toFixed", &Compat::toFixed);
    b.staticProperty("FLOAT_MAX", &Compat::get_FLOAT_MAX, nullptr);
    b.staticProperty("FLOAT_MIN", &Compat::get_FLOAT_MIN, nullptr);
    b.staticProperty("INT_MAX", &Compat::get_INT_MAX, nullptr);
    b.staticProperty("INT_MIN", &Compat::get_INT_MIN, nullptr);
}
