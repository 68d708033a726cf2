#pragma once
// The older language's Vector methods over the kit's four typed vectors (objects,
// integers, floats, booleans), the vector test, and copies into dynamic arrays.
#include "runtime/Containers.h"

class VectorOperation : public Object {
    RT_CLASS(VectorOperation)
public:
    // Its own field name for the by-field comparators, apart from ArrayOperation's.
    static String sFiledName;

    // True when the value's class path lies under the kit's vector prefix.
    static bool isVector(const Dynamic& value);
    static int sortOnStringByFiled(const Dynamic& a, const Dynamic& b);
    static int sortOnNumberByField(const Dynamic& a, const Dynamic& b);
    static int sortOnString(const Dynamic& a, const Dynamic& b);
    static int sortOnNumber(const Dynamic& a, const Dynamic& b);
    // ArrayOperation.sort of a dynamic array, with this class's field name.
    static void sort(const Ref<Array>& array, const String& fieldName, const Dynamic& options);
    static Dynamic vectorSort(const Dynamic& vector, const Dynamic& compare);
    static Ref<VectorObject> createTypedVector(const Dynamic& cls);
    static Dynamic concatVector(const Dynamic& vector, const Ref<Array>& items);
    static Dynamic vectorSplice(const Dynamic& vector, const Dynamic& start, const Dynamic& count,
                                const Ref<Array>& items);
    static int vectorPush(const Dynamic& vector, const Ref<Array>& items);
    static Dynamic vectorReverse(const Dynamic& vector);
    static int vectorUnshift(const Dynamic& vector, const Ref<Array>& items);
    static Ref<Array> vectorToArray(const Dynamic& vector);
    static Ref<Array> vectorUIntToArray(const Dynamic& vector);
    static Dynamic vectorFilter(const Dynamic& vector, const Ref<Function>& callback);
    static void filterVector(const Dynamic& source, const Ref<Function>& callback, const Dynamic& target);
    static Ref<Array> Matrix3DRawDataToArray(const Dynamic& vector);

    // ---- Element access shared with the other helpers (kit vectors only) ----
    static int vectorLength(const Dynamic& vector);
    static Dynamic vectorGet(const Dynamic& vector, int index);
    static void vectorSet(const Dynamic& vector, int index, const Dynamic& value);  // index <= length
    static std::vector<Dynamic> vectorItems(const Dynamic& vector);
    static void setVectorItems(const Dynamic& vector, const std::vector<Dynamic>& items);
    // A new empty vector of the same kind.
    static Dynamic emptyLike(const Dynamic& vector);
};
