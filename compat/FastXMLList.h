#pragma once
// An ordered list of XML node wrappers over an item array that may be shared with the
// caller. Items may be null; operations that need an item's node then fail with
// "Null Object Reference".
#include "runtime/Containers.h"

class FastXML;

// `hasNext` / `next` over a snapshot of items; `next` gives null after the last.
class FastXMLIterator : public Object {
    RT_CLASS(FastXMLIterator)
public:
    FastXMLIterator() = default;
    // Over the array itself (later changes show); wrapNodes makes each `Xml` item a new wrapper.
    FastXMLIterator(Ref<Array> items, bool wrapNodes) : _items(std::move(items)), _wrap(wrapNodes) {}
    bool hasNext();
    Dynamic next();
private:
    Ref<Array> _items;
    bool _wrap = false;
    int _index = 0;
};

class FastXMLList : public Object {
    RT_CLASS(FastXMLList)
public:
    // null: a new empty array; an array: that very array; a text: the top-level elements of
    // the cleaned-up text. Any other value leaves the list without an item array.
    explicit FastXMLList(const Dynamic& source = Dynamic());
    // A new list over a new array of the items.
    static Ref<FastXMLList> of(std::vector<Dynamic> items);

    Ref<Array> l;

    Ref<FastXMLList> copy();
    bool hasComplexContent();
    // An integer below the length removes that item from the list (negative counts from the
    // end); a text removes the child elements of that name from every item's node.
    void removeChild(const Dynamic& value);
    void addXml(const Ref<FastXML>& item);
    Ref<FastXMLList> descendants(const String& name = "*");
    Ref<FastXMLList> getChildren(const String& name = "*");
    Ref<FastXMLList> attributes();
    void setAttribute(const String& name, const Dynamic& value);
    Dynamic getAttribute(const String& name);
    Ref<FastXMLList> filter(const Dynamic& predicate);
    Ref<FastXMLList> text();
    Ref<FastXML> get(int index);
    Ref<Array> getArray() { return l; }
    Ref<FastXMLIterator> iterator();
    int length();
    Ref<FastXML> set(int index, const Ref<FastXML>& item);
    Ref<FastXMLList> addXmlList(const Ref<FastXMLList>& other);
    String toString() override;
    String toXMLString();

private:
    Array& items() const;  // "Null Object Reference" without an item array
    FastXML& itemAt(size_t i) const;  // non-null item
};
