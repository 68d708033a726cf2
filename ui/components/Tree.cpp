/*
 * Adds tree behaviour to the list by casting: the data provider is asked for a tree collection, a
 * renderer for a tree row, and a step whose cast fails is skipped. A toggle press goes from the
 * row's event through onItemOpening into the collection, and the collection's "open" and "close"
 * changes are turned into row updates by dataProvider_collectionChangeHandler. Icon settings only
 * raise a flag, which commitProperties works off by giving the existing rows new icons.
 */
#include "ui/components/Tree.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/components/ITreeItemRenderer.h"
#include "ui/components/supportClasses/TreeItemRenderer.h"
#include "ui/layouts/supportClasses/LayoutBase.h"

// Null without a data provider or with one of another kind. Looked up afresh at each use, because
// the provider can be replaced at any time, even by a listener in the middle of a handler.
ITreeCollection* Tree::treeCollection() { return dynamic_cast<ITreeCollection*>(get_dataProvider()); }

void Tree::createChildren() {
    // Comes before the list's own createChildren, so that the renderer class is settled when the
    // list builds its parts.
    if (!get_itemRenderer()) set_itemRenderer(TreeItemRenderer::staticClass());
    List::createChildren();
}

Dynamic Tree::get_hostComponentKey() { return Dynamic(Tree::staticClass()); }

IItemRenderer* Tree::updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data) {
    auto* row = dynamic_cast<ITreeItemRenderer*>(renderer);
    // Both casts must succeed; otherwise the row gets the list's fill alone.
    if (ITreeCollection* tree = treeCollection(); row && tree) {
        row->set_hasChildren(tree->hasChildren(data));
        row->set_opened(tree->isItemOpen(data));
        row->set_depth(tree->getDepth(data));
        row->set_iconSkinName(itemToIcon(data));
    }
    return List::updateRenderer(renderer, itemIndex, data);
}

Dynamic Tree::itemToIcon(const Dynamic& item) {
    if (item.isNull()) return Dynamic();
    if (_iconFunction) return _iconFunction->call({item});
    try {
        Dynamic value = ObjectOperation::getFieldByBracketInDynamic(item, Dynamic(_iconField));
        // For an XML item presence counts, not truth: an attribute reading "0" is returned as the
        // icon, while an empty one gives null.
        if (item.as<FastXML>()) {
            // An attribute of at least one character, or at least one child element.
            bool present = false;
            if (auto* list = value.as<FastXMLList>()) present = list->length() > 0;
            else if (value.isString()) present = !value.asString().empty();
            return present ? Utils::toString(value) : Dynamic();
        }
        return Utils::parseBool(value) ? value : Dynamic();
    } catch (const DynamicException&) {
        // An unreadable icon field: no icon.
        return Dynamic();
    }
}

// ---- Row renderers ----

void Tree::dataGroup_rendererAddHandler(RendererExistenceEvent* event) {
    List::dataGroup_rendererAddHandler(event);
    auto* row = event ? dynamic_cast<ITreeItemRenderer*>(event->renderer.get()) : nullptr;
    auto* target = row ? dynamic_cast<EventDispatcher*>(event->renderer.get()) : nullptr;
    if (!target) return;
    // Both listeners need their counterpart in the remove handler, or a row taken out would still
    // reach this tree and a reused one would be hooked up again.
    target->addEventListener(TreeEvent::ITEM_OPENING, bindMethod(this, &Tree::onItemOpening));
    target->addEventListener(TreeEvent::ITEM_RINGHTCLICK, bindMethod(this, &Tree::onItemRightClick));
}

void Tree::dataGroup_rendererRemoveHandler(RendererExistenceEvent* event) {
    List::dataGroup_rendererRemoveHandler(event);
    auto* row = event ? dynamic_cast<ITreeItemRenderer*>(event->renderer.get()) : nullptr;
    auto* target = row ? dynamic_cast<EventDispatcher*>(event->renderer.get()) : nullptr;
    if (!target) return;
    target->removeEventListener(TreeEvent::ITEM_OPENING, bindMethod(this, &Tree::onItemOpening));
    target->removeEventListener(TreeEvent::ITEM_RINGHTCLICK, bindMethod(this, &Tree::onItemRightClick));
}

void Tree::onItemOpening(TreeEvent* event) {
    if (!event) return;
    KeepAlive self(this);
    // The item and the renderer are taken out before any dispatch, since listeners may change the
    // tree, and both are needed again for the closing event.
    Dynamic item = event->item;
    Ref<Object> held = event->itemRenderer;
    auto* row = dynamic_cast<ITreeItemRenderer*>(held.get());
    if (!row) return;
    ITreeCollection* tree = treeCollection();
    if (!tree) return;
    // The row's own event is sent on from the tree; when a listener cancels it, the collection
    // stays untouched.
    if (!dispatchEvent(Ref<Event>(event))) return;
    // Read after the listeners have run, so it reflects the row as they left it. A closed row
    // gives true, hence expandItem(item, true) and then ITEM_OPEN; an open one gives false and
    // ITEM_CLOSE.
    bool opening = !row->get_opened();
    // A listener of "itemOpening" may have replaced the data provider.
    tree = treeCollection();
    if (!tree) return;
    tree->expandItem(item, opening);
    dispatchEvent(make<TreeEvent>(opening ? TreeEvent::ITEM_OPEN : TreeEvent::ITEM_CLOSE, false, false,
                                  row->get_itemIndex(), item, held));
}

void Tree::onItemRightClick(TreeEvent* event) {
    if (!event) return;
    KeepAlive self(this);
    Dynamic item = event->item;
    Ref<Object> held = event->itemRenderer;
    auto* row = dynamic_cast<ITreeItemRenderer*>(held.get());
    if (!row || !treeCollection()) return;
    // Both dispatches carry the same event type, so a listener hears an uncanceled click twice;
    // canceling the first suppresses the second.
    if (!dispatchEvent(Ref<Event>(event))) return;
    dispatchEvent(make<TreeEvent>(TreeEvent::ITEM_RINGHTCLICK, false, false, row->get_itemIndex(), item, held));
}

// ---- Icons ----

String Tree::set_iconField(const String& value) {
    assign(_iconField, value, iconFieldOrFunctionChanged, Invalidate::Properties);
    return value;
}

Ref<Function> Tree::set_iconFunction(const Ref<Function>& value) {
    // Identity covers null against null. sameAs can also match two separate function objects, and
    // then the rows are not refreshed.
    bool same = value == _iconFunction || (value && _iconFunction && value->sameAs(_iconFunction.get()));
    if (same) return value;
    _iconFunction = value;
    iconFieldOrFunctionChanged = true;
    invalidateProperties();
    return value;
}

// ---- Opening ----

void Tree::expandItem(const Dynamic& item, bool open) {
    if (ITreeCollection* tree = treeCollection()) tree->expandItem(item, open);
}

bool Tree::isItemOpen(const Dynamic& item) {
    ITreeCollection* tree = treeCollection();
    return tree && tree->isItemOpen(item);
}

void Tree::dataProvider_collectionChangeHandler(CollectionEvent* event) {
    List::dataProvider_collectionChangeHandler(event);
    if (!event) return;
    const String kind = event->kind.value_or(String());
    // Other kinds of change are left entirely to the list's handler.
    if (kind != "open" && kind != "close") return;
    if (!dataGroup) return;
    KeepAlive self(this);
    ElementRef element = dataGroup->getElementAt(event->location);
    auto* row = dynamic_cast<ITreeItemRenderer*>(element.get());
    if (!row) return;
    // The event's location is the row index and its first item the node; without items the row is
    // refilled with null data, which has no icon from the field or function.
    updateRenderer(row, event->location, event->items ? event->items->get(0) : Dynamic());
    if (kind == "close") {
        LayoutBase* layout = get_layout();
        if (layout && layout->get_useVirtualLayout()) {
            layout->clearVirtualLayoutCache();
            invalidateSize();
        }
    }
}

void Tree::commitProperties() {
    List::commitProperties();
    if (!iconFieldOrFunctionChanged) return;
    // Cleared before the rows are visited, so that an icon setter called from within the icon
    // function schedules another pass instead of being lost.
    iconFieldOrFunctionChanged = false;
    if (!dataGroup) return;
    Ref<DataGroup> group = dataGroup;
    LayoutBase* layout = get_layout();
    if (layout && layout->get_useVirtualLayout()) {
        // Under a virtual layout only the rows in view are refreshed here; the others receive
        // their icon from updateRenderer when they are filled.
        if (Ref<VectorInt> inView = group->getElementIndicesInView()) {
            // The loop runs on a copy, as the icon function may execute application code between
            // two rows.
            std::vector<int> indices = inView->items;
            for (int i : indices) updateRendererIconProperty(i);
        }
    } else {
        int n = group->get_numElements();
        for (int i = 0; i < n; ++i) updateRendererIconProperty(i);
    }
}

void Tree::updateRendererIconProperty(int itemIndex) {
    ElementRef element = dataGroup->getElementAt(itemIndex);
    // The icon is worked out from the data the row holds now; an absent element or a row of
    // another kind is passed over.
    if (auto* row = dynamic_cast<ITreeItemRenderer*>(element.get())) row->set_iconSkinName(itemToIcon(row->get_data()));
}

RT_REGISTER_CLASS(Tree, "org.zavevuzo.kivUI.components.Tree", List) {
    RT_METHOD(createChildren);
    RT_GETTER(hostComponentKey);
    RT_METHOD(updateRenderer);
    RT_METHOD(itemToIcon);
    RT_METHOD(dataGroup_rendererAddHandler);
    RT_METHOD(onItemOpening);
    RT_METHOD(onItemRightClick);
    RT_METHOD(dataGroup_rendererRemoveHandler);
    RT_FIELD(iconFieldOrFunctionChanged);
    RT_PROP(iconField);
    RT_PROP(iconFunction);
    RT_METHOD(expandItem, {Dynamic(true)});
    RT_METHOD(isItemOpen);
    RT_METHOD(dataProvider_collectionChangeHandler);
    RT_METHOD(commitProperties);
    RT_METHOD(updateRendererIconProperty);
}
