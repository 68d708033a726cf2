#pragma once
// The tree collection over an XML document: every element is an item and its element
// children are its children. The rows are the source's children and, below each open row,
// its children, in document order; every change of the rows is announced row by row.
//
// Opening and closing find nodes by node identity (two wrappers of one node are one node);
// getItemIndex alone uses loose equality. A shown root counts as open: showing it or giving
// a new source while it is shown records it, and closing it takes its children's rows away.
#include "compat/FastXML.h"
#include "kit/events/EventDispatcher.h"
#include "ui/collections/ITreeCollection.h"
#include "ui/collections/TreeOpenNodes.h"
#include "ui/collections/TreeRowList.h"

class XMLCollection : public EventDispatcher, public virtual ITreeCollection {
    RT_CLASS(XMLCollection)
public:
    explicit XMLCollection(const Ref<FastXML>& source = nullptr, const Ref<Array>& openNodes = nullptr);

    // ---- Source ----
    Ref<FastXML> get_source() { return _source; }
    // Forgets every open node; "reset".
    Ref<FastXML> set_source(const Ref<FastXML>& value);

    // ---- Rows and open nodes ----
    // The rows' own array.
    Ref<Array> get_nodeList() { return _rows.array(); }
    void set_nodeList(const Ref<Array>& value) { _rows.assign(value); }
    // The live array of open nodes.
    Ref<Array> get__openNodes() { return _opened.array(); }
    void set__openNodes(const Ref<Array>& value) { _opened.assign(value); }
    // A copy each time.
    Ref<Array> get_openNodes() { return _opened.copy(); }
    // A copy of value becomes the open nodes; then refresh.
    Ref<Array> set_openNodes(const Ref<Array>& value);

    // ---- The collection protocol ----
    int get_length() override { return _rows.length(); }
    // Null outside the rows.
    Dynamic getItemAt(int index) override { return _rows.at(index); }
    // Loose equality; -1 when no row equals the item.
    int getItemIndex(const Dynamic& item) override { return _rows.indexOfLoose(item); }

    // ---- Root ----
    bool get_showRoot() { return _showRoot; }
    // "refresh" when it changes while there is a source.
    bool set_showRoot(bool value);

    // ---- The tree protocol ----
    // Appends parent's visible descendants to list: its element children, and below each
    // open one its own, in document order. The parent itself is not tested.
    void addChildren(const Ref<FastXML>& parent, const Ref<Array>& list);
    bool hasChildren(const Dynamic& item) override;
    bool isItemOpen(const Dynamic& item) override;
    void expandItem(const Dynamic& item, bool open = true) override;
    // "add" per new row, then "open"; nothing for a node that is not a row or already open.
    void openNode(const Ref<FastXML>& item);
    // "remove" per vanished row, then "close"; a node hidden under a closed one only closes.
    void closeNode(const Ref<FastXML>& item);
    // Levels above the item in its document, less one unless the root is shown.
    int getDepth(const Dynamic& item) override;
    // Rebuilds the rows from the open nodes; "refresh".
    void refresh();
    void dispatchCoEvent(const String& kind, int location = -1, int oldLocation = -1,
                         const Ref<Array>& items = nullptr, const Ref<Array>& oldItems = nullptr);

    // ---- The kit's event-dispatcher interface ----
    UI_EVENT_DISPATCHER_FORWARD_TO_BASE(EventDispatcher)

private:
    Ref<FastXML> _source;
    bool _showRoot = false;

    // The source when it can have rows: an element or a document, not an attribute item or text.
    Xml* sourceNode() const;
    void listDescendants(Xml* parent, std::vector<Dynamic>& out);
    int countDescendants(Xml* parent);
    void rebuild();

    TreeRowList _rows;
    TreeOpenNodes _opened;
};
