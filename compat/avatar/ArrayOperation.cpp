/*
 * Sorts, joins, splices and filters runtime arrays, mostly in place, and adds a few text and
 * byte-array helpers. Sorting takes two routes: stableSort moves the values themselves and calls a
 * comparator on them, while sorting by field names reads each field once into a key, sorts record
 * indices and then moves the records. Names starting with '@' use the first route with sortOnXml.
 * The by-field comparators take their field name from the static sFiledName, so it must be set
 * before they run.
 */
#include "compat/avatar/ArrayOperation.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "kit/display/BitmapData.h"
#include "kit/utils/ByteArray.h"
#include "kit/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/OpenFields.h"
#include "runtime/Trace.h"
#include "compat/avatar/Utils.h"
#include "compat/avatar/VectorOperation.h"

// One value shared by all callers: sort and arraySortOn write it, and sortOnXml,
// sortOnStringByFiled and sortOnNumberByField read it.
String ArrayOperation::sFiledName;

namespace {
const char* kArrayOperationSource = "compat/avatar/ArrayOperation";

// Text comparison may return any positive or negative number; cutting it to -1, 0 or 1 keeps it
// apart from the code 2 of nullOrder.
int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int compareText(const String& a, const String& b) { return sign(a.compare(b)); }

// Text forms compared byte-wise; strings are compared in place, without a copy.
int compareTextForms(const Dynamic& a, const Dynamic& b) {
    if (a.isString() && b.isString()) return sign(a.asString().compare(b.asString()));
    return compareText(a.toString(), b.toString());
}

// NaN fails both tests and so ties with every number. Text that does not parse therefore stays
// where it is relative to its neighbours.
int compareNumbers(double x, double y) { return x > y ? 1 : x < y ? -1 : 0; }

// Null rule of the by-field comparators; 2 when both fields are present.
int nullOrder(const Dynamic& a, const Dynamic& b) {
    if (a.isNull() && b.isNull()) return 0;
    if (a.isNull()) return -1;
    if (b.isNull()) return 1;
    return 2;
}

Array& need(const Ref<Array>& a) {
    if (!a) throwFault(Fault::NullObjectReference);
    return *a;
}

// Null options count as no bits set.
bool hasBit(const Dynamic& options, int bit) { return !options.isNull() && (options.toInt() & bit) != 0; }

// Stable merge sort of record indices by a typed three-way comparator (bounds-checked,
// so an inconsistent comparator cannot misbehave).
template <class Cmp>
void sortIndices(std::vector<uint32_t>& order, Cmp cmp) {
    size_t n = order.size();
    std::vector<uint32_t> buffer(n);
    uint32_t* src = order.data();
    uint32_t* dst = buffer.data();
    const size_t run = 16;
    // Sorts each block of 16 by insertion, directly in the index vector, which src still points
    // to.
    for (size_t lo = 0; lo < n; lo += run) {
        size_t hi = std::min(n, lo + run);
        for (size_t i = lo + 1; i < hi; ++i) {
            uint32_t v = src[i];
            size_t j = i;
            // Moves only past strictly greater entries, so equal ones keep their input order. The
            // bound j > lo is tested first, which keeps src[j - 1] inside the block.
            while (j > lo && cmp(v, src[j - 1]) < 0) {
                src[j] = src[j - 1];
                --j;
            }
            src[j] = v;
        }
    }
    // Merges pairs of sorted blocks and doubles the width each pass. With 40 entries, width 16
    // gives blocks [0,32) and [32,40), and width 32 merges these into one.
    for (size_t width = run; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // Clipping to n covers a short or missing right half. A left half without a partner is
            // still copied, because the buffers change roles after the pass.
            size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) dst[k++] = cmp(src[j], src[i]) < 0 ? src[j++] : src[i++];
            while (i < mid) dst[k++] = src[i++];
            while (j < hi) dst[k++] = src[j++];
        }
        std::swap(src, dst);
    }
    // After an odd number of passes the result lies in the buffer: 20 entries need one pass and
    // are copied back, 40 need two and are already in place.
    if (src != order.data()) std::copy(src, src + n, order.data());
}

// A field value prepared for comparing: its text form or its integer, read once.
struct SortKey {
    bool null = true;
    int number = 0;
    String text;
};

// Fills either the number or the text, so two keys may only be compared with the numeric flag they
// were made with. A null field keeps the default null key.
SortKey makeKey(const Dynamic& field, bool numeric) {
    SortKey k;
    if (field.isNull()) return k;
    k.null = false;
    if (numeric) k.number = field.toInt();
    else k.text = field.isString() ? field.asString() : field.toString();
    return k;
}

// The by-field comparators' order: nulls first, then numbers or text bytes.
int compareKeys(const SortKey& a, const SortKey& b, bool numeric) {
    if (a.null || b.null) return a.null == b.null ? 0 : a.null ? -1 : 1;
    // Compares instead of subtracting, so integers far apart cannot overflow.
    if (numeric) return a.number > b.number ? 1 : a.number < b.number ? -1 : 0;
    return sign(a.text.compare(b.text));
}

std::vector<uint32_t> identity(size_t n) {
    std::vector<uint32_t> r(n);
    for (size_t i = 0; i < n; ++i) r[i] = uint32_t(i);
    return r;
}

// order[k] names the old position of the record that goes to place k: {2,0,1} turns a,b,c into
// c,a,b. Each index must occur exactly once, because the records are moved out.
void applyOrder(std::vector<Dynamic>& items, const std::vector<uint32_t>& order) {
    std::vector<Dynamic> sorted;
    sorted.reserve(items.size());
    for (uint32_t i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}
}  // namespace

// ---- Sorting ----

void ArrayOperation::stableSort(std::vector<Dynamic>& items, const Compare& compare) {
    size_t n = items.size();
    // With fewer than two items the comparator is not called at all.
    if (n < 2) return;
    std::vector<Dynamic> buffer(n);
    std::vector<Dynamic>* src = &items;
    std::vector<Dynamic>* dst = &buffer;
    // Short insertion-sorted runs, then bottom-up merging; every index is bounds-checked,
    // so an inconsistent comparator gives some order, never undefined behaviour.
    const size_t run = 16;
    for (size_t lo = 0; lo < n; lo += run) {
        size_t hi = std::min(n, lo + run);
        for (size_t i = lo + 1; i < hi; ++i) {
            // Lifts the value out and shifts greater ones right into the gap. The comparator is
            // given v and items[j - 1], never the emptied slot.
            Dynamic v = std::move(items[i]);
            size_t j = i;
            while (j > lo && compare(v, items[j - 1]) < 0) {
                items[j] = std::move(items[j - 1]);
                --j;
            }
            items[j] = std::move(v);
        }
    }
    for (size_t width = run; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // Takes from the right half only when it is strictly smaller; on a tie the left
                // one goes first, which makes the sort stable.
                if (compare((*src)[j], (*src)[i]) < 0) (*dst)[k++] = std::move((*src)[j++]);
                else (*dst)[k++] = std::move((*src)[i++]);
            }
            while (i < mid) (*dst)[k++] = std::move((*src)[i++]);
            while (j < hi) (*dst)[k++] = std::move((*src)[j++]);
        }
        std::swap(src, dst);
    }
    // The last pass may have ended in the buffer; then its vector replaces the emptied one.
    if (src != &items) items = std::move(*src);
}

double ArrayOperation::parseFloatText(const String& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" gives 12. An end pointer still
    // at the start means nothing was read, as for "abc" or an empty text, and gives NaN.
    return end == s.c_str() ? NAN : v;
}

// Looks at declared members first and open fields second, so a declared member hides an open field
// of the same name. A value that is no object and a missing field both give null, which the sorts
// place first.
Dynamic ArrayOperation::readField(const Dynamic& v, const String& name) {
    Object* o = v.asObject();
    if (!o) return Dynamic();
    if (const MemberInfo* m = o->getClass()->findMember(name))
        return m->kind == MemberInfo::Kind::Method ? o->getField(name) : m->getter(o);
    if (OpenFields* open = o->openFields())
        if (const Dynamic* f = open->find(name)) return *f;
    return Dynamic();
}

int ArrayOperation::sortOnString(const Dynamic& a, const Dynamic& b) { return compareTextForms(a, b); }

// Goes through the text form, so the number 10 and the text "10" tie. Here 10 comes after 9, while
// sortOnString puts it before, since '1' is less than '9'.
int ArrayOperation::sortOnNumber(const Dynamic& a, const Dynamic& b) {
    return compareNumbers(parseFloatText(a.toString()), parseFloatText(b.toString()));
}

static int stringByField(const Dynamic& fa, const Dynamic& fb) {
    // Any answer but 2 means that a null has already decided the order.
    int n = nullOrder(fa, fb);
    return n != 2 ? n : compareTextForms(fa, fb);
}
static int numberByField(const Dynamic& fa, const Dynamic& fb) {
    int n = nullOrder(fa, fb);
    if (n != 2) return n;
    int x = fa.toInt(), y = fb.toInt();
    return x > y ? 1 : x < y ? -1 : 0;
}

int ArrayOperation::sortOnStringByFiled(const Dynamic& a, const Dynamic& b) {
    return stringByField(readField(a, sFiledName), readField(b, sFiledName));
}

int ArrayOperation::sortOnNumberByField(const Dynamic& a, const Dynamic& b) {
    return numberByField(readField(a, sFiledName), readField(b, sFiledName));
}

// Casts both records to the XML wrapper class and compares the text of the attribute named in
// sFiledName; null attributes come first.
int ArrayOperation::sortOnXml(const Dynamic& a, const Dynamic& b) {
    ClassInfo* xml = ClassRegistry::find("FastXML");
    Dynamic xa = Utils::castTo(a, xml), xb = Utils::castTo(b, xml);
    Dynamic fa = xa.callMethod("getAttribute", {Dynamic(sFiledName)});
    Dynamic fb = xb.callMethod("getAttribute", {Dynamic(sFiledName)});
    return stringByField(fa, fb);
}

void ArrayOperation::sortByField(std::vector<Dynamic>& items, const String& fieldName, const Dynamic& options) {
    // Fields are read once per record, then the records are sorted by the keys.
    bool numeric = hasBit(options, 16);
    std::vector<SortKey> keys(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys[i] = makeKey(readField(items[i], fieldName), numeric);
    std::vector<uint32_t> order = identity(items.size());
    sortIndices(order, [&](uint32_t a, uint32_t b) { return compareKeys(keys[a], keys[b], numeric); });
    applyOrder(items, order);
    // Bit 2 turns the finished ascending order around, so nulls end up last and records with equal
    // keys come out in reverse input order. The several-names sort in arraySortOn negates the
    // comparison instead and keeps ties in input order.
    if (hasBit(options, 2)) std::reverse(items.begin(), items.end());
}

void ArrayOperation::sort(const Ref<Array>& array, const String& fieldName, const Dynamic& options) {
    Array& a = need(array);
    // sortByField gets the name as an argument and does not need this; it sets the name the
    // by-field comparators will use from now on.
    sFiledName = fieldName;
    sortByField(a.items, fieldName, options);
}

Dynamic ArrayOperation::arraySort(const Ref<Array>& array, const Dynamic& compare) {
    // A null or empty array gives null. Otherwise the answer is the same array, sorted in place,
    // or a new index array for bit 8.
    if (!array || array->items.empty()) return Dynamic();
    auto& items = array->items;
    if (compare.isNull()) {
        stableSort(items, sortOnString);
    } else if (compare.isFunction()) {
        Dynamic fn = compare;
        stableSort(items, [&](const Dynamic& a, const Dynamic& b) {
            // The answer is read as a floating-point number, so 0.5 counts as greater and is not
            // cut to 0. NaN counts as equal.
            double r = fn.call({a, b}).toNumber();
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        });
    } else if (compare.isOf(ClassInfo::intType())) {
        int options = compare.toInt();
        if (options & 8) {
            // Indices of the ascending numeric order; the array stays as it is (bit 2 ignored).
            std::vector<Dynamic> copy = items;
            // The index result uses numeric order whether or not bit 16 is set.
            stableSort(copy, sortOnNumber);
            // Marks positions already handed out, so equal values get different indices: for
            // [30,10,10] the sorted copy is 10,10,30 and the result is 1,2,0. The scan restarts
            // for each value, so the cost grows with the square of the length.
            std::vector<bool> used(items.size(), false);
            auto result = make<Array>();
            for (const Dynamic& v : copy) {
                for (size_t i = 0; i < items.size(); ++i) {
                    if (!used[i] && Dynamic::strictEquals(items[i], v)) {
                        used[i] = true;
                        result->push(Dynamic(int(i)));
                        break;
                    }
                }
            }
            return Dynamic(result);
        }
        // Without bit 16 the order is by text form, which puts 10 before 9.
        stableSort(items, (options & 16) ? Compare(sortOnNumber) : Compare(sortOnString));
        if (options & 2) std::reverse(items.begin(), items.end());
    }
    return Dynamic(array);
}

Dynamic ArrayOperation::arraySortOn(const Ref<Array>& array, const Dynamic& names, const Dynamic& options) {
    // Each path returns null, so callers see the result only in the array itself. Fewer than two
    // records need no sorting.
    if (!array || array->items.size() < 2) return Dynamic();
    if (names.isString()) {
        const String& name = names.asString();
        if (name.empty()) return Dynamic();
        if (name[0] == '@') {
            // The name is stored with its '@' for sortOnXml. This path sorts ascending by text and
            // does not read the options.
            sFiledName = name;
            stableSort(array->items, sortOnXml);
        } else {
            sort(array, name, options);
        }
        return Dynamic();
    }
    auto* list = names.as<Array>();
    if (!list || list->items.empty()) return Dynamic();
    // Several names: one stable sort with the first name as the main key, then the next
    // ones for ties, each with its own option bits.
    auto* opts = options.as<Array>();
    size_t k = list->items.size();
    std::vector<String> fields(k);
    // Bits stay 0, meaning ascending text order, when the options are not an array.
    std::vector<int> bits(k, 0);
    for (size_t i = 0; i < k; ++i) {
        fields[i] = list->items[i].toString();
        if (opts) bits[i] = opts->get(int(i)).toInt();
    }
    sFiledName = fields.front();  // the name the older sequence of sorts applied last
    size_t n = array->items.size();
    // One flat block: with three names, record 2 has its keys at 6, 7 and 8.
    std::vector<SortKey> keys(n * k);  // record i's keys at i * k
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < k; ++j) keys[i * k + j] = makeKey(readField(array->items[i], fields[j]), bits[j] & 16);
    std::vector<uint32_t> order = identity(n);
    sortIndices(order, [&](uint32_t a, uint32_t b) {
        const SortKey* ka = &keys[a * k];
        const SortKey* kb = &keys[b * k];
        for (size_t j = 0; j < k; ++j) {
            int c = compareKeys(ka[j], kb[j], bits[j] & 16);
            // The first field that differs decides. Names level and name with bits 18 and 0 sort
            // level by number downwards, then name upwards: (5,b), (7,c), (5,a) becomes (7,c),
            // (5,a), (5,b). Negating also moves that field's nulls to the end.
            if (c != 0) return (bits[j] & 2) ? -c : c;
        }
        return 0;
    });
    applyOrder(array->items, order);
    return Dynamic();
}

// ---- Other operations ----

String ArrayOperation::fromCharCode(const Ref<Array>& codes) {
    String r;
    if (!codes) return r;
    for (const Dynamic& c : codes->items) {
        // A negative code becomes a very large unsigned value and so reaches the last branch.
        uint32_t cp = uint32_t(c.toInt());
        if (cp < 0x80) {
            r += char(cp);
        } else if (cp < 0x800) {
            r += char(0xC0 | (cp >> 6));
            r += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three-byte UTF-8 form: 0x20AC gives E2 82 AC, made of the top 4 bits, the middle 6
            // and the low 6.
            r += char(0xE0 | (cp >> 12));
            r += char(0x80 | ((cp >> 6) & 0x3F));
            r += char(0x80 | (cp & 0x3F));
        } else {
            // Limits the code to the highest Unicode code point, so the lead byte never exceeds
            // F4.
            cp = std::min<uint32_t>(cp, 0x10FFFF);
            r += char(0xF0 | (cp >> 18));
            r += char(0x80 | ((cp >> 12) & 0x3F));
            r += char(0x80 | ((cp >> 6) & 0x3F));
            r += char(0x80 | (cp & 0x3F));
        }
    }
    return r;
}

int ArrayOperation::arrayPush(const Dynamic& target, const Ref<Array>& items) {
    if (auto* a = target.as<Array>()) {
        if (items) a->items.insert(a->items.end(), items->items.begin(), items->items.end());
        return a->length();
    }
    if (items)
        for (const Dynamic& v : items->items) target.callMethod("push", {v});
    if (target.isNull()) return 0;
    // push ran through the object's own method, so the new length is read back from it; an object
    // without one answers 0.
    Dynamic len = target.get("length");
    return len.isNull() ? 0 : len.toInt();
}

Ref<Array> ArrayOperation::arrayReverse(const Ref<Array>& array) {
    Array& a = need(array);
    // Reverses in place and hands back the same array, not a copy.
    std::reverse(a.items.begin(), a.items.end());
    return array;
}

Dynamic ArrayOperation::concatDynamic(const Dynamic& target, const Ref<Array>& args) {
    size_t n = args ? args->items.size() : 0;
    bool isArray = target.as<Array>() != nullptr;
    bool isVector = VectorOperation::isVector(target);
    Object* o = target.asObject();
    if (!isArray && !isVector && !(o && o->hasField("concat"))) {
        trace(kArrayOperationSource, __LINE__, String("--------------->Warning: concatDynamic obj has none 'concat'"));
        return Dynamic();
    }
    if (n >= 2) {
        trace(kArrayOperationSource, __LINE__,
              String("--------------->Warning: concatDynamic Array|Vector.concat([p1,p2],[p3,p4]) Not Implemented"));
        return Dynamic();
    }
    if (isArray) {
        // Concatenation of one array argument (or an empty one), as the runtime array does.
        auto r = make<Array>(target.as<Array>()->items);
        if (n == 1) {
            // An array argument is joined element by element, another value is added as one
            // element: [1,2] with [3,4] gives [1,2,3,4], and with 5 gives [1,2,5].
            if (auto* more = args->items[0].as<Array>()) r->items.insert(r->items.end(), more->items.begin(), more->items.end());
            else r->push(args->items[0]);
        }
        return Dynamic(r);
    }
    if (isVector) {
        DynArgs one = n == 1 ? DynArgs{args->items[0]} : DynArgs{};
        return VectorOperation::concatVector(target, make<Array>(one));
    }
    // Without an argument the object's concat still receives one, an empty array.
    return target.callMethod("concat", n == 1 ? DynArgs{args->items[0]} : DynArgs{Dynamic(make<Array>())});
}

int ArrayOperation::arrayUnshift(const Ref<Array>& array, const Ref<Array>& items) {
    Array& a = need(array);
    // Inserts the values as one block, so they keep their order: [3] with [1,2] becomes [1,2,3].
    if (items) a.items.insert(a.items.begin(), items->items.begin(), items->items.end());
    return a.length();
}

Ref<VectorObject> ArrayOperation::createTypedVector(const Dynamic&) { return make<VectorObject>(); }

Ref<Array> ArrayOperation::concatArray(const Ref<Array>& array, const Dynamic& items) {
    // Works on a new array, so the source keeps its contents.
    auto r = make<Array>(need(array).items);
    if (items.isNull()) return r;
    auto* list = items.as<Array>();
    if (!list) {
        r->push(items);
        return r;
    }
    for (const Dynamic& v : list->items) {
        // Opens inner arrays by one level only: [1] with [[2,3],4,[[5]]] gives [1,2,3,4,[5]].
        if (auto* inner = v.as<Array>()) r->items.insert(r->items.end(), inner->items.begin(), inner->items.end());
        else r->push(v);
    }
    return r;
}

std::vector<Dynamic> ArrayOperation::spliceItems(std::vector<Dynamic>& items, int start, int count) {
    int64_t n = int64_t(items.size());
    // The 64-bit sums cannot overflow. A start before the beginning becomes 0 and one past the end
    // becomes n, so n - s is never negative and is a valid upper limit for the count. With 5
    // items, start -2 and count 9 give s = 3 and c = 2.
    int64_t s = start < 0 ? std::max<int64_t>(0, n + start) : std::min<int64_t>(start, n);
    int64_t c = std::clamp<int64_t>(count, 0, n - s);
    std::vector<Dynamic> removed(items.begin() + s, items.begin() + s + c);
    items.erase(items.begin() + s, items.begin() + s + c);
    return removed;
}

Dynamic ArrayOperation::arraySplice(const Dynamic& target, const Ref<Array>& args) {
    // args holds start, count and then the values to insert; without an argument array each reads
    // as null.
    auto arg = [&](size_t i) { return args ? args->get(int(i)) : Dynamic(); };
    size_t argc = args ? args->items.size() : 0;
    int length = target.isNull() ? 0 : target.get("length").toInt();
    int start = arg(0).toInt();
    // With a start alone, everything from there on is removed. The count uses the start before it
    // is adjusted, so it can be too large: length 5 and start -2 give 7, start then becomes 3, and
    // spliceItems cuts the count to 2.
    int count = argc == 1 ? length - start : arg(1).toInt();
    if (start < 0) start = std::max(0, start + length);
    if (auto* a = target.as<Array>()) {
        auto removed = make<Array>();
        if (count != 0) removed->items = spliceItems(a->items, start, count);
        for (size_t i = 2; i < argc; ++i) {
            // Each value goes one place after the previous one, which keeps their order. A start
            // past the end is held to the current size and so appends.
            size_t at = std::min(a->items.size(), size_t(start) + (i - 2));
            a->items.insert(a->items.begin() + long(at), args->items[i]);
        }
        return Dynamic(removed);
    }
    if (VectorOperation::isVector(target)) {
        auto items = make<Array>();
        for (size_t i = 2; i < argc; ++i) items->push(args->items[i]);
        return VectorOperation::vectorSplice(target, Dynamic(start), Dynamic(count), items);
    }
    // A null target was given length 0 above and faults only here, once the array and vector cases
    // are ruled out.
    if (target.isNull()) throwFault(Fault::NullObjectReference);
    // With a count of 0 the object's splice is not called and the result is null, whereas an array
    // target gives an empty array.
    Dynamic removed = count != 0 ? target.callMethod("splice", {Dynamic(start), Dynamic(count)}) : Dynamic();
    for (size_t i = 2; i < argc; ++i) target.callMethod("insertAt", {Dynamic(start + int(i - 2)), args->items[i]});
    return removed;
}

void ArrayOperation::setArrayLength(const Ref<Array>& array, const Dynamic& length) {
    Array& a = need(array);
    int n = length.toInt();
    // Passing the old length as count is enough, as spliceItems limits it: going from 5 to 2 asks
    // for 5 and removes 3. A length equal to or above the current one changes nothing.
    if (n < a.length()) spliceItems(a.items, n, a.length());
}

Ref<Array> ArrayOperation::arrayFilter(const Ref<Array>& array, const Ref<Function>& callback) {
    auto r = make<Array>();
    if (!array || !callback) return r;
    // The callback receives the live array and may change it, so the loop walks a copy and its
    // indices refer to the items as they were at the start.
    std::vector<Dynamic> snapshot = array->items;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        Dynamic keep = callback->call({snapshot[i], Dynamic(int(i)), Dynamic(array)});
        // The answer is read as an integer; null and 0 drop the item.
        if (!keep.isNull() && keep.toInt() != 0) r->push(snapshot[i]);
    }
    return r;
}

String ArrayOperation::concatString(const String& s, const Ref<Array>& values) {
    String r = s;
    if (values)
        for (const Dynamic& v : values->items) r += v.toString();
    return r;
}

// ---- Byte arrays ----

Ref<ByteArray> ArrayOperation::copyBitmapPixelsToByteArray(BitmapData* bitmapData, Rectangle* rect, ByteArray* bytes) {
    if (!bitmapData) throwFault(Fault::NullObjectReference);
    Ref<ByteArray> pixels = bitmapData->getPixels(rect);
    if (!pixels || !bytes) throwFault(Fault::NullObjectReference);
    // With equal byte order the pixel bytes can go over unchanged.
    if (pixels->isLittleEndian() == bytes->isLittleEndian()) {
        bytes->writeBytes(pixels.get());
        return Ref<ByteArray>(bytes);
    }
    // Each whole 32-bit value read in one order and written in the other: its bytes reversed.
    std::vector<uint8_t>& raw = pixels->bytes();
    // Rounds down to a multiple of 4, so 10 bytes count as 8 and an incomplete value at the end is
    // not written.
    size_t whole = raw.size() / 4 * 4;
    // Turns 11 22 33 44 into 44 33 22 11 inside the fetched pixel array, before the write below.
    for (size_t i = 0; i < whole; i += 4) std::reverse(raw.begin() + long(i), raw.begin() + long(i + 4));
    bytes->writeRaw(raw.data(), whole);
    return Ref<ByteArray>(bytes);
}

Ref<ByteArray> ArrayOperation::castToByteArray(const Dynamic& value) {
    // A byte array comes back as the same object, so changes to the result show in the argument.
    // Values that are neither byte array nor text give null.
    if (auto* b = value.as<ByteArray>()) return Ref<ByteArray>(b);
    if (value.isString()) return ByteArray::fromString(value.asString());
    return nullptr;
}

RT_REGISTER_CLASS(ArrayOperation, "avatar.ArrayOperation", Object) {
    using A = ArrayOperation;
    b.noFactory();
    b.staticField("sFiledName", &A::sFiledName);
    // The null default belongs to the options, so a call that leaves them out sorts ascending by
    // text.
    b.staticMethod("arraySortOn", &A::arraySortOn, {Dynamic()});
    b.staticMethod("sort", &A::sort, {Dynamic()});
    b.staticMethod("sortOnXml", &A::sortOnXml);
    b.staticMethod("sortOnStringByFiled", &A::sortOnStringByFiled);
    b.staticMethod("sortOnNumberByField", &A::sortOnNumberByField);
    b.staticMethod("arraySort", &A::arraySort, {Dynamic()});
    b.staticMethod("sortOnString", &A::sortOnString);
    b.staticMethod("sortOnNumber", &A::sortOnNumber);
    b.staticMethod("fromCharCode", &A::fromCharCode);
    b.staticMethod("arrayPush", &A::arrayPush);
    b.staticMethod("arrayReverse", &A::arrayReverse);
    b.staticMethod("concatDynamic", &A::concatDynamic);
    b.staticMethod("arrayUnshift", &A::arrayUnshift);
    b.staticMethod("createTypedVector", &A::createTypedVector);
    b.staticMethod("concatArray", &A::concatArray);
    b.staticMethod("arraySplice", &A::arraySplice);
    b.staticMethod("setArrayLength", &A::setArrayLength);
    b.staticMethod("arrayFilter", &A::arrayFilter);
    b.staticMethod("concatString", &A::concatString);
    b.staticMethod("copyBitmapPixelsToByteArray", &A::copyBitmapPixelsToByteArray);
    b.staticMethod("castToByteArray", &A::castToByteArray);
}
