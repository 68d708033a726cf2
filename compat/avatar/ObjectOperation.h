#pragma once
// Bracket access, "in", delete, for-in/for-each and ++/-- on values whose owner is known
// only at run time: arrays, kit vectors, maps, XML wrappers and reflected objects.
// Main thread only (the field-name cache is not locked).
#include "runtime/Containers.h"

class ObjectOperation : public Object {
    RT_CLASS(ObjectOperation)
public:
    // Declared field names per class path, filled by hasField.
    static Ref<StringMap> __objectsClassFieldsCache;

    static Ref<Array> valuesOfObject(const Dynamic& obj);
    static Ref<Array> keysOfObject(const Dynamic& obj);
    static bool isPrototypeOf(const Dynamic& obj, const Dynamic& cls);
    static bool hasField(const Dynamic& obj, const Dynamic& key);
    static Dynamic getFieldByBracketInDynamic(const Dynamic& obj, const Dynamic& key);
    static Dynamic setFieldByBracketInDynamic(const Dynamic& obj, const Dynamic& key, const Dynamic& value);
    // --obj[key], obj[key]--, ++obj[key], obj[key]++.
    static int leftSelfDecreaseInDynamic(const Dynamic& obj, const Dynamic& key);
    static int rightSelfDecreaseInDynamic(const Dynamic& obj, const Dynamic& key);
    static int leftSelfIncreaseInDynamic(const Dynamic& obj, const Dynamic& key);
    static int rightSelfIncreaseInDynamic(const Dynamic& obj, const Dynamic& key);
    static bool deleteField(const Dynamic& obj, const Dynamic& key);

    // The reflection facility's field test: in the field list, or a method.
    static bool hasField2(const Dynamic& obj, const String& name);
    static bool hasOwnField2(const Dynamic& obj, const String& name);

    // Whether a bracket key text reads as something other than a plain index ("01", "1.5", "-1", "x").
    static bool isNonIndexKey(const String& key);
};
