#pragma once
// The container that shows the items of a collection through item renderers. Without
// virtual layout every item has a renderer; with it only the items the layout places in the
// window have one, the renderers that left it are parked (hidden children, reused last in
// first out per class) and recycled 3000 ms after the last pass that parked some. Renderers
// are never destroyed: removed ones wait detached in the recycler of their class, which is
// asked before a new instance is made.
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>
#include "kit/geom/Rectangle.h"
#include "kit/utils/Timer.h"
#include "runtime/Containers.h"
#include "runtime/Function.h"
#include "runtime/IRef.h"
#include "ui/collections/ICollection.h"
#include "ui/components/IItemRenderer.h"
#include "ui/components/IItemRendererOwner.h"
#include "ui/components/supportClasses/GroupBase.h"
#include "ui/events/CollectionEvent.h"

using RendererRef = IRef<IItemRenderer>;

class DataGroup : public GroupBase {
    RT_CLASS(DataGroup)
public:
    DataGroup();
    // A pending clean-up must not outlive the data group.
    ~DataGroup() override;

    static String errorStr;

    // ---- Fields (reflection order) ----
    // Item indices announced by the layout for the current or last virtual pass.
    Ref<VectorInt> virtualRendererIndices;
    // The class each renderer was made from; holds every renderer ever made, so that none
    // is destroyed while the data group lives.
    std::unordered_map<Object*, std::pair<RendererRef, ClassInfo*>> rendererToClassMap;
    // Parked renderers (hidden children) per qualified class name, used last in first out.
    std::map<String, std::vector<RendererRef>> freeRenderers;
    Ref<Timer> cleanTimer;
    // Detached renderers per class.
    std::map<ClassInfo*, std::vector<RendererRef>> recyclerDic;
    Dynamic typicalItem;
    // The renderer of each item index, sorted by index; an index missing is an empty slot,
    // so items out of view cost nothing.
    std::vector<std::pair<int, RendererRef>> indexToRenderer;
    bool cleanFreeRenderer = false;
    bool renderersBeingUpdated = false;

    // ---- Properties ----
    Ref<Object> get_rendererOwner() const { return _rendererOwner.lock(); }
    Object* set_rendererOwner(Object* value);
    ICollection* get_dataProvider() const { return dynamic_cast<ICollection*>(_dataProvider.get()); }
    ICollection* set_dataProvider(ICollection* value);
    ClassInfo* get_itemRenderer() const { return _itemRenderer; }
    ClassInfo* set_itemRenderer(ClassInfo* value);
    Dynamic get_itemRendererSkinName() const { return _itemRendererSkinName; }
    Dynamic set_itemRendererSkinName(const Dynamic& value);
    Ref<Function> get_itemRendererFunction() const { return _itemRendererFunction; }
    Ref<Function> set_itemRendererFunction(const Ref<Function>& value);
    // Detaches the typical size from the old layout and follows the new one's mode.
    LayoutBase* set_layout(LayoutBase* value) override;
    // The collection's length: with virtual layout more than there are renderers.
    int get_numElements() override;

    // ---- Element access (never creates) ----
    ElementRef getElementAt(int index) override;
    // Only the items that have a renderer.
    int numElementsOutOfLayout() override;
    int getElementIndex(IVisualElement* element) override;
    // With virtual layout the announced indices themselves, not a copy.
    Ref<VectorInt> getElementIndicesInView() override;
    // Parks the renderers of every item outside the range (virtual layout only).
    void setVirtualElementIndicesInView(int startIndex, int endIndex) override;
    // Makes, reuses or unparks the renderer of the item; null outside the items.
    ElementRef getVirtualElementAt(int index) override;

    // ---- Renderer management ----
    IItemRenderer* updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data);
    // " " for null, else the item's text.
    String itemToLabel(const Dynamic& item);
    // The function's class when it gives one, else itemRenderer, else the default renderer.
    ClassInfo* itemToRendererClass(const Dynamic& item);
    void createRenderers();
    void removeAllRenderers();
    // From the class's recycler first; null when the class gives no displayable renderer.
    RendererRef createOneRenderer(ClassInfo* rendererClass);
    void recycle(const RendererRef& renderer);
    void setItemRenderSkinName(const RendererRef& renderer);
    void resetRendererItemIndex(int index);
    void resetRenderersIndices();
    void removeDataProviderListener();

    // ---- Virtual mode ----
    RendererRef createVirtualRenderer(int index);
    void doFreeRenderer(const RendererRef& renderer);
    void freeRendererByIndex(int index);
    // Unparks every parked renderer into the recycler.
    void cleanAllFreeRenderer(Event* event = nullptr);
    void finishVirtualLayout();
    void ensureTypicalLayoutElement();
    void measureRendererSize();
    void setTypicalLayoutRect(Rectangle* rect);
    void changeUseVirtualLayout();
    void layout_useVirtualLayoutChangedHandler(Event* event);

    // ---- Collection changes ----
    void onCollectionChange(CollectionEvent* event);
    void itemAddedHandler(const Ref<Array>& items, int index);
    void itemMovedHandler(const Dynamic& item, int location, int oldLocation);
    void itemRemovedHandler(const Ref<Array>& items, int location);
    void itemUpdatedHandler(const Dynamic& item, int location);
    void itemAdded(const Dynamic& item, int index);
    void itemRemoved(const Dynamic& item, int index);

    // ---- Overridden passes ----
    void createChildren() override;
    // Dropped while a renderer is being made and validated.
    void invalidateSize() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    void commitProperties() override;
    void measure() override;

    // ---- Refused kit operations: the data group places its renderers itself ----
    DisplayObject* addChild(DisplayObject* child) override;
    DisplayObject* addChildAt(DisplayObject* child, int index) override;
    Ref<DisplayObject> removeChild(DisplayObject* child) override;
    Ref<DisplayObject> removeChildAt(int index) override;
    void setChildIndex(DisplayObject* child, int index) override;
    void swapChildren(DisplayObject* child1, DisplayObject* child2) override;
    void swapChildrenAt(int index1, int index2) override;

    // ---- Reflection views of the stores ----
    // Slots as an array up to the last renderer (nulls for empty slots).
    Ref<Array> get_indexToRenderer();
    // Parked renderers in all free lists, and recycled renderers in all recyclers.
    int parkedRendererCount() const;
    int recycledRendererCount() const;

private:
    bool virtualLayoutUnderway = false;
    bool itemRendererSkinNameChange = false;
    // A back link: the owner (a skinnable data container) holds the data group.
    WeakRef<Object> _rendererOwner;
    bool useVirtualLayoutChanged = false;
    bool createNewRendererFlag = false;
    bool dataProviderChanged = false;
    Ref<Object> _dataProvider;
    bool itemRendererChanged = false;
    ClassInfo* _itemRenderer = nullptr;
    Dynamic _itemRendererSkinName;
    Ref<Function> _itemRendererFunction;
    bool typicalItemChanged = false;
    Ref<Rectangle> _typicalLayoutRect;

    bool virtualLayoutOn();
    // Slot helpers over the sorted slot table.
    RendererRef slotAt(int index) const;
    void setSlot(int index, const RendererRef& renderer);
    RendererRef takeSlot(int index);
    void insertEmptySlot(int index);
    RendererRef eraseSlot(int index);
    ClassInfo* classOfRenderer(Object* renderer) const;
    void dispatchRendererEvent(const String& type, const RendererRef& renderer, int index, const Dynamic& data);
};
