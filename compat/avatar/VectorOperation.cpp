/*
 * Carries out list operations such as sort, splice, push and filter on vectors of four element
 * types by one common route. The contents are copied out as a list of Dynamic values, the list is
 * worked on, and the result is converted back into the vector or into a new one of the same kind.
 * Typed access goes through withVector, which picks the concrete type; when nothing matches, reads
 * give empty results and writes do nothing, so methods that must fail call needVector first.
 * Ordering and removal are delegated to ArrayOperation, whose static field name is borrowed for
 * the by-field comparators.
 */
#include "compat/avatar/VectorOperation.h"
#include <algorithm>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/ArrayOperation.h"
#include "compat/avatar/Utils.h"

// Shared by all callers: sort overwrites it and leaves it set, so later calls of the by-field
// comparators use the last name given.
String VectorOperation::sFiledName;

namespace {
// The common package prefix of the kit's vector classes.
const char* kVectorPrefix = "Vector.";

// Boxes each element into a separate list, so changes to that list reach the vector only through
// assign.
template <class V>
std::vector<Dynamic> itemsOf(V* v) {
    std::vector<Dynamic> r;
    r.reserve(v->items.size());
    using T = typename decltype(v->items)::value_type;
    // The T(...) conversion makes a plain value of the element; a std::vector<bool> would
    // otherwise hand out a proxy object instead of a bool.
    for (size_t i = 0; i < v->items.size(); ++i) r.push_back(toDynamic(T(v->items[i])));
    return r;
}
// Replaces the whole contents, converting each value to the element type of the vector. The list
// must not be the vector's own storage, since that is cleared first.
template <class V>
void assign(V* v, const std::vector<Dynamic>& items) {
    using T = typename decltype(v->items)::value_type;
    v->items.clear();
    v->items.reserve(items.size());
    for (const Dynamic& d : items) v->items.push_back(fromDynamic<T>(d));
}

// Runs f on the typed vector behind value; false when it is none of the four kinds.
template <class F>
bool withVector(const Dynamic& value, F f) {
    // The first match ends the search. A generic f is compiled for each of the four types, so its
    // body must be valid for all of them.
    if (auto* v = value.as<VectorObject>()) { f(v); return true; }
    if (auto* v = value.as<VectorInt>()) { f(v); return true; }
    if (auto* v = value.as<VectorFloat>()) { f(v); return true; }
    if (auto* v = value.as<VectorBool>()) { f(v); return true; }
    return false;
}

// Uses withVector with an empty action purely as a type test; null and any other kind of value
// raise NullObjectReference.
void needVector(const Dynamic& value) {
    if (value.isNull() || !withVector(value, [](auto*) {})) throwFault(Fault::NullObjectReference);
}

// A callback result of null or zero rejects the element; any other integer value keeps it.
bool passes(const Dynamic& keep) { return !keep.isNull() && keep.toInt() != 0; }
}  // namespace

// Tests the class path, not the C++ type: rfind with position 0 matches only at the start of the
// text.
bool VectorOperation::isVector(const Dynamic& value) {
    if (!value.isObject()) return false;
    return value.asObject()->getClass()->path().rfind(kVectorPrefix, 0) == 0;
}

int VectorOperation::vectorLength(const Dynamic& vector) {
    int n = 0;
    withVector(vector, [&](auto* v) { n = int(v->items.size()); });
    return n;
}

// An index outside 0..length-1 gives null instead of throwing.
Dynamic VectorOperation::vectorGet(const Dynamic& vector, int index) {
    Dynamic r;
    withVector(vector, [&](auto* v) {
        using T = typename std::remove_reference_t<decltype(v->items)>::value_type;
        if (index >= 0 && size_t(index) < v->items.size()) r = toDynamic(T(v->items[size_t(index)]));
    });
    return r;
}

// Writing at index == length appends, so a vector of 3 accepts indexes 0 to 3; negative or larger
// indexes are ignored.
void VectorOperation::vectorSet(const Dynamic& vector, int index, const Dynamic& value) {
    withVector(vector, [&](auto* v) {
        using T = typename std::remove_reference_t<decltype(v->items)>::value_type;
        if (index < 0 || size_t(index) > v->items.size()) return;
        if (size_t(index) == v->items.size()) v->items.push_back(fromDynamic<T>(value));
        else v->items[size_t(index)] = fromDynamic<T>(value);
    });
}

std::vector<Dynamic> VectorOperation::vectorItems(const Dynamic& vector) {
    std::vector<Dynamic> r;
    withVector(vector, [&](auto* v) { r = itemsOf(v); });
    return r;
}

void VectorOperation::setVectorItems(const Dynamic& vector, const std::vector<Dynamic>& items) {
    withVector(vector, [&](auto* v) { assign(v, items); });
}

// The kind is taken from the argument and its elements are not copied; a value of no known kind
// gives null, which callers test for.
Dynamic VectorOperation::emptyLike(const Dynamic& vector) {
    if (vector.as<VectorInt>()) return Dynamic(make<VectorInt>());
    if (vector.as<VectorFloat>()) return Dynamic(make<VectorFloat>());
    if (vector.as<VectorBool>()) return Dynamic(make<VectorBool>());
    if (vector.as<VectorObject>()) return Dynamic(make<VectorObject>());
    return Dynamic();
}

// ---- Comparators and sorts ----

int VectorOperation::sortOnString(const Dynamic& a, const Dynamic& b) { return ArrayOperation::sortOnString(a, b); }
int VectorOperation::sortOnNumber(const Dynamic& a, const Dynamic& b) { return ArrayOperation::sortOnNumber(a, b); }

// Lends this class's field name to ArrayOperation for one comparison and then puts the previous
// name back, so sorts using ArrayOperation's own name are not disturbed.
int VectorOperation::sortOnStringByFiled(const Dynamic& a, const Dynamic& b) {
    String saved = ArrayOperation::sFiledName;
    ArrayOperation::sFiledName = sFiledName;
    int r = ArrayOperation::sortOnStringByFiled(a, b);
    ArrayOperation::sFiledName = saved;
    return r;
}

int VectorOperation::sortOnNumberByField(const Dynamic& a, const Dynamic& b) {
    String saved = ArrayOperation::sFiledName;
    ArrayOperation::sFiledName = sFiledName;
    int r = ArrayOperation::sortOnNumberByField(a, b);
    ArrayOperation::sFiledName = saved;
    return r;
}

// Works on a dynamic array, not a typed vector. The null check comes first, so a failed call
// leaves sFiledName unchanged.
void VectorOperation::sort(const Ref<Array>& array, const String& fieldName, const Dynamic& options) {
    if (!array) throwFault(Fault::NullObjectReference);
    sFiledName = fieldName;
    ArrayOperation::sortByField(array->items, fieldName, options);
}

// Sorts a copy and writes it back, so the same vector is returned in its new order. An integer is
// read as flags: 18 (16 + 2) compares with sortOnNumber and then reverses.
Dynamic VectorOperation::vectorSort(const Dynamic& vector, const Dynamic& compare) {
    std::vector<Dynamic> items = vectorItems(vector);
    if (compare.isOf(ClassInfo::intType())) {
        int options = compare.toInt();  // bit 8 is not honoured for vectors
        ArrayOperation::stableSort(items, (options & 16) ? ArrayOperation::Compare(sortOnNumber)
                                                         : ArrayOperation::Compare(sortOnString));
        // Reversing after a stable sort also reverses the order of elements that compare equal.
        if (options & 2) std::reverse(items.begin(), items.end());
    } else if (compare.isFunction()) {
        ArrayOperation::stableSort(items, [&](const Dynamic& a, const Dynamic& b) {
            double r = compare.call({a, b}).toNumber();
            // Only the sign counts: 0.5 becomes 1 rather than being truncated to 0, and NaN counts
            // as equal.
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        });
    } else {
        // Neither flags nor a function: the vector is returned with its order untouched.
        return vector;
    }
    setVectorItems(vector, items);
    return vector;
}

// ---- Other operations ----

Ref<VectorObject> VectorOperation::createTypedVector(const Dynamic&) { return make<VectorObject>(); }

// Leaves the source alone and returns a new vector of its kind, to which the elements of the other
// vectors are converted. Null items give a plain copy.
Dynamic VectorOperation::concatVector(const Dynamic& vector, const Ref<Array>& items) {
    if (vector.isNull()) return Dynamic();
    Dynamic r = emptyLike(vector);
    if (r.isNull()) return Dynamic();
    std::vector<Dynamic> all = vectorItems(vector);
    if (items)
        for (const Dynamic& v : items->items) {
            if (!isVector(v)) continue;  // not a vector: skipped without notice
            auto more = vectorItems(v);
            all.insert(all.end(), more.begin(), more.end());
        }
    setVectorItems(r, all);
    return r;
}

// Changes the vector in place and returns the removed elements in a new vector of the same kind.
Dynamic VectorOperation::vectorSplice(const Dynamic& vector, const Dynamic& start, const Dynamic& count,
                                      const Ref<Array>& items) {
    needVector(vector);
    std::vector<Dynamic> all = vectorItems(vector);
    int n = int(all.size());
    int adjusted = Utils::parseInt(start);
    // A negative start counts from the length before removal: with 4 elements, -1 becomes 3, while
    // -9 becomes -5 and is then raised to 0.
    if (adjusted < 0) adjusted += n;
    adjusted = std::max(0, adjusted);
    int c = count.isNull() ? 0 : count.toInt();
    std::vector<Dynamic> removed = ArrayOperation::spliceItems(all, start.isNull() ? 0 : start.toInt(), c);
    if (items)
        for (size_t i = 0; i < items->items.size(); ++i) {
            // Adding i keeps the inserted items in their given order. The limit is the current
            // size, so a start past the end appends.
            size_t at = std::min(all.size(), size_t(adjusted) + i);
            all.insert(all.begin() + long(at), items->items[i]);
        }
    setVectorItems(vector, all);
    Dynamic r = emptyLike(vector);
    setVectorItems(r, removed);
    return r;
}

// Returns the new length. Null items throw here, whereas vectorUnshift takes them as nothing to
// add.
int VectorOperation::vectorPush(const Dynamic& vector, const Ref<Array>& items) {
    needVector(vector);
    if (!items) throwFault(Fault::NullObjectReference);
    std::vector<Dynamic> all = vectorItems(vector);
    all.insert(all.end(), items->items.begin(), items->items.end());
    setVectorItems(vector, all);
    return int(all.size());
}

Dynamic VectorOperation::vectorReverse(const Dynamic& vector) {
    withVector(vector, [](auto* v) { std::reverse(v->items.begin(), v->items.end()); });
    return vector;
}

int VectorOperation::vectorUnshift(const Dynamic& vector, const Ref<Array>& items) {
    needVector(vector);
    std::vector<Dynamic> all = vectorItems(vector);
    if (items) all.insert(all.begin(), items->items.begin(), items->items.end());
    setVectorItems(vector, all);
    return int(all.size());
}

Ref<Array> VectorOperation::vectorToArray(const Dynamic& vector) {
    needVector(vector);
    return make<Array>(vectorItems(vector));
}

// Accepts the integer vector only; another kind throws even though vectorToArray would convert it.
Ref<Array> VectorOperation::vectorUIntToArray(const Dynamic& vector) {
    if (!vector.as<VectorInt>()) throwFault(Fault::NullObjectReference);
    return make<Array>(vectorItems(vector));
}

Ref<Array> VectorOperation::Matrix3DRawDataToArray(const Dynamic& vector) {
    if (!vector.as<VectorFloat>()) throwFault(Fault::NullObjectReference);
    return make<Array>(vectorItems(vector));
}

// Appends the accepted elements to what target already holds. Both vectors are read before the
// first callback and target is written after the last, so changes a callback makes to source do
// not affect the pass, and those it makes to target are overwritten.
void VectorOperation::filterVector(const Dynamic& source, const Ref<Function>& callback, const Dynamic& target) {
    if (source.isNull() || !callback) return;
    std::vector<Dynamic> items = vectorItems(source);
    std::vector<Dynamic> kept = vectorItems(target);
    for (size_t i = 0; i < items.size(); ++i)
        if (passes(callback->call({items[i], Dynamic(int(i)), source}))) kept.push_back(items[i]);
    setVectorItems(target, kept);
}

// The callback receives an object-vector copy as its third argument, not the original vector. A
// null callback gives an empty result.
Dynamic VectorOperation::vectorFilter(const Dynamic& vector, const Ref<Function>& callback) {
    auto copy = make<VectorObject>();
    copy->items = vectorItems(vector);
    Dynamic result = emptyLike(vector);
    if (result.isNull()) return Dynamic();
    filterVector(Dynamic(copy), callback, result);
    return result;
}

RT_REGISTER_CLASS(VectorOperation, "avatar.VectorOperation", Object) {
    using V = VectorOperation;
    b.noFactory();
    b.staticField("sFiledName", &V::sFiledName);
    b.staticMethod("isVector", &V::isVector);
    b.staticMethod("sortOnStringByFiled", &V::sortOnStringByFiled);
    b.staticMethod("sortOnNumberByField", &V::sortOnNumberByField);
    b.staticMethod("sortOnString", &V::sortOnString);
    b.staticMethod("sortOnNumber", &V::sortOnNumber);
    // The listed default stands for the last parameter, so options may be left out and is then
    // null.
    b.staticMethod("sort", &V::sort, {Dynamic()});
    b.staticMethod("vectorSort", &V::vectorSort);
    b.staticMethod("createTypedVector", &V::createTypedVector);
    b.staticMethod("concatVector", &V::concatVector);
    b.staticMethod("vectorSplice", &V::vectorSplice, {Dynamic()});
    b.staticMethod("vectorPush", &V::vectorPush);
    b.staticMethod("vectorReverse", &V::vectorReverse);
    b.staticMethod("vectorUnshift", &V::vectorUnshift);
    b.staticMethod("vectorToArray", &V::vectorToArray);
    b.staticMethod("vectorUIntToArray", &V::vectorUIntToArray);
    b.staticMethod("vectorFilter", &V::vectorFilter);
    b.staticMethod("filterVector", &V::filterVector);
    b.staticMethod("Matrix3DRawDataToArray", &V::Matrix3DRawDataToArray);
}
