#pragma once
// The older language's Array methods over the runtime's dynamic arrays, with its sort
// options (2 descending, 8 return indices, 16 numeric). Every sort here is one stable
// merge sort, safe with comparators that are not consistent. Only the main thread sorts
// (the by-field comparators read the static field name).
#include <functional>
#include "runtime/Containers.h"

class BitmapData;
class ByteArray;
class Rectangle;

class ArrayOperation : public Object {
    RT_CLASS(ArrayOperation)
public:
    // The field or attribute name the by-field comparators read.
    static String sFiledName;

    static Dynamic arraySortOn(const Ref<Array>& array, const Dynamic& names, const Dynamic& options);
    static void sort(const Ref<Array>& array, const String& fieldName, const Dynamic& options);
    // ---- Comparators: -1, 0 or 1 ----
    static int sortOnXml(const Dynamic& a, const Dynamic& b);
    static int sortOnStringByFiled(const Dynamic& a, const Dynamic& b);
    static int sortOnNumberByField(const Dynamic& a, const Dynamic& b);
    static Dynamic arraySort(const Ref<Array>& array, const Dynamic& compare);
    static int sortOnString(const Dynamic& a, const Dynamic& b);
    static int sortOnNumber(const Dynamic& a, const Dynamic& b);

    static String fromCharCode(const Ref<Array>& codes);
    static int arrayPush(const Dynamic& target, const Ref<Array>& items);
    static Ref<Array> arrayReverse(const Ref<Array>& array);
    static Dynamic concatDynamic(const Dynamic& target, const Ref<Array>& args);
    static int arrayUnshift(const Ref<Array>& array, const Ref<Array>& items);
    static Ref<VectorObject> createTypedVector(const Dynamic& cls);
    static Ref<Array> concatArray(const Ref<Array>& array, const Dynamic& items);
    static Dynamic arraySplice(const Dynamic& target, const Ref<Array>& args);
    static void setArrayLength(const Ref<Array>& array, const Dynamic& length);
    static Ref<Array> arrayFilter(const Ref<Array>& array, const Ref<Function>& callback);
    static String concatString(const String& s, const Ref<Array>& values);

    // ---- Byte arrays ----
    // Writes the rectangle's pixels at the target's position in the target's byte order;
    // answers the target. Null bitmap data, pixels or target: the null-object fault.
    static Ref<ByteArray> copyBitmapPixelsToByteArray(BitmapData* bitmapData, Rectangle* rect, ByteArray* bytes);
    // A byte array as itself, a string as a new array of its UTF-8 bytes, else null.
    static Ref<ByteArray> castToByteArray(const Dynamic& value);

    // ---- Shared with VectorOperation ----
    using Compare = std::function<int(const Dynamic&, const Dynamic&)>;
    // Stable merge sort; b goes before a only when compare(b, a) < 0.
    static void stableSort(std::vector<Dynamic>& items, const Compare& compare);
    // Removes count items at start (negative start from the end); returns them.
    static std::vector<Dynamic> spliceItems(std::vector<Dynamic>& items, int start, int count);
    // Float reading of a text form (strtod), NaN when no number can be read.
    static double parseFloatText(const String& s);
    // Field of a value read by name; null when absent or unreadable.
    static Dynamic readField(const Dynamic& v, const String& name);
    // Sort by a field (the static name) with options; shared by both helper classes.
    static void sortByField(std::vector<Dynamic>& items, const String& fieldName, const Dynamic& options);
};
