/*
 * Keeps the selected row in step with a changing collection and with the row renderers. The
 * selection setters do not commit: they store a proposed index or a pending item and ask for a
 * properties pass, and commitProperties settles these in a fixed order through commitSelection,
 * where a CHANGING listener can refuse a change. Collection events shift the index through
 * itemAdded, itemRemoved and adjustSelection without such a question. Renderers learn their state
 * through itemSelected and their text through itemToLabel, and their roll-over and roll-out events
 * are sent on as list events.
 */
#include "ui/components/supportClasses/ListBase.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/OpenFields.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/components/IItemRenderer.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/StaticReset.h"
#include "ui/events/IndexChangeEvent.h"
#include "ui/events/ListEvent.h"
#include "ui/events/UIEvent.h"
#include "ui/layouts/supportClasses/LayoutBase.h"

Ref<DynamicObject> ListBase::_ajc_TYPE_MAP;
UI_STATIC_RESET(ListBase::_ajc_TYPE_MAP);

ListBase::ListBase() { set_focusEnabled(true); }

Ref<DynamicObject> ListBase::get_TYPE_MAP() {
    // Built on the first read and shared by every list; setting it to null brings these two
    // entries back at the next read.
    if (!_ajc_TYPE_MAP)
        _ajc_TYPE_MAP = DynamicObject::of({{"rollOver", Dynamic("itemRollOver")}, {"rollOut", Dynamic("itemRollOut")}});
    return _ajc_TYPE_MAP;
}

Ref<DynamicObject> ListBase::set_TYPE_MAP(const Ref<DynamicObject>& value) {
    _ajc_TYPE_MAP = value;
    return value;
}

// ---- Data provider and layout ----

ICollection* ListBase::set_dataProvider(ICollection* value) {
    auto handler = bindMethod(this, &ListBase::dataProvider_collectionChangeHandler);
    // The old collection has to be let go before the base class replaces it and get_dataProvider
    // answers with the new one. Setting the same collection again removes and re-adds the handler,
    // so it stays registered once.
    if (ICollection* old = get_dataProvider()) old->removeEventListener(CollectionEvent::COLLECTION_CHANGE, handler);
    dataProviderChanged = true;
    // Until the next properties pass itemAdded and itemRemoved ignore changes, since the index is
    // checked there against the whole new collection.
    doingWholesaleChanges = true;
    if (value) value->addEventListener(CollectionEvent::COLLECTION_CHANGE, handler, false, 0, true);
    SkinnableDataContainer::set_dataProvider(value);
    invalidateProperties();
    return value;
}

LayoutBase* ListBase::set_layout(LayoutBase* value) {
    // Hands the present setting on to the new layout. Only true is passed, so a layout that came
    // with its own flag on keeps it.
    if (value && get_useVirtualLayout()) value->set_useVirtualLayout(true);
    return SkinnableDataContainer::set_layout(value);
}

// ---- Labels ----

String ListBase::set_labelField(const String& value) {
    assign(_labelField, value, labelFieldOrFunctionChanged, Invalidate::Properties);
    return value;
}

Ref<Function> ListBase::set_labelFunction(const Ref<Function>& value) {
    bool same = value == _labelFunction || (value && _labelFunction && value->sameAs(_labelFunction.get()));
    if (same) return value;
    _labelFunction = value;
    labelFieldOrFunctionChanged = true;
    invalidateProperties();
    return value;
}

// ---- Require selection ----

bool ListBase::set_requireSelection(bool value) {
    if (value == _requireSelection) return value;
    _requireSelection = value;
    if (value) {
        requireSelectionChanged = true;
        invalidateProperties();
    }
    return value;
}

// ---- Selected index and item ----

int ListBase::get_selectedIndex() {
    // A waiting proposal counts as the selection already, so a value just set reads back before it
    // is committed.
    return _proposedSelectedIndex != NO_PROPOSED_SELECTION ? _proposedSelectedIndex : _selectedIndex;
}

int ListBase::set_selectedIndex(int value) {
    // Leaves dispatchChangeAfterSelection alone: unless that flag is set already, the commit sends
    // VALUE_COMMIT but neither CHANGING nor CHANGE.
    if (value == get_selectedIndex()) return value;
    _proposedSelectedIndex = value;
    invalidateProperties();
    return value;
}

void ListBase::setSelectedIndex(int index, bool changeFlag) {
    if (index == get_selectedIndex()) return;
    if (changeFlag) dispatchChangeAfterSelection = true;
    _proposedSelectedIndex = index;
    invalidateProperties();
}

Dynamic ListBase::get_selectedItem() {
    // A pending item wins, since its index is looked up only in the next pass. After that comes
    // the custom item, which the lookup did not find in the collection, then the item at the
    // index.
    if (!undefinedBool.isNull()) return _pendingSelectedItem;
    int index = get_selectedIndex();
    if (allowCustomSelectedItem && index == CUSTOM_SELECTED_ITEM) return _selectedItem;
    ICollection* dp = get_dataProvider();
    if (index != NO_SELECTION && dp && index < dp->get_length()) return dp->getItemAt(index);
    return Dynamic();
}

Dynamic ListBase::set_selectedItem(const Dynamic& value) {
    setSelectedItem(value, false);
    return value;
}

void ListBase::setSelectedItem(const Dynamic& item, bool changeFlag) {
    if (!undefinedBool.isNull() && SignOperation::equals(get_selectedItem(), item)) return;
    if (changeFlag) dispatchChangeAfterSelection = true;
    _pendingSelectedItem = item;
    // Being non-null is what marks an item as pending, whether the value is true or false, so a
    // null item can be pending too.
    undefinedBool = Dynamic(!item.isNull());
    invalidateProperties();
}

// ---- Virtual layout ----

bool ListBase::get_useVirtualLayout() {
    LayoutBase* layout = get_layout();
    // The layout has the last word; the stored flag answers only while there is none, and
    // partAdded hands it over.
    return layout ? layout->get_useVirtualLayout() : _useVirtualLayout;
}

bool ListBase::set_useVirtualLayout(bool value) {
    if (value == get_useVirtualLayout()) return value;
    _useVirtualLayout = value;
    if (LayoutBase* layout = get_layout()) layout->set_useVirtualLayout(value);
    return value;
}

// ---- Properties pass ----

void ListBase::commitProperties() {
    SkinnableDataContainer::commitProperties();
    ICollection* dp = get_dataProvider();

    // An index that still fits the new collection is kept: index 2 of 3 items stays and its row
    // gets the selected look, while index 5 becomes 0 with requireSelection and no selection
    // without it.
    if (dataProviderChanged) {
        dataProviderChanged = false;
        doingWholesaleChanges = false;
        int index = get_selectedIndex();
        if (index >= 0 && dp && index < dp->get_length()) {
            itemSelected(index, true);
        } else if (_requireSelection) {
            _proposedSelectedIndex = 0;
        } else {
            setSelectedIndex(NO_SELECTION, false);
        }
    }

    if (requireSelectionChanged) {
        requireSelectionChanged = false;
        if (_requireSelection && get_selectedIndex() == NO_SELECTION && dp && dp->get_length() >= 1)
            _proposedSelectedIndex = 0;
    }

    // Runs after the two steps above, so a pending item overrides an index they proposed. Looking
    // the item up only here lets it be set before its collection is. An item that is not found
    // becomes the custom selection where allowed, otherwise no selection.
    if (!undefinedBool.isNull()) {
        _proposedSelectedIndex = dp ? dp->getItemIndex(_pendingSelectedItem) : NO_SELECTION;
        if (allowCustomSelectedItem && _proposedSelectedIndex == NO_SELECTION) {
            _proposedSelectedIndex = CUSTOM_SELECTED_ITEM;
            _selectedItem = _pendingSelectedItem;
        }
        _pendingSelectedItem = Dynamic();
        undefinedBool = Dynamic();
    }

    bool committed = false;
    if (_proposedSelectedIndex != NO_PROPOSED_SELECTION) committed = commitSelection(true);

    // adjustSelection moves a committed index without an event. One VALUE_COMMIT makes up for it
    // here, unless commitSelection has just sent its own.
    if (selectedIndexAdjusted) {
        selectedIndexAdjusted = false;
        if (!committed) dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
    }

    if (labelFieldOrFunctionChanged) {
        if (dataGroup) {
            Ref<DataGroup> group = dataGroup;
            LayoutBase* layout = group->get_layout();
            if (layout && layout->get_useVirtualLayout()) {
                // Only the rows in view: the others are labelled when they are bound.
                if (Ref<VectorInt> inView = group->getElementIndicesInView()) {
                    std::vector<int> indices = inView->items;
                    for (int i : indices) updateRendererLabelProperty(i);
                }
            } else {
                int n = group->get_numElements();
                for (int i = 0; i < n; ++i) updateRendererLabelProperty(i);
            }
        }
        labelFieldOrFunctionChanged = false;
    }
}

void ListBase::updateRendererLabelProperty(int itemIndex) {
    ElementRef element = dataGroup->getElementAt(itemIndex);
    if (auto* renderer = dynamic_cast<IItemRenderer*>(element.get()))
        renderer->set_label(itemToLabel(renderer->get_data()));
}

// ---- Skin parts ----

void ListBase::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableDataContainer::partAdded(partName, instance);
    if (!dataGroup || !SignOperation::equals(instance, Dynamic(dataGroup))) return;
    if (_useVirtualLayout)
        if (LayoutBase* layout = dataGroup->get_layout()) layout->set_useVirtualLayout(true);
    dataGroup->addEventListener(RendererExistenceEvent::RENDERER_ADD,
                                bindMethod(this, &ListBase::dataGroup_rendererAddHandler));
    dataGroup->addEventListener(RendererExistenceEvent::RENDERER_REMOVE,
                                bindMethod(this, &ListBase::dataGroup_rendererRemoveHandler));
}

void ListBase::partRemoved(const String& partName, const Dynamic& instance) {
    SkinnableDataContainer::partRemoved(partName, instance);
    if (!dataGroup || !SignOperation::equals(instance, Dynamic(dataGroup))) return;
    dataGroup->removeEventListener(RendererExistenceEvent::RENDERER_ADD,
                                   bindMethod(this, &ListBase::dataGroup_rendererAddHandler));
    dataGroup->removeEventListener(RendererExistenceEvent::RENDERER_REMOVE,
                                   bindMethod(this, &ListBase::dataGroup_rendererRemoveHandler));
}

// ---- Renderers and labels ----

IItemRenderer* ListBase::updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data) {
    // Sets the state to true or false either way, so a renderer reused for another row drops the
    // look of the row before. The question goes to isItemIndexSelected, which a subclass can
    // answer with another row than the selected one.
    itemSelected(itemIndex, isItemIndexSelected(itemIndex));
    return SkinnableDataContainer::updateRenderer(renderer, itemIndex, data);
}

String ListBase::itemToLabel(const Dynamic& value) {
    // The label function wins over the label field and is asked for strings and null items too.
    if (_labelFunction) {
        Dynamic text = Utils::toString(_labelFunction->call({value}));
        return text.isNull() ? String() : text.toString();
    }
    if (value.isString()) return value.asString();
    Dynamic item = value;
    try {
        if (item.as<FastXML>()) {
            // A field starting with '@' names an XML attribute and counts only when it has text;
            // any other name counts only when a child matches it. Failing that, the whole element
            // is turned to text below.
            if (!_labelField.empty() && _labelField[0] == '@') {
                Dynamic member = ObjectOperation::getFieldByBracketInDynamic(item, Dynamic(_labelField));
                Dynamic text = Utils::toString(member);
                if (!text.isNull() && !text.toString().empty()) item = member;
            } else {
                Dynamic children = ObjectOperation::getFieldByBracketInDynamic(item, Dynamic(_labelField));
                if (auto* list = children.as<FastXMLList>()) {
                    if (!SignOperation::equals(Dynamic(list->length()), Dynamic(0))) item = children;
                }
            }
        } else if (!item.isNull()) {
            // With the field "name", an item whose name is "Pear" is shown as Pear; an item
            // without that member stays itself and is turned to text below.
            Dynamic member = ObjectOperation::getFieldByBracketInDynamic(item, Dynamic(_labelField));
            if (!member.isNull()) item = member;
        }
    } catch (const DynamicException&) {
        // An unreadable label field: the item itself is shown.
    }
    try {
        if (item.isString()) return item.asString();
        if (!item.isNull()) {
            Dynamic text = Utils::toString(item);
            if (!text.isNull()) return text.toString();
        }
    } catch (const DynamicException&) {
        // An item without a text shows as blank.
    }
    // Reached for a null item and for one whose text is null or throws: the label is then a single
    // space.
    return " ";
}

void ListBase::itemSelected(int index, bool selected) {
    if (!dataGroup) return;
    // A row without a renderer is passed over; updateRenderer sets the state when one is bound.
    ElementRef element = dataGroup->getElementAt(index);
    if (auto* renderer = dynamic_cast<IItemRenderer*>(element.get())) renderer->set_selected(selected);
}

bool ListBase::isItemIndexSelected(int index) { return index == get_selectedIndex(); }

// ---- Selection ----

bool ListBase::commitSelection(bool dispatchChangedEvents) {
    KeepAlive self(this);
    ICollection* dp = get_dataProvider();
    int maxIndex = dp ? dp->get_length() - 1 : -1;
    int oldIndex = _selectedIndex;

    // The custom marker is no row index and must escape the clamping. Anything else is forced into
    // range: with 3 items maxIndex is 2, so a proposal of 7 becomes 2; without items maxIndex is
    // -1.
    if (!(allowCustomSelectedItem && _proposedSelectedIndex == CUSTOM_SELECTED_ITEM)) {
        if (_proposedSelectedIndex < NO_SELECTION) _proposedSelectedIndex = NO_SELECTION;
        if (_proposedSelectedIndex > maxIndex) _proposedSelectedIndex = maxIndex;
        if (_requireSelection && _proposedSelectedIndex == NO_SELECTION && dp && dp->get_length() > 0) {
            // With a selection required, a proposal of none is refused while there are rows: it is
            // dropped and the committed index stands.
            _proposedSelectedIndex = NO_PROPOSED_SELECTION;
            dispatchChangeAfterSelection = false;
            return false;
        }
    }

    // Copied because listeners run before it is stored: the index CHANGING announces is the one
    // that gets committed, whatever a listener proposes meanwhile.
    int proposed = _proposedSelectedIndex;
    if (dispatchChangeAfterSelection) {
        auto changing = make<IndexChangeEvent>(IndexChangeEvent::CHANGING, false, true, _selectedIndex, proposed);
        if (!dispatchEvent(changing)) {
            // The refused row loses the look; the still-selected row keeps it.
            if (proposed != _selectedIndex) itemSelected(proposed, false);
            _proposedSelectedIndex = NO_PROPOSED_SELECTION;
            dispatchChangeAfterSelection = false;
            return false;
        }
    }

    // Both indexes are settled before the renderers and the CHANGE listeners are reached, so
    // selectedIndex already reads as the new one there.
    _proposedSelectedIndex = NO_PROPOSED_SELECTION;
    _selectedIndex = proposed;
    // The old row is cleared before the new one is marked; when both are the same row, the other
    // order would leave it unmarked.
    if (oldIndex != NO_SELECTION) itemSelected(oldIndex, false);
    if (_selectedIndex != NO_SELECTION) itemSelected(_selectedIndex, true);

    if (dispatchChangedEvents) {
        if (dispatchChangeAfterSelection) {
            dispatchEvent(make<IndexChangeEvent>(IndexChangeEvent::CHANGE, false, false, oldIndex, _selectedIndex));
            dispatchChangeAfterSelection = false;
        }
        dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
    }
    return true;
}

void ListBase::adjustSelection(int newIndex, bool) {
    // Shifts whichever index get_selectedIndex answers with, so a waiting proposal follows its
    // item too. CHANGING and CHANGE are not sent from here.
    if (_proposedSelectedIndex != NO_PROPOSED_SELECTION)
        _proposedSelectedIndex = newIndex;
    else
        _selectedIndex = newIndex;
    selectedIndexAdjusted = true;
    invalidateProperties();
}

void ListBase::itemAdded(int index) {
    if (doingWholesaleChanges) return;
    // An item inserted at or before the selected row pushes it down: with row 4 selected, an
    // insertion at 4 gives 5. When a selection is required and there is none, the new item is
    // taken.
    int selected = get_selectedIndex();
    if (selected == NO_SELECTION) {
        if (_requireSelection) adjustSelection(index, true);
    } else if (index <= selected) {
        adjustSelection(selected + 1, true);
    }
}

void ListBase::itemRemoved(int index) {
    int selected = get_selectedIndex();
    if (selected == NO_SELECTION || doingWholesaleChanges) return;
    if (index == selected) {
        ICollection* dp = get_dataProvider();
        if (_requireSelection && dp && dp->get_length() > 0) {
            if (index == 0) {
                // The proposal is written directly because setSelectedIndex(0, false) would return
                // at once: 0 is what get_selectedIndex already gives, though another item now sits
                // there.
                _proposedSelectedIndex = 0;
                invalidateProperties();
            } else {
                setSelectedIndex(0, false);
            }
        } else {
            adjustSelection(NO_SELECTION, false);
        }
    } else if (index < selected) {
        adjustSelection(selected - 1, false);
    }
}

// ---- Handlers ----

void ListBase::dataGroup_rendererAddHandler(RendererExistenceEvent* event) {
    auto* renderer = event ? dynamic_cast<DisplayObject*>(event->renderer.get()) : nullptr;
    if (!renderer) return;
    renderer->addEventListener(MouseEvent::ROLL_OVER, bindMethod(this, &ListBase::item_mouseEventHandler));
    renderer->addEventListener(MouseEvent::ROLL_OUT, bindMethod(this, &ListBase::item_mouseEventHandler));
}

void ListBase::dataGroup_rendererRemoveHandler(RendererExistenceEvent* event) {
    auto* renderer = event ? dynamic_cast<DisplayObject*>(event->renderer.get()) : nullptr;
    if (!renderer) return;
    renderer->removeEventListener(MouseEvent::ROLL_OVER, bindMethod(this, &ListBase::item_mouseEventHandler));
    renderer->removeEventListener(MouseEvent::ROLL_OUT, bindMethod(this, &ListBase::item_mouseEventHandler));
}

void ListBase::item_mouseEventHandler(MouseEvent* event) {
    if (!event) return;
    // Translates the type, so by default rollOver becomes itemRollOver. A type that is not in the
    // map, or that nobody listens for, ends here before a list event is built.
    Dynamic mapped = ObjectOperation::getFieldByBracketInDynamic(Dynamic(get_TYPE_MAP()), Dynamic(event->type));
    Dynamic type = Utils::toString(mapped);
    if (type.isNull() || !hasEventListener(type.toString())) return;
    dispatchListEvent(event, type.toString(), dynamic_cast<IItemRenderer*>(event->currentTarget.get()));
}

void ListBase::dispatchListEvent(MouseEvent* event, const String& type, IItemRenderer* renderer) {
    int index;
    if (renderer) {
        index = renderer->get_itemIndex();
    } else {
        index = dataGroup ? dataGroup->getElementIndex(dynamic_cast<IVisualElement*>(event->currentTarget.get())) : -1;
    }
    ICollection* dp = get_dataProvider();
    Dynamic item = dp ? dp->getItemAt(index) : Dynamic();
    auto listEvent = make<ListEvent>(type, false, false, event->localX, event->localY, event->relatedObject,
                                     event->ctrlKey, event->altKey, event->shiftKey, event->buttonDown,
                                     event->delta, index, item, Ref<Object>(dynamic_cast<Object*>(renderer)));
    dispatchEvent(listEvent);
}

void ListBase::dataProvider_collectionChangeHandler(CollectionEvent* event) {
    if (!event) return;
    const String kind = event->kind.value_or(String());
    if (kind == "add") {
        int n = event->items ? event->items->length() : 0;
        // Each step starts from the index the one before has moved: two items added at 2 take a
        // selected 4 to 5, then 6.
        for (int i = 0; i < n; ++i) itemAdded(event->location + i);
    } else if (kind == "remove") {
        int n = event->items ? event->items->length() : 0;
        // Walks backwards: with row 6 selected and rows 2 to 4 removed, the index goes 5, 4, 3.
        // Walking forwards it would be 4 by the time index 4 is handled, and the selected row
        // would be taken for removed.
        for (int i = n - 1; i >= 0; --i) itemRemoved(event->location + i);
    } else if (kind == "move") {
        // A move counts as a removal, then an insertion: with row 3 selected, moving row 1 to 5
        // gives 2, and the insertion at 5 leaves it there.
        itemRemoved(event->oldLocation);
        itemAdded(event->location);
    } else if (kind == "reset") {
        ICollection* dp = get_dataProvider();
        if (!dp || dp->get_length() == 0) {
            setSelectedIndex(NO_SELECTION, false);
        } else {
            dataProviderChanged = true;
            invalidateProperties();
        }
    } else if (kind == "refresh") {
        setSelectedIndex(NO_SELECTION, false);
    }
}

RT_REGISTER_CLASS(ListBase, "org.zavevuzo.kivUI.components.supportClasses.ListBase", SkinnableDataContainer) {
    using C = ListBase;
    b.staticConst("NO_SELECTION", &C::NO_SELECTION);
    b.staticConst("NO_PROPOSED_SELECTION", &C::NO_PROPOSED_SELECTION);
    b.staticConst("CUSTOM_SELECTED_ITEM", &C::CUSTOM_SELECTED_ITEM);
    b.staticField("_ajc_TYPE_MAP", &C::_ajc_TYPE_MAP);
    b.staticMethod("get_TYPE_MAP", &C::get_TYPE_MAP);
    b.staticMethod("set_TYPE_MAP", &C::set_TYPE_MAP);
    b.staticProperty("TYPE_MAP", &C::get_TYPE_MAP, &C::set_TYPE_MAP);
    RT_FIELD(doingWholesaleChanges);
    RT_FIELD(dataProviderChanged);
    RT_METHOD(set_dataProvider);
    RT_METHOD(set_layout);
    RT_PROP_FIELD(labelField);
    RT_FIELD(labelFieldOrFunctionChanged);
    RT_PROP(labelFunction);
    RT_FIELD(_requireSelection);
    RT_FIELD(requireSelectionChanged);
    RT_ACCESSORS(requireSelection);
    RT_FIELD(_proposedSelectedIndex);
    RT_PROP(selectedIndex);
    RT_FIELD(allowCustomSelectedItem);
    RT_FIELD(dispatchChangeAfterSelection);
    // The value in braces stands in for the last argument when a reflected call leaves it out:
    // here the change flag is off, while commitSelection below announces its change.
    RT_METHOD(setSelectedIndex, {Dynamic(false)});
    RT_FIELD(_pendingSelectedItem);
    RT_FIELD(undefinedBool);
    RT_PROP(selectedItem);
    RT_METHOD(setSelectedItem, {Dynamic(false)});
    RT_PROP(useVirtualLayout);
    RT_METHOD(commitProperties);
    RT_METHOD(updateRendererLabelProperty);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(updateRenderer);
    RT_METHOD(itemToLabel);
    RT_METHOD(itemSelected);
    RT_METHOD(isItemIndexSelected);
    RT_METHOD(commitSelection, {Dynamic(true)});
    RT_FIELD(selectedIndexAdjusted);
    RT_METHOD(adjustSelection, {Dynamic(false)});
    RT_METHOD(itemAdded);
    RT_METHOD(itemRemoved);
    RT_METHOD(dataGroup_rendererAddHandler);
    RT_METHOD(dataGroup_rendererRemoveHandler);
    RT_METHOD(item_mouseEventHandler);
    RT_METHOD(dispatchListEvent);
    RT_METHOD(dataProvider_collectionChangeHandler);
}
