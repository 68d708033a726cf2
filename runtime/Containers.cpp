/*
 * Implements the array operations that resize or format, gives the typed vectors their text form,
 * and registers the container classes for reflection. Array elements are already dynamic values,
 * while the vectors convert each element through toDynamic before joining, so both end in the same
 * toString call.
 */
#include "runtime/Containers.h"
#include "runtime/ClassBuilder.h"

Ref<Array> Array::of(std::initializer_list<Dynamic> items) { return make<Array>(std::vector<Dynamic>(items)); }

void Array::set_length(int n) { items.resize(n < 0 ? 0 : size_t(n)); }

void Array::set(int i, const Dynamic& v) {
    if (i < 0) return;  // a negative index grows nothing
    // Writing index 5 into an array of 2 items makes the length 6 and leaves items 2 to 4 null.
    if (size_t(i) >= items.size()) items.resize(size_t(i) + 1);
    items[size_t(i)] = v;
}

Dynamic Array::pop() {
    // An empty array gives null; calling back() on it would be undefined.
    if (items.empty()) return Dynamic();
    Dynamic v = std::move(items.back());
    items.pop_back();
    return v;
}

String Array::join(const String& sep) const {
    String r;
    for (size_t i = 0; i < items.size(); ++i) {
        // The separator goes before each item except the first, so one item has none and an empty
        // array gives an empty text.
        if (i) r += sep;
        r += items[i].toString();
    }
    return r;
}

template <class T>
static String vectorText(const std::vector<T>& v) {
    String r;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) r += ',';
        r += toDynamic(v[i]).toString();
    }
    return r;
}
String VectorObject::toString() { return vectorText(items); }
String VectorInt::toString() { return vectorText(items); }
String VectorFloat::toString() { return vectorText(items); }
String VectorBool::toString() { return vectorText(items); }

Ref<DynamicObject> DynamicObject::of(std::initializer_list<std::pair<const char*, Dynamic>> fields) {
    auto o = make<DynamicObject>();
    for (auto& f : fields) o->ensureOpenFields().set(f.first, f.second);
    return o;
}

RT_REGISTER_CLASS(Array, "Array", Object) {
    b.dynamicClass();
    b.property("length", &Array::length, &Array::set_length);
    RT_METHOD(push);
    RT_METHOD(pop);
    // The default separator is repeated here for calls by name, as the C++ default argument does
    // not reach them.
    RT_METHOD(join, {Dynamic(",")});
}
// The vectors register length as read-only, whereas Array above also registers a setter for it.
RT_REGISTER_CLASS(VectorObject, "Vector.<Object>", Object) { b.info()->setVectorClass(true); b.readOnly("length", &VectorObject::length); }
RT_REGISTER_CLASS(VectorInt, "Vector.<Int>", Object) { b.info()->setVectorClass(true); b.readOnly("length", &VectorInt::length); }
RT_REGISTER_CLASS(VectorFloat, "Vector.<Float>", Object) { b.info()->setVectorClass(true); b.readOnly("length", &VectorFloat::length); }
RT_REGISTER_CLASS(VectorBool, "Vector.<Bool>", Object) { b.info()->setVectorClass(true); b.readOnly("length", &VectorBool::length); }
RT_REGISTER_CLASS(IntMap, "IntMap", Object) {}
RT_REGISTER_CLASS(StringMap, "StringMap", Object) {}
RT_REGISTER_CLASS(ObjectMap, "ObjectMap", Object) {}
RT_REGISTER_CLASS(DynamicObject, "Dynamic", Object) { b.dynamicClass(); }
