#include "ui/collections/ObjectCollection.h"
#include <unordered_set>
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"
#include "ui/events/CollectionEvent.h"
#include "ui/events/CollectionEventKind.h"

namespace {
// Objects are keyed by themselves; numbers and texts have no key and compare by value.
const void* itemKey(const Dynamic& item) { return item.isReference() ? item.asObject() : nullptr; }

bool itemHas(const Dynamic& item, const String& name) { return ObjectOperation::hasField(item, Dynamic(name)); }
Dynamic field(const Dynamic& item, const String& name) {
    return ObjectOperation::getFieldByBracketInDynamic(item, Dynamic(name));
}

// A child marked "visible" false is left out with its subtree.
bool hidden(const Dynamic& child) { return itemHas(child, "visible") && !field(child, "visible").toBool(); }

// The values of a children container, in enumeration order.
Ref<Array> valuesOf(const Dynamic& children) { return ObjectOperation::valuesOfObject(children); }
}  // namespace

ObjectCollection::ObjectCollection(const String& childrenKey, const String& parentKey)
    : childrenKey(childrenKey), parentKey(parentKey), _rows(itemKey), _opened(itemKey) {}

Dynamic ObjectCollection::set_source(const Dynamic& value) {
    _source = value;
    _opened.assign(nullptr);
    _rows.assign(nullptr);
    if (!value.isNull()) {
        if (!_showRoot) _opened.add(value);
        rebuild();
    }
    dispatchCoEvent(CollectionEventKind::RESET);
    return value;
}

Ref<Array> ObjectCollection::set_openNodes(const Ref<Array>& value) {
    _opened.assignCopy(value);
    refresh();
    return value;
}

void ObjectCollection::itemUpdated(const Dynamic& item) {
    int index = _rows.indexOfStrict(item);
    if (index != -1) dispatchCoEvent(CollectionEventKind::UPDATE, index, -1, Array::of({item}));
}

void ObjectCollection::removeItem(const Dynamic& item) {
    if (_opened.has(item)) closeNode(item);
    if (item.isNull()) return;
    Dynamic parent = field(item, parentKey);
    if (parent.isNull()) return;
    auto* children = field(parent, childrenKey).as<Array>();
    if (!children) return;
    auto& kids = children->items;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (Dynamic::strictEquals(kids[i], item)) {
            kids.erase(kids.begin() + long(i));
            break;
        }
    }
    ObjectOperation::setFieldByBracketInDynamic(item, Dynamic(parentKey), Dynamic());
    int index = _rows.indexOfStrict(item);
    if (index == -1) return;
    _rows.removeAt(index);
    dispatchCoEvent(CollectionEventKind::REMOVE, index, -1, Array::of({item}));
}

bool ObjectCollection::set_showRoot(bool value) {
    if (value == _showRoot) return value;
    _showRoot = value;
    if (_source.isNull()) return value;
    // Hidden, the root opens so that its children become the top rows.
    if (!value && !_opened.has(_source)) _opened.add(_source);
    refresh();
    return value;
}

Dynamic ObjectCollection::openChildrenOf(const Dynamic& parent) {
    if (!itemHas(parent, childrenKey)) return Dynamic();
    if (!_opened.has(parent)) return Dynamic();
    return field(parent, childrenKey);
}

bool ObjectCollection::walkDescendants(const Dynamic& parent, KeySet& onPath, const RowVisit& visit) {
    // An explicit stack: a tree built in code may be far deeper than the call stack allows.
    // The objects on the path are remembered, so a link back up is not followed.
    struct Level {
        Ref<Array> children;
        size_t next;
        const void* key;
    };
    std::vector<Level> stack;
    bool loopedBack = false;
    auto enter = [&](const Dynamic& item) {
        Dynamic children = openChildrenOf(item);
        if (children.isNull()) return;
        const void* key = itemKey(item);
        // A key already there (a seeded ancestor) stays for the whole walk.
        if (key && !onPath.insert(key).second) key = nullptr;
        stack.push_back({valuesOf(children), 0, key});
    };
    enter(parent);
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next >= top.children->items.size()) {
            if (top.key) onPath.erase(top.key);
            stack.pop_back();
            continue;
        }
        Dynamic child = top.children->items[top.next++];
        if (hidden(child)) continue;
        const void* key = itemKey(child);
        if (key && onPath.count(key)) {
            loopedBack = true;
            continue;
        }
        if (!visit(child, onPath)) break;
        enter(child);
    }
    // Left early: the keys of the levels still open come off the path again.
    for (const Level& l : stack)
        if (l.key) onPath.erase(l.key);
    return loopedBack;
}

ObjectCollection::KeySet ObjectCollection::pathToRow(int index) {
    // The rows' own walk, replayed up to the row: what is on its path then are the
    // ancestors it was listed under.
    KeySet path, found;
    int row = _showRoot && !_source.isNull() ? 1 : 0;
    if (index < row) return found;
    walkDescendants(_source, path, [&](const Dynamic&, const KeySet& onPath) {
        if (row++ < index) return true;
        found = onPath;
        return false;
    });
    return found;
}

void ObjectCollection::addChildren(const Dynamic& parent, const Ref<Array>& list) {
    if (!list) return;
    std::vector<Dynamic> found;
    auto collect = [&](const Dynamic& child, const KeySet&) {
        found.push_back(child);
        return true;
    };
    KeySet path;
    if (walkDescendants(parent, path, collect) && !Dynamic::strictEquals(parent, _source)) {
        // A link led back. Under a row, the row's own ancestors are passed over too, as
        // when the rows were built: list what that row shows. (The source is below nothing.)
        int index = _rows.indexOfStrict(parent);
        if (index != -1) {
            found.clear();
            path = pathToRow(index);
            walkDescendants(parent, path, collect);
        }
    }
    list->items.insert(list->items.end(), found.begin(), found.end());
}

bool ObjectCollection::hasChildren(const Dynamic& item) {
    if (item.isNull() || !itemHas(item, childrenKey)) return false;
    Dynamic children = field(item, childrenKey);
    // Read as a property: a map without one has no length, whatever it holds.
    if (!children.isReference() || !itemHas(children, "length")) return false;
    return children.asObject()->getField("length").toNumber() > 0;
}

void ObjectCollection::expandItem(const Dynamic& item, bool open) {
    if (open) openNode(item);
    else closeNode(item);
}

void ObjectCollection::openNode(const Dynamic& item) {
    if (_opened.has(item)) return;
    _opened.add(item);
    int index = _rows.indexOfStrict(item);
    if (index == -1) return;
    Ref<Array> found = make<Array>();
    addChildren(item, found);
    _rows.insertEach(index + 1, std::move(found->items), [this](int location, const Dynamic& row) {
        dispatchCoEvent(CollectionEventKind::ADD, location, -1, Array::of({row}));
    });
    dispatchCoEvent(CollectionEventKind::OPEN, index, index, Array::of({item}));
}

void ObjectCollection::closeNode(const Dynamic& item) {
    int j = _opened.indexOf(item);
    if (j == -1) return;
    // The rows that vanish are those the item lists while still open.
    Ref<Array> vanishing = make<Array>();
    addChildren(item, vanishing);
    _opened.removeAt(j);
    int index = _rows.indexOfStrict(item);
    if (index == -1) return;
    _rows.removeEach(index + 1, vanishing->length(), [this](int location, const Dynamic& row) {
        dispatchCoEvent(CollectionEventKind::REMOVE, location, -1, Array::of({row}));
    });
    dispatchCoEvent(CollectionEventKind::CLOSE, index, index, Array::of({item}));
}

int ObjectCollection::getDepth(const Dynamic& item) {
    // Distinct ancestors only: parent links that loop end the count.
    std::unordered_set<const void*> seen;
    if (const void* k = itemKey(item)) seen.insert(k);
    int depth = 0;
    for (Dynamic p = field(item, parentKey); !p.isNull(); p = field(p, parentKey)) {
        const void* k = itemKey(p);
        if (k && !seen.insert(k).second) break;
        ++depth;
    }
    if (depth > 0 && !_showRoot) --depth;
    return depth;
}

void ObjectCollection::rebuild() {
    auto rows = make<Array>();
    if (_showRoot && !_source.isNull()) rows->push(_source);
    addChildren(_source, rows);
    _rows.assign(rows);
}

void ObjectCollection::refresh() {
    rebuild();
    dispatchCoEvent(CollectionEventKind::REFRESH);
}

void ObjectCollection::assignParent(const Dynamic& item, const String& childrenKey, const String& parentKey) {
    // Each item's children are walked once, with an explicit stack, in the order a
    // recursive walk would take.
    struct Level {
        Dynamic item;
        Ref<Array> children;
        size_t next;
    };
    std::vector<Level> stack;
    std::unordered_set<const void*> visited;
    auto enter = [&](const Dynamic& it) {
        if (const void* k = itemKey(it)) {
            if (!visited.insert(k).second) return;
        }
        if (!itemHas(it, childrenKey)) return;
        Dynamic children = field(it, childrenKey);
        if (children.isNull()) return;
        stack.push_back({it, valuesOf(children), 0});
    };
    enter(item);
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next >= top.children->items.size()) {
            stack.pop_back();
            continue;
        }
        Dynamic child = top.children->items[top.next++];
        Dynamic parent = top.item;
        try {
            ObjectOperation::setFieldByBracketInDynamic(child, Dynamic(parentKey), parent);
        } catch (...) {
            // A child that cannot take the field keeps its own subtree walked.
        }
        enter(child);
    }
}

void ObjectCollection::dispatchCoEvent(const String& kind, int location, int oldLocation, const Ref<Array>& items,
                                       const Ref<Array>& oldItems) {
    dispatchEvent(make<CollectionEvent>(CollectionEvent::COLLECTION_CHANGE, false, false, kind, location,
                                        oldLocation, items ? items : make<Array>(),
                                        oldItems ? oldItems : make<Array>()));
}

RT_REGISTER_CLASS(ObjectCollection, "org.zavevuzo.kivUI.collections.ObjectCollection", EventDispatcher) {
    b.ctor<String, String>({Dynamic("children"), Dynamic("parent")}, CtorNulls::TakeDefault);
    b.implements(ITreeCollection::staticClass());
    using C = ObjectCollection;
    RT_FIELD(childrenKey);
    RT_FIELD(parentKey);
    RT_FIELD(_source);
    RT_PROP_ONLY(source);
    RT_METHOD(get_source);
    RT_METHOD(set_source);
    RT_PROP_ONLY(nodeList);
    RT_PROP_ONLY(_openNodes);
    RT_PROP_ONLY(openNodes);
    RT_METHOD(get_openNodes);
    RT_METHOD(set_openNodes);
    RT_GETTER(length);
    RT_METHOD(get_length);
    RT_METHOD(getItemAt);
    RT_METHOD(getItemIndex);
    RT_METHOD(itemUpdated);
    RT_METHOD(removeItem);
    RT_FIELD(_showRoot);
    RT_PROP_ONLY(showRoot);
    RT_METHOD(get_showRoot);
    RT_METHOD(set_showRoot);
    RT_METHOD(addChildren);
    RT_METHOD(hasChildren);
    RT_METHOD(isItemOpen);
    RT_METHOD(expandItem, {Dynamic(true)});
    RT_METHOD(openNode);
    RT_METHOD(closeNode);
    RT_METHOD(getDepth);
    RT_METHOD(refresh);
    RT_METHOD(dispatchCoEvent, {Dynamic(-1), Dynamic(-1), Dynamic(), Dynamic()});
    b.staticMethod("assignParent", &C::assignParent, {Dynamic("children"), Dynamic("parent")});
}
