/*
 * Gives converted code bracket reads and writes, membership tests, deletion, listing and ++/-- on
 * values whose kind is known only at run time. Each operation tests for the special containers it
 * handles, such as arrays, vectors, maps and the XML types, and treats what is left as a plain
 * object reached by member name. The kinds differ on a bad key: some answer null, 0 or false,
 * others throw, and converted code sees that difference. The only shared state is the per-class
 * list of declared names that hasField fills.
 */
#include "compat/avatar/ObjectOperation.h"
#include <algorithm>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "runtime/OpenFields.h"
#include "runtime/Trace.h"
#include "compat/avatar/DicOperation.h"
#include "compat/avatar/VectorOperation.h"

// Maps a class path to an Array of that class's declared field names. It is open by name, and
// hasField also works when it is null.
Ref<StringMap> ObjectOperation::__objectsClassFieldsCache = make<StringMap>();

namespace {
const char* kObjectOperationSource = "compat/avatar/ObjectOperation";
const char* kOutOfRange = "index is out of range";

// Instances of the XML layer, told by class path (that layer registers them).
bool objectIsInstanceOf(const Dynamic& v, const char* path) {
    if (!v.isObject()) return false;
    ClassInfo* c = ClassRegistry::find(path);
    return c && v.asObject()->getClass()->isSubclassOf(c);
}
bool isXml(const Dynamic& v) { return objectIsInstanceOf(v, "FastXML"); }
bool isXmlList(const Dynamic& v) { return objectIsInstanceOf(v, "FastXMLList"); }

String keyText(const Dynamic& key) { return key.toString(); }

// The property named by key on a reflected object; null for a null object.
Dynamic readProperty(const Dynamic& obj, const String& name) {
    if (!obj.isReference()) return Dynamic();
    return obj.asObject()->getField(name);
}

// Asks by method name, as the list's C++ type is not known here.
int xmlListLength(const Dynamic& list) { return list.callMethod("length", {}).toInt(); }

// The runtime's "+ 1" of converted code: text gets "1" appended, anything else is a number.
Dynamic addOne(const Dynamic& v) {
    if (v.isString()) return Dynamic(v.asString() + "1");
    return Dynamic(v.toNumber() + 1);
}
// Has no text case: "5" gives the number 4. An int stays an int, while other values go through a
// double.
Dynamic subtractOne(const Dynamic& v) {
    if (v.isInt()) return Dynamic(v.asInt() - 1);
    return Dynamic(v.toNumber() - 1);
}

// One increment or decrement; returns the old or the new value as an integer.
int step(const Dynamic& obj, const Dynamic& key, bool increase, bool returnNew) {
    if (auto* a = obj.as<Array>()) {
        int i = key.toInt();
        // An index outside the array answers 0 and writes nothing, but a null element inside it
        // throws.
        if (i < 0 || i > a->length() - 1) return 0;
        const Dynamic& old = a->items[size_t(i)];
        if (old.isNull()) throwFault(Fault::NullObjectReference);
        double oldValue = old.toNumber();
        double newValue = oldValue + (increase ? 1 : -1);
        a->items[size_t(i)] = Dynamic(newValue);
        // The stored value keeps its fraction and only the answer is cut: 2.5 increased is stored
        // as 3.5, and the call returns 2 or 3.
        return truncateToInt(returnNew ? newValue : oldValue);
    }
    bool vector = VectorOperation::isVector(obj);
    bool map = !vector && DicOperation::isMap(obj);
    if (vector || map) {
        Dynamic old;
        if (vector) {
            int i = key.toInt();
            // Unlike an Array, a vector throws on a bad index instead of answering 0.
            if (i < 0 || i > VectorOperation::vectorLength(obj) - 1) throwFault(kOutOfRange);
            old = VectorOperation::vectorGet(obj, i);
        } else {
            // A missing key answers 0 and is not added to the map.
            if (!DicOperation::mapHas(obj, key)) return 0;
            old = DicOperation::mapGet(obj, key);
        }
        // A null element or map value counts as 0, so one increase stores 1.
        Dynamic base = old.isNull() ? Dynamic(0) : old;
        Dynamic updated = increase ? addOne(base) : subtractOne(base);
        if (vector) VectorOperation::vectorSet(obj, key.toInt(), updated);
        else DicOperation::mapSet(obj, key, updated);
        return (returnNew ? updated : old).toInt();
    }
    Dynamic old = readProperty(obj, keyText(key));
    // An absent or null property answers 0 and is not created.
    if (old.isNull()) return 0;
    int oldValue = old.toInt();
    // The sum is done unsigned because signed overflow is undefined in C++: 2147483647 plus 1
    // wraps to -2147483648. Adding uint32_t(-1) is the same as subtracting 1.
    int newValue = int(uint32_t(oldValue) + (increase ? 1u : uint32_t(-1)));
    obj.set(keyText(key), Dynamic(newValue));
    return returnNew ? newValue : oldValue;
}
}  // namespace

// "0" and "12" are index keys; "01", "-1" and "1.5" are not. The empty text passes as an index
// key, since it holds no non-digit.
bool ObjectOperation::isNonIndexKey(const String& key) {
    // Same as matching "^0.+|[^0-9][^0-9]*" anywhere: a leading 0 with more after it, or any non-digit.
    if (key.size() >= 2 && key[0] == '0') return true;
    return std::any_of(key.begin(), key.end(), [](char c) { return c < '0' || c > '9'; });
}

Dynamic ObjectOperation::getFieldByBracketInDynamic(const Dynamic& obj, const Dynamic& key) {
    if (auto* a = obj.as<Array>()) {
        // A null key or one that is no plain index answers null. This test has to come before the
        // conversion to int, or such a text would be read as some element.
        if (key.isNull() || isNonIndexKey(keyText(key))) return Dynamic();
        int i = key.toInt();
        if (i < 0) return Dynamic();
        // A read past the end gives a new empty array; converted code relies on it.
        if (i >= a->length()) return Dynamic(make<Array>());
        return a->items[size_t(i)];
    }
    if (VectorOperation::isVector(obj)) {
        // Text that is no index answers null as for an Array, but an index at or past the length
        // throws.
        if (!key.isNull() && isNonIndexKey(keyText(key))) return Dynamic();
        int i = key.toInt();
        if (i < 0 || i >= VectorOperation::vectorLength(obj)) throwFault(kOutOfRange);
        return VectorOperation::vectorGet(obj, i);
    }
    // The key goes to the map as it is, not as text, so keys of other types can be found.
    if (DicOperation::isMap(obj)) return DicOperation::mapGet(obj, key);
    if (isXml(obj)) {
        String name = keyText(key);
        // The empty name is answered first, because the next line reads its first character. After
        // that "@id" asks for the attribute "id", and any other name asks for the children of that
        // name.
        if (name.empty()) return Dynamic("");
        if (name[0] == '@') return obj.callMethod("getAttribute", {Dynamic(name.substr(1))});
        return obj.callMethod("getChildren", {Dynamic(name)});
    }
    if (isXmlList(obj)) {
        // The key must be of the int type: the text "0" throws here, although an Array would
        // accept it. An int outside the list answers null.
        if (!key.isOf(ClassInfo::intType())) throwFault("类型应该为int型，类型又有问题，赶紧解决");
        int i = key.toInt();
        if (i < 0 || i >= xmlListLength(obj)) return Dynamic();
        return obj.callMethod("get", {Dynamic(i)});
    }
    return readProperty(obj, keyText(key));
}

// Each branch returns the value it was given, as an assignment expression does, so a chained a[k]
// = b[k] = v passes v on.
Dynamic ObjectOperation::setFieldByBracketInDynamic(const Dynamic& obj, const Dynamic& key, const Dynamic& value) {
    if (auto* a = obj.as<Array>()) {
        // The key "length" resizes the array instead of storing an element.
        if (keyText(key) == "length") a->set_length(value.toInt());
        else a->set(key.toInt(), value);  // a negative index grows nothing
        return value;
    }
    if (VectorOperation::isVector(obj)) {
        if (key.isOf(ClassInfo::intType())) {
            int i = key.toInt();
            // The bound is one wider than for reading: with length 3, index 3 is let through and 4
            // throws.
            if (i < 0 || i > VectorOperation::vectorLength(obj)) throwFault(kOutOfRange);
            VectorOperation::vectorSet(obj, i, value);
        } else {
            // A key that is not an int is taken as a member name of the vector object.
            obj.set(keyText(key), value);
        }
        return value;
    }
    if (DicOperation::isMap(obj)) {
        DicOperation::mapSet(obj, key, value);
        return value;
    }
    obj.set(keyText(key), value);
    return value;
}

// Maps are tested first, with the raw key; the other kinds compare the key's text. For plain
// objects the answer comes from declared fields, then open fields, then methods.
bool ObjectOperation::hasField(const Dynamic& obj, const Dynamic& key) {
    if (DicOperation::isMap(obj)) return DicOperation::mapHas(obj, key);
    String name = keyText(key);
    if (isXml(obj)) {
        if (name.find('@') != String::npos) return !obj.callMethod("getAttribute", {Dynamic(name)}).isNull();
        return xmlListLength(obj.callMethod("getChildren", {Dynamic(name)})) > 0;
    }
    if (isXmlList(obj)) {
        int n = xmlListLength(obj);
        // A list has the field as soon as one of its items has it; an empty list answers false.
        for (int i = 0; i < n; ++i)
            if (hasField(obj.callMethod("get", {Dynamic(i)}), key)) return true;
        return false;
    }
    if (ClassInfo* c = obj.asClass()) {
        // For a class value only its static members count, and static methods do not.
        const StaticInfo* s = c->findStatic(name);
        return s && s->kind != StaticInfo::Kind::Method;
    }
    Object* o = obj.asObject();
    if (!o) return false;
    // Only the declared members are cached per class; open fields differ per instance.
    ClassInfo* cls = o->getClass();
    // A local reference keeps this map in use for the whole lookup, even if the static is replaced
    // meanwhile.
    Ref<StringMap> cache = __objectsClassFieldsCache;
    Dynamic listed = cache ? cache->map.get(cls->path()) : Dynamic();
    auto* names = listed.as<Array>();
    if (!names) {
        auto fresh = make<Array>();
        for (const String& n : cls->allFieldNames()) fresh->push(Dynamic(n));
        if (cache) cache->map.set(cls->path(), Dynamic(fresh));
        // listed now owns the new array; without this, names would dangle after the block when
        // there is no cache to hold it.
        listed = Dynamic(fresh);
        names = fresh.get();
    }
    for (const Dynamic& n : names->items)
        if (n.isString() && n.asString() == name) return true;
    if (OpenFields* open = o->openFields())
        if (open->has(name)) return true;
    // Declared and open fields are ruled out above (hasField2 would list them again, one
    // allocation per miss); a method of that name is what is left.
    const MemberInfo* m = cls->findMember(name);
    return m && m->kind == MemberInfo::Kind::Method;
}

// Builds the object's full name list at each call and uses no cache. A member that is missing from
// that list counts only if it is a method.
bool ObjectOperation::hasField2(const Dynamic& obj, const String& name) {
    Object* o = obj.asObject();
    if (!o) return false;
    auto names = o->fieldNames();
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    const MemberInfo* m = o->getClass()->findMember(name);
    if (m) return m->kind == MemberInfo::Kind::Method;
    return false;
}

bool ObjectOperation::hasOwnField2(const Dynamic& obj, const String& name) { return hasField2(obj, name); }

bool ObjectOperation::deleteField(const Dynamic& obj, const Dynamic& key) {
    if (DicOperation::isMap(obj)) return DicOperation::mapRemove(obj, key);
    if (auto* a = obj.as<Array>()) {
        // Only int keys can delete from an array; others answer false.
        if (!key.isOf(ClassInfo::intType())) return false;
        int i = key.toInt();
        if (i > a->length()) {
            trace(kObjectOperationSource, __LINE__, String("长度超出,不做处理!"));
            return false;
        }
        if (i < 0) return false;
        // The slot is set to null and nothing moves up: deleting index 1 of [1, 2, 3] leaves [1,
        // null, 3].
        a->set(i, Dynamic());
        return true;
    }
    Object* o = obj.asObject();
    // Only open fields can be removed; declared members stay, and the answer for them is false.
    if (!o || !o->openFields()) return false;
    return o->openFields()->remove(keyText(key));
}

// Index-based containers have no names to list, so they give a trace and an empty array. Null
// gives an empty array without a trace.
Ref<Array> ObjectOperation::keysOfObject(const Dynamic& obj) {
    if (DicOperation::isMap(obj)) return DicOperation::keysOfDic(obj);
    if (obj.as<Array>() || VectorOperation::isVector(obj) || isXmlList(obj)) {
        trace(kObjectOperationSource, __LINE__, String("keys of Array | Vector | FastXMLList???Are you kidding me?"));
        return make<Array>();
    }
    auto r = make<Array>();
    if (Object* o = obj.asObject())
        for (const String& n : o->fieldNames()) r->push(Dynamic(n));
    return r;
}

// For plain objects the values come in the order of keysOfObject, since both walk fieldNames.
Ref<Array> ObjectOperation::valuesOfObject(const Dynamic& obj) {
    if (DicOperation::isMap(obj)) return DicOperation::valuesOfDic(obj);
    // An Array is handed back itself, not a copy, so a caller that changes the result changes the
    // source.
    if (auto* a = obj.as<Array>()) return Ref<Array>(a);
    if (VectorOperation::isVector(obj)) return make<Array>(VectorOperation::vectorItems(obj));
    if (isXmlList(obj)) return fromDynamic<Ref<Array>>(obj.get("l"));
    auto r = make<Array>();
    if (Object* o = obj.asObject())
        for (const String& n : o->fieldNames()) r->push(o->getField(n));
    return r;
}

// The right forms answer the old value, like x++, and the left forms the new one, like ++x. From
// 5, an increase stores 6 in both cases and returns 5 or 6.
int ObjectOperation::rightSelfIncreaseInDynamic(const Dynamic& o, const Dynamic& k) { return step(o, k, true, false); }
int ObjectOperation::leftSelfIncreaseInDynamic(const Dynamic& o, const Dynamic& k) { return step(o, k, true, true); }
int ObjectOperation::rightSelfDecreaseInDynamic(const Dynamic& o, const Dynamic& k) { return step(o, k, false, false); }
int ObjectOperation::leftSelfDecreaseInDynamic(const Dynamic& o, const Dynamic& k) { return step(o, k, false, true); }

// An argument that is not a class is replaced by null before the object's own method is called.
bool ObjectOperation::isPrototypeOf(const Dynamic& obj, const Dynamic& cls) {
    if (obj.isNull()) throwFault(Fault::NullObjectReference);
    return obj.callMethod("isPrototypeOf", {cls.isClass() ? cls : Dynamic()}).toBool();
}

// hasField2, hasOwnField2 and isNonIndexKey are not registered, so only C++ code can call them.
RT_REGISTER_CLASS(ObjectOperation, "avatar.ObjectOperation", Object) {
    using O = ObjectOperation;
    b.noFactory();
    b.staticField("__objectsClassFieldsCache", &O::__objectsClassFieldsCache);
    b.staticMethod("valuesOfObject", &O::valuesOfObject);
    b.staticMethod("keysOfObject", &O::keysOfObject);
    b.staticMethod("isPrototypeOf", &O::isPrototypeOf);
    b.staticMethod("hasField", &O::hasField);
    b.staticMethod("getFieldByBracketInDynamic", &O::getFieldByBracketInDynamic);
    b.staticMethod("setFieldByBracketInDynamic", &O::setFieldByBracketInDynamic);
    b.staticMethod("leftSelfDecreaseInDynamic", &O::leftSelfDecreaseInDynamic);
    b.staticMethod("rightSelfDecreaseInDynamic", &O::rightSelfDecreaseInDynamic);
    b.staticMethod("leftSelfIncreaseInDynamic", &O::leftSelfIncreaseInDynamic);
    b.staticMethod("rightSelfIncreaseInDynamic", &O::rightSelfIncreaseInDynamic);
    // Missing arguments are filled with null, and the bool result is dropped: a call by name
    // answers null.
    b.staticMethodRaw("deleteField", [](const DynArgs& a) {
        ObjectOperation::deleteField(a.size() > 0 ? a[0] : Dynamic(), a.size() > 1 ? a[1] : Dynamic());
        return Dynamic();
    });
}
