#pragma once
// JSON text <-> dynamic values.
//   objects  -> DynamicObject, members as open fields in document order
//   arrays   -> Array
//   numbers  -> Int when integral and within 32 bits, else Float
//   strings, booleans, null as they are
#include "runtime/Dynamic.h"

class Json {
public:
    // Deepest nesting of arrays and objects accepted by parse and stringify.
    static constexpr int MaxDepth = 512;

    // Throws a DynamicException whose text begins with "Invalid JSON: " when the text
    // is not one complete JSON value, or is nested deeper than MaxDepth.
    static Dynamic parse(const String& text);

    // Compact text when space is empty; otherwise one member per line, indented by
    // space per level. Anonymous objects, string maps and registered objects print
    // their fields in order; arrays and typed vectors print as arrays; NaN, infinities
    // and functions print as null; a class prints as its dotted path.
    // Throws a DynamicException for values nested deeper than MaxDepth (cycles included).
    static String stringify(const Dynamic& value, const String& space = "");
};
