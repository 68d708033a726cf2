/*
 * Shows a selectable row of tabs and couples it to a view stack used as data provider. Setting the
 * provider moves two listeners, one for each direction, and both handlers look the stack up again
 * through get_dataProvider when they run. Clicks arrive through listeners put on the renderers as
 * the data group adds them, and end in setSelectedIndex with true, which marks a user's choice.
 * The selection requirement reaches existing buttons in commitProperties and later ones as they
 * are added.
 */
#include "ui/components/TabBar.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/TabBarButton.h"
#include "ui/components/ViewStack.h"
#include "ui/core/IVisualElement.h"
#include "ui/layouts/HorizontalLayout.h"

namespace {
const String kIndexChanged = "IndexChanged";
}  // namespace

TabBar::TabBar() {
    // The bar takes keyboard focus as a whole; its tabs are left out of the tab order.
    set_tabChildren(false);
    set_tabEnabled(true);
    set_requireSelection(true);
}

Dynamic TabBar::get_hostComponentKey() { return Dynamic(TabBar::staticClass()); }

bool TabBar::set_requireSelection(bool value) {
    if (value == get_requireSelection()) return value;
    ListBase::set_requireSelection(value);
    _requireSelectionChanged = true;
    invalidateProperties();
    return value;
}

ICollection* TabBar::set_dataProvider(ICollection* value) {
    // Runs before the base stores the new value, since get_dataProvider must still return the old
    // one. Setting the same stack again removes and re-adds the pair instead of doubling it.
    if (auto* old = dynamic_cast<ViewStack*>(get_dataProvider())) {
        old->removeEventListener(kIndexChanged, bindMethod(this, &TabBar::onViewStackIndexChange));
        removeEventListener(Event::CHANGE, bindMethod(this, &TabBar::onIndexChanged));
    }
    if (auto* stack = dynamic_cast<ViewStack*>(value)) {
        stack->addEventListener(kIndexChanged, bindMethod(this, &TabBar::onViewStackIndexChange));
        addEventListener(Event::CHANGE, bindMethod(this, &TabBar::onIndexChanged));
    }
    return ListBase::set_dataProvider(value);
}

void TabBar::onIndexChanged(IndexChangeEvent* event) {
    auto* stack = dynamic_cast<ViewStack*>(get_dataProvider());
    if (stack && event) stack->setSelectedIndex(event->newIndex, false);
}

void TabBar::onViewStackIndexChange(Event*) {
    if (auto* stack = dynamic_cast<ViewStack*>(get_dataProvider())) setSelectedIndex(stack->get_selectedIndex(), false);
}

void TabBar::commitProperties() {
    ListBase::commitProperties();
    // Without a data group the flag stays up, so the change waits for a later pass.
    if (!_requireSelectionChanged || !dataGroup) return;
    _requireSelectionChanged = false;
    Ref<DataGroup> group = dataGroup;
    int n = group->get_numElements();
    for (int i = 0; i < n; ++i) {
        ElementRef element = group->getElementAt(i);
        if (auto* button = dynamic_cast<TabBarButton*>(element.get())) button->set_allowDeselection(!get_requireSelection());
    }
}

void TabBar::dataGroup_rendererAddHandler(RendererExistenceEvent* event) {
    ListBase::dataGroup_rendererAddHandler(event);
    auto* renderer = event ? dynamic_cast<DisplayObject*>(event->renderer.get()) : nullptr;
    if (!renderer) return;
    renderer->addEventListener(MouseEvent::CLICK, bindMethod(this, &TabBar::item_clickHandler));
    if (auto* button = dynamic_cast<TabBarButton*>(renderer)) button->set_allowDeselection(!get_requireSelection());
}

void TabBar::dataGroup_rendererRemoveHandler(RendererExistenceEvent* event) {
    ListBase::dataGroup_rendererRemoveHandler(event);
    auto* renderer = event ? dynamic_cast<DisplayObject*>(event->renderer.get()) : nullptr;
    if (renderer) renderer->removeEventListener(MouseEvent::CLICK, bindMethod(this, &TabBar::item_clickHandler));
}

void TabBar::item_clickHandler(MouseEvent* event) {
    if (!event) return;
    // Selection listeners may release the bar, which is still needed to send itemClick below.
    KeepAlive self(this);
    auto* renderer = dynamic_cast<IItemRenderer*>(event->currentTarget.get());
    int newIndex;
    if (renderer) {
        newIndex = renderer->get_itemIndex();
    } else {
        // A target that is no item renderer is located by its position in the data group; without
        // a group the index is -1.
        newIndex = dataGroup ? dataGroup->getElementIndex(dynamic_cast<IVisualElement*>(event->currentTarget.get())) : -1;
    }
    // With tab 2 selected, a click on tab 2 clears the selection if none is required and otherwise
    // leaves it; a click on tab 0 proposes 0. The itemClick event follows in all three cases.
    if (newIndex == get_selectedIndex()) {
        if (!get_requireSelection()) setSelectedIndex(NO_SELECTION, true);
    } else {
        setSelectedIndex(newIndex, true);
    }
    dispatchListEvent(event, "itemClick", renderer);
}

void TabBar::createSkinParts() {
    dataGroup = make<DataGroup>();
    dataGroup->set_percentWidth(100);
    dataGroup->set_percentHeight(100);
    dataGroup->set_clipAndEnableScrolling(true);
    auto layout = make<HorizontalLayout>();
    // Neighbours overlap by one pixel: three tabs of 100 span 298.
    layout->set_gap(-1);
    layout->set_horizontalAlign("justify");
    layout->set_verticalAlign("contentJustify");
    dataGroup->set_layout(layout.get());
    UIComponent::addChild(dataGroup.get());
    partAdded("dataGroup", Dynamic(dataGroup));
}

RT_REGISTER_CLASS(TabBar, "org.zavevuzo.kivUI.components.TabBar", ListBase) {
    RT_GETTER(hostComponentKey);
    RT_FIELD(_requireSelectionChanged);
    RT_METHOD(set_requireSelection);
    RT_METHOD(set_dataProvider);
    RT_METHOD(onIndexChanged);
    RT_METHOD(onViewStackIndexChange);
    RT_METHOD(commitProperties);
    RT_METHOD(dataGroup_rendererAddHandler);
    RT_METHOD(dataGroup_rendererRemoveHandler);
    RT_METHOD(item_clickHandler);
    RT_METHOD(createSkinParts);
}
