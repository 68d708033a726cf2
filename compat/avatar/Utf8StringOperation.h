#pragma once
// The older language's string methods over UTF-8 text, counting positions in code points.
// Positions arrive as floats; a negative test is made before truncation toward zero.
// Texts whose bytes are all ASCII take a byte-indexed fast path.
#include "runtime/Containers.h"

class Utf8StringOperation : public Object {
    RT_CLASS(Utf8StringOperation)
public:
    static String stringSubStr(const String& s, double start = 0, double count = 2147483647.0);
    static String stringSubString(const String& s, double start = 0, double end = 2147483647.0);
    static String stringSlice(const String& s, double start = 0, double end = 2147483647.0);
    static int stringLength(const String& s);
    // A null search text searches for "undefined".
    static int stringIndexOf(const String& s, const Dynamic& search, double start = 0);
    static int stringLastIndexOf(const String& s, const Dynamic& search, double start = 2147483647.0);
    static String stringCharAt(const String& s, double index = 0);
    static double stringCharCodeAt(const String& s, double index = 0);
    static Ref<Array> stringSplit(const String& s, const Dynamic& delimiter);

    // ---- Helpers shared with the other support classes ----
    static bool isAscii(const String& s);
    // Byte length of the sequence led by byte b (1 to 4).
    static size_t sequenceLength(uint8_t b) { return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }
    // Pieces between non-overlapping occurrences of delimiter; "" gives one piece per code point.
    static Ref<Array> splitText(const String& s, const String& delimiter);
};
