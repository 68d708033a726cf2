/*
 * Flattens the visible part of an XML tree into rows and tells listeners what changed. The set of
 * open nodes decides what is visible: rebuild walks the source and replaces the rows, while
 * openNode and closeNode splice just the affected rows in or out. The open set must therefore be
 * up to date before the rows are rebuilt. Opening and closing send an event per row and then OPEN
 * or CLOSE; a wholesale change sends a single RESET or REFRESH.
 */
#include "ui/collections/XMLCollection.h"
#include "compat/FastXMLList.h"
#include "runtime/ClassBuilder.h"
#include "ui/events/CollectionEvent.h"
#include "ui/events/CollectionEventKind.h"

namespace {
// Rows and open nodes are keyed by the wrapped node.
const void* nodeKey(const Dynamic& item) {
    auto* f = item.as<FastXML>();
    return f ? f->x.get() : nullptr;
}
}  // namespace

XMLCollection::XMLCollection(const Ref<FastXML>& source, const Ref<Array>& openNodes)
    : _rows(nodeKey), _opened(nodeKey) {
    // Copied before rebuild runs, because rebuild looks nodes up in this set.
    if (openNodes) _opened.assignCopy(openNodes);
    if (source) {
        _source = source;
        rebuild();
    }
}

Xml* XMLCollection::sourceNode() const {
    if (!_source || !_source->x) return nullptr;
    int type = _source->x->nodeType();
    return type == Xml::Element || type == Xml::Document ? _source->x.get() : nullptr;
}

Ref<FastXML> XMLCollection::set_source(const Ref<FastXML>& value) {
    _source = value;
    // Both lists are emptied before the source is tested, so a null source or an attribute leaves
    // no rows, and RESET still goes out.
    _opened.assign(nullptr);
    _rows.assign(nullptr);
    if (sourceNode()) {
        // rebuild lists a shown root's descendants only if the root is in the open set, which was
        // just emptied. Without this the root would be the sole row.
        if (_showRoot) _opened.add(Dynamic(_source));
        rebuild();
    }
    dispatchCoEvent(CollectionEventKind::RESET);
    return value;
}

Ref<Array> XMLCollection::set_openNodes(const Ref<Array>& value) {
    _opened.assignCopy(value);
    refresh();
    return value;
}

bool XMLCollection::set_showRoot(bool value) {
    if (value == _showRoot) return value;
    _showRoot = value;
    if (!sourceNode()) return value;
    // A shown root lists its children only while open; showing it keeps them listed.
    if (value && !_opened.hasKey(_source->x.get())) _opened.add(Dynamic(_source));
    refresh();
    return value;
}

// Walks depth first: with children a and b, and a open over a1, out receives a, a1, b. The
// parent's own open state is left to the caller.
void XMLCollection::listDescendants(Xml* parent, std::vector<Dynamic>& out) {
    // An explicit stack: a tree built in code may be far deeper than the call stack allows.
    struct Level {
        Ref<FastXMLList> children;
        size_t next;
    };
    std::vector<Level> stack;
    stack.push_back({FastXML::wrap(Ref<Xml>(parent))->getChildren("*"), 0});
    while (!stack.empty()) {
        Level& top = stack.back();
        const auto& kids = top.children->l->items;
        if (top.next >= kids.size()) {
            stack.pop_back();
            continue;
        }
        const Dynamic& child = kids[top.next++];
        out.push_back(child);
        auto* node = static_cast<FastXML*>(child.asObject());
        // The push may reallocate the stack and leave top dangling, so it comes last in the pass.
        if (_opened.hasKey(node->x.get())) stack.push_back({node->getChildren("*"), 0});
    }
}

// Must visit the same nodes as listDescendants, because closeNode removes exactly this many rows.
// Children a and b, with a open over a1, count as 3.
int XMLCollection::countDescendants(Xml* parent) {
    // The rows below an open node, counted on the nodes without making wrappers.
    struct Level {
        Xml* node;
        size_t next;
    };
    int count = 0;
    std::vector<Level> stack{{parent, 0}};
    while (!stack.empty()) {
        Level& top = stack.back();
        const auto& kids = top.node->children();
        if (top.next >= kids.size()) {
            stack.pop_back();
            continue;
        }
        Xml* child = kids[top.next++].get();
        if (child->nodeType() != Xml::Element) continue;
        ++count;
        if (_opened.hasKey(child)) stack.push_back({child, 0});
    }
    return count;
}

void XMLCollection::addChildren(const Ref<FastXML>& parent, const Ref<Array>& list) {
    if (!parent || !parent->x || !list) return;
    std::vector<Dynamic> found;
    listDescendants(parent->x.get(), found);
    list->items.insert(list->items.end(), found.begin(), found.end());
}

// An element holding just text is a leaf. A null item or one that is not XML answers false.
bool XMLCollection::hasChildren(const Dynamic& item) {
    auto* f = item.as<FastXML>();
    return f && f->x && f->x->firstElement();
}

// Also true for an open node hidden under a closed ancestor, since closing the ancestor leaves
// this entry in place.
bool XMLCollection::isItemOpen(const Dynamic& item) {
    auto* f = item.as<FastXML>();
    return f && _opened.hasKey(f->x.get());
}

void XMLCollection::expandItem(const Dynamic& item, bool open) {
    Ref<FastXML> node = item.asRef<FastXML>();
    if (!node) return;
    if (open) openNode(node);
    else closeNode(node);
}

void XMLCollection::openNode(const Ref<FastXML>& item) {
    if (!item || !item->x) return;
    int index = _rows.indexOfKey(item->x.get());
    if (index == -1) return;
    if (_opened.hasKey(item->x.get())) return;
    // Recorded before the rows go in, so a listener asking isItemOpen during an ADD event gets
    // true. Descendants opened earlier are still in the set and bring their own rows back.
    _opened.add(Dynamic(item));
    std::vector<Dynamic> list;
    listDescendants(item->x.get(), list);
    _rows.insertEach(index + 1, std::move(list), [this](int location, const Dynamic& row) {
        dispatchCoEvent(CollectionEventKind::ADD, location, -1, Array::of({row}));
    });
    dispatchCoEvent(CollectionEventKind::OPEN, index, index, Array::of({Dynamic(item)}));
}

void XMLCollection::closeNode(const Ref<FastXML>& item) {
    if (!item || !item->x) return;
    int j = _opened.indexOf(Dynamic(item));
    if (j == -1) return;
    // Dropped before the row lookup, so a hidden node is closed too, without an event. Entries of
    // open descendants stay and take effect again when this node reopens.
    _opened.removeAt(j);
    int index = _rows.indexOfKey(item->x.get());
    if (index == -1) return;
    // The rows that vanish: the children and, below the open ones, theirs.
    int count = countDescendants(item->x.get());
    _rows.removeEach(index + 1, count, [this](int location, const Dynamic& row) {
        dispatchCoEvent(CollectionEventKind::REMOVE, location, -1, Array::of({row}));
    });
    dispatchCoEvent(CollectionEventKind::CLOSE, index, index, Array::of({Dynamic(item)}));
}

// Counts the ancestors below the document node. For b inside a inside the root that is 2, or 1
// with the root hidden.
int XMLCollection::getDepth(const Dynamic& item) {
    auto* f = item.as<FastXML>();
    if (!f || !f->x) return 0;
    int depth = 0;
    for (Ref<Xml> p = f->x->parent(); p && p->nodeType() != Xml::Document; p = p->parent()) ++depth;
    // The root itself stays at 0, so the result cannot go negative.
    if (depth > 0 && !_showRoot) --depth;
    return depth;
}

// Sends no event; the caller picks RESET, REFRESH or, in the constructor, none.
void XMLCollection::rebuild() {
    auto rows = make<Array>();
    Xml* root = sourceNode();
    if (root) {
        if (_showRoot) rows->push(Dynamic(_source));
        // A hidden root has no row to open, so its children are listed whatever the open set says.
        if (!_showRoot || _opened.hasKey(root)) listDescendants(root, rows->items);
    }
    _rows.assign(rows);
}

void XMLCollection::refresh() {
    rebuild();
    dispatchCoEvent(CollectionEventKind::REFRESH);
}

void XMLCollection::dispatchCoEvent(const String& kind, int location, int oldLocation, const Ref<Array>& items,
                                    const Ref<Array>& oldItems) {
    // Null lists become empty arrays, so listeners can loop over them without a null test.
    dispatchEvent(make<CollectionEvent>(CollectionEvent::COLLECTION_CHANGE, false, false, kind, location,
                                        oldLocation, items ? items : make<Array>(),
                                        oldItems ? oldItems : make<Array>()));
}

RT_REGISTER_CLASS(XMLCollection, "org.zavevuzo.kivUI.collections.XMLCollection", EventDispatcher) {
    b.ctor<Ref<FastXML>, Ref<Array>>({Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    b.implements(ITreeCollection::staticClass());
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
}
