/*
 * Applies XML queries and edits to a whole row of node wrappers at once. Queries such as
 * descendants or text ask the items in list order, join the partial results and build a new list
 * through of(), so the receiver keeps its own array. By contrast removeChild, addXml, set and
 * setAttribute change the shared array or the items' nodes in place. items() and itemAt() turn a
 * missing array or wrapper into a fault before it is used. The iterator reads the list's live
 * array.
 */
#include "compat/FastXMLList.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "compat/FastXML.h"

// ---- Iterator ----

bool FastXMLIterator::hasNext() { return _items && _index < _items->length(); }

// At the end the index stays where it is, so an item pushed onto the array later is still
// delivered by a further call.
Dynamic FastXMLIterator::next() {
    if (!hasNext()) return Dynamic();
    Dynamic v = _items->get(_index++);
    if (_wrap) {
        // Items of another type fall through and are returned unchanged, even with wrapping on.
        if (Xml* n = v.as<Xml>()) return Dynamic(FastXML::wrap(Ref<Xml>(n)));
    }
    return v;
}

RT_REGISTER_CLASS(FastXMLIterator, "FastXMLIterator", Object) {
    RT_METHOD(hasNext);
    RT_METHOD(next);
}

// ---- List ----

FastXMLList::FastXMLList(const Dynamic& source) {
    if (source.isNull()) l = make<Array>();
    else if (Array* a = source.as<Array>()) l = a;
    else if (source.isString()) l = FastXML::parseFastXMLList(source.asString(), true);
}

Ref<FastXMLList> FastXMLList::of(std::vector<Dynamic> items) {
    auto list = make<FastXMLList>();
    // The default constructor has just made an empty array, so l is set here and the new list
    // shares its array with no other list.
    list->l->items = std::move(items);
    return list;
}

Array& FastXMLList::items() const {
    if (!l) throwFault(Fault::NullObjectReference);
    return *l;
}

FastXML& FastXMLList::itemAt(size_t i) const {
    // A null item and an item of another class both end in the fault. The index is not checked
    // here, so callers must keep it below the size.
    FastXML* f = items().items[i].as<FastXML>();
    if (!f) throwFault(Fault::NullObjectReference);
    return *f;
}

// of() takes its vector by value, so the copy gets its own array: a later push on one list does
// not show in the other.
Ref<FastXMLList> FastXMLList::copy() { return of(items().items); }

bool FastXMLList::hasComplexContent() {
    // Stops at the first item with complex content, so a null item faults only if it comes before
    // that one. An empty list gives false.
    for (size_t i = 0; i < items().items.size(); ++i)
        if (itemAt(i).hasComplexContent()) return true;
    return false;
}

void FastXMLList::removeChild(const Dynamic& value) {
    std::vector<Dynamic>& v = items().items;
    if (value.isOf(ClassInfo::intType())) {
        double d = value.toNumber();
        if (d >= double(v.size())) return;
        long long i = (long long)d;
        // Negative indexes count from the end and stop at the first item: with 3 items, -1 becomes
        // 2 and -5 becomes 0. On an empty list the result is 0, which the next test rejects.
        if (i < 0) i = std::max(0LL, (long long)v.size() + i);
        if (size_t(i) < v.size()) v.erase(v.begin() + i);
    } else if (value.isString()) {
        // A null item faults here after the items before it have already lost their children.
        // Values that are neither integer nor text change nothing.
        for (size_t i = 0; i < v.size(); ++i) itemAt(i).removeChild(value);
    }
}

void FastXMLList::addXml(const Ref<FastXML>& item) { items().push(Dynamic(item)); }

Ref<FastXMLList> FastXMLList::descendants(const String& name) {
    std::vector<Dynamic> out;
    for (size_t i = 0; i < items().items.size(); ++i) {
        Ref<FastXMLList> part = itemAt(i).descendants(name);
        // Parts are appended as they come, without a search for duplicates, so the result follows
        // list order first and each item's own order second.
        out.insert(out.end(), part->l->items.begin(), part->l->items.end());
    }
    return of(std::move(out));
}

Ref<FastXMLList> FastXMLList::getChildren(const String& name) {
    std::vector<Dynamic> out;
    for (size_t i = 0; i < items().items.size(); ++i) {
        Ref<FastXMLList> part = itemAt(i).getChildren(name);
        out.insert(out.end(), part->l->items.begin(), part->l->items.end());
    }
    return of(std::move(out));
}

Ref<FastXMLList> FastXMLList::attributes() {
    std::vector<Dynamic> out;
    for (size_t i = 0; i < items().items.size(); ++i) {
        Ref<FastXMLList> part = itemAt(i).attributes("*");
        out.insert(out.end(), part->l->items.begin(), part->l->items.end());
    }
    return of(std::move(out));
}

Ref<FastXMLList> FastXMLList::text() {
    std::vector<Dynamic> out;
    for (size_t i = 0; i < items().items.size(); ++i) {
        Ref<FastXMLList> part = itemAt(i).text();
        out.insert(out.end(), part->l->items.begin(), part->l->items.end());
    }
    return of(std::move(out));
}

void FastXMLList::setAttribute(const String& name, const Dynamic& value) {
    String text = value.toString();
    String current = name;
    for (size_t i = 0; i < items().items.size(); ++i) {
        FastXML& item = itemAt(i);
        Xml* n = item.x.get();
        if (!n) throwFault(Fault::NullObjectReference);
        if (n->nodeType() == Xml::Document) throwValue(Dynamic("Cannot access document attribute " + current));
        // The shortened name carries over to the next item.
        if (!current.empty() && current[0] == '@') current.erase(0, 1);
        n->set(current, text);
    }
}

Dynamic FastXMLList::getAttribute(const String& name) {
    // An empty list gives an empty text, while a first item without the attribute gives null.
    // Later items are not asked.
    if (items().items.empty()) return Dynamic(String());
    Xml* n = itemAt(0).x.get();
    if (!n) throwFault(Fault::NullObjectReference);
    if (n->nodeType() == Xml::Document) throwValue(Dynamic("Cannot access document attribute " + name));
    const String* v = n->get(!name.empty() && name[0] == '@' ? name.substr(1) : name);
    return v ? Dynamic(*v) : Dynamic();
}

Ref<FastXMLList> FastXMLList::filter(const Dynamic& predicate) {
    if (!predicate.isFunction()) throwFault(Fault::NullFunctionPointer);
    std::vector<Dynamic> out;
    // The predicate may change the array; walk a snapshot.
    std::vector<Dynamic> snapshot = items().items;
    for (const Dynamic& item : snapshot)
        if (predicate.call({item}).toBool()) out.push_back(item);
    return of(std::move(out));
}

Ref<FastXML> FastXMLList::get(int index) {
    const std::vector<Dynamic>& v = items().items;
    // An index outside the list gives null, not a fault.
    if (index < 0 || size_t(index) >= v.size()) return nullptr;
    return v[size_t(index)].asRef<FastXML>();
}

// The iterator holds a reference to the array, so it stays usable after the list is gone. A list
// without an array faults here, not at the first next().
Ref<FastXMLIterator> FastXMLList::iterator() { return make<FastXMLIterator>(Ref<Array>(&items()), false); }

int FastXMLList::length() { return items().length(); }

Ref<FastXML> FastXMLList::set(int index, const Ref<FastXML>& item) {
    items().set(index, Dynamic(item));
    return item;
}

Ref<FastXMLList> FastXMLList::addXmlList(const Ref<FastXMLList>& other) {
    if (!other) throwFault(Fault::NullObjectReference);
    // Joins into a copy, so neither list changes, unlike addXml, which pushes onto this list's
    // array.
    std::vector<Dynamic> out = items().items;
    const std::vector<Dynamic>& more = other->items().items;
    out.insert(out.end(), more.begin(), more.end());
    return of(std::move(out));
}

String FastXMLList::toString() {
    String out;
    const std::vector<Dynamic>& v = items().items;
    for (size_t i = 0; i < v.size(); ++i) {
        // The line break goes before each item but the first: three items get two breaks, and an
        // empty list gives an empty text.
        if (i) out += "\r\n";
        out += v[i].toString();
    }
    return out;
}

String FastXMLList::toXMLString() {
    trace("src/FastXMLList", 200, String("--------------->Warning:  FastXMLList Not realized"));
    return String();
}

RT_REGISTER_CLASS(FastXMLList, "FastXMLList", Object) {
    b.ctor<Dynamic>({Dynamic()});
    RT_FIELD(l);
    RT_METHOD(copy);
    RT_METHOD(hasComplexContent);
    RT_METHOD(removeChild);
    // Through reflection a value that is not a wrapper goes in as null.
    b.methodRaw("addXml", [](FastXMLList* s, const DynArgs& a) {
        s->addXml(a.empty() ? nullptr : a[0].asRef<FastXML>());
        return Dynamic();
    });
    RT_METHOD(descendants, {Dynamic("*")});
    b.methodRaw("getChildren", [](FastXMLList* s, const DynArgs& a) {
        // A null argument is mapped to "*" as well, so passing null by reflection asks for all
        // children just like leaving it out.
        return Dynamic(s->getChildren(a.empty() || a[0].isNull() ? String("*") : a[0].toString()));
    });
    RT_METHOD(attributes);
    RT_METHOD(setAttribute);
    RT_METHOD(getAttribute);
    RT_METHOD(filter);
    RT_METHOD(text);
    RT_METHOD(get);
    RT_METHOD(getArray);
    RT_METHOD(iterator);
    RT_METHOD(length);
    b.methodRaw("set", [](FastXMLList* s, const DynArgs& a) {
        // Missing arguments are filled in: without an item null is stored, and without an index
        // slot 0 is used.
        Ref<FastXML> item = a.size() > 1 ? a[1].asRef<FastXML>() : nullptr;
        return Dynamic(s->set(a.empty() ? 0 : a[0].toInt(), item));
    });
    RT_METHOD(addXmlList);
    RT_METHOD(toString);
    RT_METHOD(toXMLString);
}
