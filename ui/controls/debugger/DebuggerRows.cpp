/*
 * Turns an object into a shallow XML description and finds the object behind one of its rows
 * again. describe writes a row per element, key or member, and puts an empty "child" element into
 * rows that can be opened further. The rows keep no reference to an object: targetOf rebuilds the
 * path from the keys of a row and its ancestors and walks it from a given root. The key formats
 * that describe writes, "[3]", "children[3]" and plain names, therefore have to match what
 * targetOf reads.
 */
#include "ui/controls/debugger/DebuggerRows.h"
#include <algorithm>
#include <functional>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/Utils.h"
#include "compat/avatar/XMLOperation.h"
#include "kit/text/CodePoints.h"
#include "kit/display/DisplayObjectContainer.h"
#include "runtime/Exception.h"

namespace {

// Put straight into markup that is parsed, so it must hold no character special to XML. targetOf
// knows the group by its element name, not by this text.
const char* const kOthersKey = "其他属性";

Ref<FastXML> element(const char* name) { return FastXML::parse(String("<") + name + "/>"); }

Ref<FastXML> itemRow(const String& key) {
    Ref<FastXML> row = element("item");
    // Set as an attribute instead of being written into the parsed text, so a key with a quote or
    // "<" cannot spoil the markup.
    row->setAttribute("key", Dynamic(key));
    return row;
}

String keyOf(FastXML* row) {
    Dynamic k = row->getAttribute("key");
    return k.isNull() ? String() : k.toString();
}

void sortByKey(std::vector<Ref<FastXML>>& rows) {
    // Text order, so "a10" comes before "a2"; rows with equal keys keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const Ref<FastXML>& a, const Ref<FastXML>& b) {
        return keyOf(a.get()) < keyOf(b.get());
    });
}

void appendAll(FastXML* parent, const std::vector<Ref<FastXML>>& rows) {
    for (const Ref<FastXML>& r : rows) parent->appendChild(Dynamic(r));
}

// Only "children[<digits>]" is a display-child step; other keys starting with "children"
// are member names.
bool childStep(const std::u32string& k, int& index) {
    static const std::u32string prefix = U"children[";
    // Asks for the prefix, at least one digit and the bracket: "children[]" is one character short
    // and remains a member name.
    if (k.size() < prefix.size() + 2 || k.compare(0, prefix.size(), prefix) != 0 || k.back() != U']') return false;
    int64_t n = 0;
    for (size_t i = prefix.size(); i + 1 < k.size(); ++i) {
        if (k[i] < U'0' || k[i] > U'9') return false;
        // Capped at each digit, so a long run of digits cannot overflow; "children[12]" gives 1,
        // then 12.
        n = std::min<int64_t>(n * 10 + (k[i] - U'0'), INT32_MAX);
    }
    index = int(n);
    return true;
}

// Whether list holds the string s.
bool names(Array* list, const String& s) {
    if (!list) return false;
    for (const Dynamic& p : list->items)
        if (p.isString() && p.asString() == s) return true;
    return false;
}

// Basic values as text, other objects as "[class]" with a placeholder to open.
void setValue(FastXML* row, const Dynamic& value, Array* basicTypes) {
    String c = DebuggerRows::qualifiedName(value);
    // Null is written as text and gets no placeholder, as there is nothing to open.
    if (!value.isNull() && !names(basicTypes, c)) {
        row->setAttribute("value", Dynamic("[" + c + "]"));
        row->appendChild(Dynamic(element("child")));
    } else {
        row->setAttribute("value", Dynamic(value.toString()));
    }
}

}  // namespace

String DebuggerRows::qualifiedName(const Dynamic& value) { return Utils::getQualifiedClassName(value).toString(); }

Ref<FastXML> DebuggerRows::describe(const Dynamic& target, Array* layoutProps, Array* basicTypes) {
    Ref<FastXML> result = element("root");
    String c;
    bool known = true;
    // Without a class name the array and dynamic object cases are skipped and the type description
    // decides.
    try {
        c = qualifiedName(target);
    } catch (const std::exception&) {
        known = false;
    }
    // Each row is guarded: a failing read leaves the row with what it had and the walk goes on.
    auto guarded = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    if (known && c == "Array") {
        Array* a = target.as<Array>();
        // Index order is kept rather than sorted as text, so "[10]" follows "[9]".
        for (size_t i = 0; a && i < a->items.size(); ++i) {
            Ref<FastXML> row = itemRow("[" + std::to_string(i) + "]");
            guarded([&] { setValue(row.get(), a->items[i], basicTypes); });
            result->appendChild(Dynamic(row));
        }
        return result;
    }
    if (known && target.as<DynamicObject>()) {
        std::vector<Ref<FastXML>> rows;
        Ref<Array> keys = ObjectOperation::keysOfObject(target);
        for (const Dynamic& k : keys->items) {
            Ref<FastXML> row = itemRow(k.toString());
            guarded([&] { setValue(row.get(), target.asObject()->getField(k.toString()), basicTypes); });
            rows.push_back(row);
        }
        sortByKey(rows);
        appendAll(result.get(), rows);
        return result;
    }

    std::vector<Ref<FastXML>> children, layout, others;
    Ref<FastXML> parentRow;
    Ref<FastXML> type = XMLOperation::describeType(target);
    std::vector<Ref<FastXML>> members;
    for (const char* kind : {"variable", "accessor"}) {
        Ref<FastXMLList> list = type->getChildren(kind);
        for (int i = 0; i < list->length(); ++i) members.push_back(list->get(i));
    }
    Object* o = target.asObject();
    for (const Ref<FastXML>& m : members) {
        Dynamic access = m->getAttribute("access");
        if (!access.isNull() && access.toString() == "writeonly") continue;
        String name = m->getAttribute("name").toString();
        if (name == "stage") continue;
        Ref<FastXML> row = itemRow(name);
        // The row is filed before its value is read, so a failing getter still leaves a row with
        // its key. "parent" is tested ahead of the layout names, so it keeps its own place even
        // when they contain it.
        if (name == "parent")
            parentRow = row;
        else
            (names(layoutProps, name) ? layout : others).push_back(row);
        guarded([&] { setValue(row.get(), o ? o->getField(name) : Dynamic(), basicTypes); });
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(o)) {
        for (int i = 0; i < container->get_numChildren(); ++i) {
            Ref<FastXML> row = itemRow("children[" + std::to_string(i) + "]");
            // Added outside the guard, so a child that cannot be read still gets a row that can be
            // opened.
            row->appendChild(Dynamic(element("child")));
            guarded([&] {
                Dynamic child(static_cast<Object*>(container->getChildAt(i)));
                row->setAttribute("value", Dynamic("[" + qualifiedName(child) + "]"));
            });
            children.push_back(row);
        }
    }
    appendAll(result.get(), children);
    if (parentRow) result->appendChild(Dynamic(parentRow));
    sortByKey(layout);
    sortByKey(others);
    // With no layout names found, the other members move up to the top level and no group is made.
    if (layout.empty()) {
        layout.swap(others);
    } else if (!dynamic_cast<DisplayObject*>(o)) {
        // An object that is not a display object gets one flat list: the sorted layout names, then
        // the sorted rest, such as x, y, length.
        layout.insert(layout.end(), others.begin(), others.end());
        others.clear();
    }
    if (!others.empty()) {
        Ref<FastXML> group = FastXML::parse(String("<others key=\"") + kOthersKey + "\"/>");
        appendAll(group.get(), others);
        result->appendChild(Dynamic(group));
    }
    appendAll(result.get(), layout);
    return result;
}

Dynamic DebuggerRows::targetOf(const Dynamic& rowValue, Object* root) {
    FastXML* row = rowValue.as<FastXML>();
    if (!row) return Dynamic();
    std::vector<String> keys{keyOf(row)};
    // Collects keys upwards and stops below the root element, which has no parent. An "others"
    // element just groups rows and is no step in the path.
    for (Ref<FastXML> p = row->parent(); p && p->parent(); p = p->parent())
        if (p->localName() != "others") keys.push_back(keyOf(p.get()));
    try {
        Dynamic obj(root);
        // Keys are taken from the back, so the outermost step comes first: "data", "children[0]"
        // means child 0, then its member data.
        while (!keys.empty()) {
            std::u32string k = CodePoints::decode(keys.back());
            keys.pop_back();
            int index = 0;
            if (childStep(k, index)) {
                auto* c = dynamic_cast<DisplayObjectContainer*>(obj.asObject());
                if (!c) throwFault(Fault::NullObjectReference);
                obj = Dynamic(static_cast<Object*>(c->getChildAt(index)));
            } else if (k.size() >= 2 && k.front() == U'[' && k.back() == U']') {
                // "[3]" is cut to "3" and read as an index; a value that is no array or an index
                // out of range ends in null.
                int i = Utils::parseInt(Dynamic(CodePoints::encode(k.substr(1, k.size() - 2))));
                Array* a = obj.as<Array>();
                if (!a || i < 0 || size_t(i) >= a->items.size()) return Dynamic();
                obj = a->items[size_t(i)];
            } else {
                Object* o = obj.asObject();
                if (!o) throwFault(Fault::NullObjectReference);
                obj = o->getField(CodePoints::encode(k));
            }
        }
        return obj;
    } catch (const std::exception&) {
        // A step that fails on the way counts as no object, so the tree's handlers just have to
        // test for null.
        return Dynamic();
    }
}

String DebuggerRows::className(const Dynamic& value) {
    String q = qualifiedName(value);
    size_t at = q.find("::");
    // Skips both colons: "a.b::C" gives "C", and a name without "::" is returned whole.
    return at == String::npos ? q : q.substr(at + 2);
}

String DebuggerRows::label(const Dynamic& rowValue) {
    FastXML* row = rowValue.as<FastXML>();
    if (!row) return String();
    String key = keyOf(row);
    Dynamic value = row->getAttribute("value");
    // The group row, or a row whose value could not be read, shows its key alone; others look like
    // "x : 10".
    return value.isNull() ? key : key + " : " + value.toString();
}
