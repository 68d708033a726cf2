#pragma once
// The tree collection over plain objects: an item's children stand in its field named
// childrenKey (any container: array, map or object values), its parent in the field named
// parentKey. The rows are the visible descendants of the open items, children marked
// "visible" false skipped with their subtrees; every change of the rows is announced row by
// row. With the root hidden the root counts as open, so its children are the top rows.
//
// Rows and open items are found by identity (the same object, or an equal number or text);
// getItemIndex alone uses loose equality. Links that loop back (an item among its own
// descendants or ancestors) are followed once: an item already on the path is neither
// listed nor walked again.
#include <functional>
#include <unordered_set>
#include "kit/events/EventDispatcher.h"
#include "ui/collections/ITreeCollection.h"
#include "ui/collections/TreeOpenNodes.h"
#include "ui/collections/TreeRowList.h"

class ObjectCollection : public EventDispatcher, public virtual ITreeCollection {
    RT_CLASS(ObjectCollection)
public:
    // Null keys take "children" and "parent".
    explicit ObjectCollection(const String& childrenKey = "children", const String& parentKey = "parent");

    String childrenKey;
    String parentKey;

    // ---- Source ----
    Dynamic get_source() { return _source; }
    // Forgets every open item (then opens a hidden root); "reset".
    Dynamic set_source(const Dynamic& value);

    // ---- Rows and open items ----
    Ref<Array> get_nodeList() { return _rows.array(); }
    void set_nodeList(const Ref<Array>& value) { _rows.assign(value); }
    Ref<Array> get__openNodes() { return _opened.array(); }
    void set__openNodes(const Ref<Array>& value) { _opened.assign(value); }
    // A copy each time.
    Ref<Array> get_openNodes() { return _opened.copy(); }
    // A copy of value becomes the open items; then refresh.
    Ref<Array> set_openNodes(const Ref<Array>& value);

    // ---- The collection protocol ----
    int get_length() override { return _rows.length(); }
    Dynamic getItemAt(int index) override { return _rows.at(index); }
    // Loose equality; -1 when no row equals the item.
    int getItemIndex(const Dynamic& item) override { return _rows.indexOfLoose(item); }
    // "update" for a row; nothing for anything else.
    void itemUpdated(const Dynamic& item);
    // Closes the item when open, takes it out of its parent's children array, clears its
    // parent link and removes its row ("remove").
    void removeItem(const Dynamic& item);

    // ---- Root ----
    bool get_showRoot() { return _showRoot; }
    // "refresh" when it changes while there is a source; hiding the root opens it.
    bool set_showRoot(bool value);

    // ---- The tree protocol ----
    // Appends the visible descendants of an open parent to list (nothing for a closed one).
    // For a row, these are the rows it shows: links back to the ancestors it is listed
    // under are not followed, so opening and closing keep the rows a refresh would build.
    virtual void addChildren(const Dynamic& parent, const Ref<Array>& list);
    // The children field holds something whose length is above 0.
    virtual bool hasChildren(const Dynamic& item) override;
    bool isItemOpen(const Dynamic& item) override { return _opened.has(item); }
    void expandItem(const Dynamic& item, bool open = true) override;
    // Records the item as open; when it is a row, "add" per new row, then "open".
    void openNode(const Dynamic& item);
    // "remove" per vanished row, then "close"; an item that is not a row only closes.
    void closeNode(const Dynamic& item);
    // Distinct ancestors through the parent links, less one unless the root is shown.
    int getDepth(const Dynamic& item) override;
    // Rebuilds the rows from the open items; "refresh".
    void refresh();
    void dispatchCoEvent(const String& kind, int location = -1, int oldLocation = -1,
                         const Ref<Array>& items = nullptr, const Ref<Array>& oldItems = nullptr);

    // Writes the parent link of every item below item, each item walked once; a child that
    // cannot take the field is passed over.
    static void assignParent(const Dynamic& item, const String& childrenKey = "children",
                             const String& parentKey = "parent");

    // ---- The kit's event-dispatcher interface ----
    UI_EVENT_DISPATCHER_FORWARD_TO_BASE(EventDispatcher)

private:
    Dynamic _source;
    bool _showRoot = false;

    // The children container of an open parent, or null.
    Dynamic openChildrenOf(const Dynamic& parent);
    using KeySet = std::unordered_set<const void*>;
    // Called with each listed row and the keys on its path; false ends the walk.
    using RowVisit = std::function<bool(const Dynamic& row, const KeySet& onPath)>;
    // Walks the visible descendants of parent in row order; an object on the path (those
    // in onPath, and the ones walked down through) is passed over. Answers whether a link
    // back to one of them was passed over.
    bool walkDescendants(const Dynamic& parent, KeySet& onPath, const RowVisit& visit);
    // The keys on the path of the row at index when the rows are built.
    KeySet pathToRow(int index);
    void rebuild();

    TreeRowList _rows;
    TreeOpenNodes _opened;
};
