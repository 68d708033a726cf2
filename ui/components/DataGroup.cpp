#include "ui/components/DataGroup.h"
#include <algorithm>
#include <cmath>
#include "kit/display/Error.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/core/IInvalidating.h"
#include "ui/core/ISkinnableClient.h"
#include "ui/core/IVisualElementContainer.h"
#include "ui/core/StaticReset.h"
#include "ui/events/RendererExistenceEvent.h"
#include "ui/layouts/VerticalLayout.h"

String DataGroup::errorStr = "在此组件中不可用，若此组件为容器类，请使用";
UI_STATIC_RESET(DataGroup::errorStr);

namespace {
constexpr const char* kDefaultRendererPath = "org.zavevuzo.kivUI.components.supportClasses.ItemRenderer";
constexpr const char* kSkinnableComponentPath = "org.zavevuzo.kivUI.components.SkinnableComponent";
constexpr double kCleanDelay = 3000;

DisplayObject* displayOf(const RendererRef& r) { return dynamic_cast<DisplayObject*>(r.object()); }

String freeListKey(ClassInfo* cls) { return Utils::getQualifiedClassName(Dynamic(cls)).toString(); }

// Clears a flag on every way out, exceptions included.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};
}  // namespace

DataGroup::DataGroup() = default;

DataGroup::~DataGroup() {
    if (cleanTimer) cleanTimer->stop();
}

// ---- Slots ----

RendererRef DataGroup::slotAt(int index) const {
    auto it = std::lower_bound(indexToRenderer.begin(), indexToRenderer.end(), index,
                               [](const auto& slot, int i) { return slot.first < i; });
    if (it == indexToRenderer.end() || it->first != index) return nullptr;
    return it->second;
}

void DataGroup::setSlot(int index, const RendererRef& renderer) {
    auto it = std::lower_bound(indexToRenderer.begin(), indexToRenderer.end(), index,
                               [](const auto& slot, int i) { return slot.first < i; });
    bool here = it != indexToRenderer.end() && it->first == index;
    if (!renderer) {
        if (here) indexToRenderer.erase(it);
        return;
    }
    if (here) it->second = renderer;
    else indexToRenderer.insert(it, {index, renderer});
}

RendererRef DataGroup::takeSlot(int index) {
    RendererRef r = slotAt(index);
    if (r) setSlot(index, nullptr);
    return r;
}

void DataGroup::insertEmptySlot(int index) {
    for (auto& slot : indexToRenderer)
        if (slot.first >= index) ++slot.first;
}

RendererRef DataGroup::eraseSlot(int index) {
    RendererRef r = takeSlot(index);
    for (auto& slot : indexToRenderer)
        if (slot.first > index) --slot.first;
    return r;
}

Ref<Array> DataGroup::get_indexToRenderer() {
    auto list = make<Array>();
    if (indexToRenderer.empty()) return list;
    list->items.resize(size_t(indexToRenderer.back().first) + 1);
    for (auto& [i, r] : indexToRenderer) list->items[size_t(i)] = Dynamic(r.object());
    return list;
}

int DataGroup::parkedRendererCount() const {
    size_t n = 0;
    for (auto& [key, list] : freeRenderers) n += list.size();
    return int(n);
}

int DataGroup::recycledRendererCount() const {
    size_t n = 0;
    for (auto& [cls, list] : recyclerDic) n += list.size();
    return int(n);
}

ClassInfo* DataGroup::classOfRenderer(Object* renderer) const {
    auto it = rendererToClassMap.find(renderer);
    return it == rendererToClassMap.end() ? nullptr : it->second.second;
}

bool DataGroup::virtualLayoutOn() { return _layout && _layout->get_useVirtualLayout(); }

void DataGroup::dispatchRendererEvent(const String& type, const RendererRef& renderer, int index,
                                      const Dynamic& data) {
    // An event nobody can hear is not made: a long removal sends one per item.
    if (!willTrigger(type)) return;
    dispatchEvent(make<RendererExistenceEvent>(type, false, false, renderer.objectRef(), index, data));
}

// ---- Properties ----

Object* DataGroup::set_rendererOwner(Object* value) {
    _rendererOwner.reset(value);
    return value;
}

ICollection* DataGroup::set_dataProvider(ICollection* value) {
    Object* object = dynamic_cast<Object*>(value);
    if (object == _dataProvider.get()) return value;
    removeDataProviderListener();
    _dataProvider = Ref<Object>(object);
    dataProviderChanged = true;
    cleanFreeRenderer = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    return value;
}

ClassInfo* DataGroup::set_itemRenderer(ClassInfo* value) {
    if (value == _itemRenderer) return value;
    _itemRenderer = value;
    itemRendererChanged = true;
    typicalItemChanged = true;
    cleanFreeRenderer = true;
    removeDataProviderListener();
    invalidateProperties();
    return value;
}

Ref<Function> DataGroup::set_itemRendererFunction(const Ref<Function>& value) {
    bool same = value == _itemRendererFunction || (value && _itemRendererFunction && value->sameAs(_itemRendererFunction.get()));
    if (same) return value;
    _itemRendererFunction = value;
    itemRendererChanged = true;
    typicalItemChanged = true;
    removeDataProviderListener();
    invalidateProperties();
    return value;
}

Dynamic DataGroup::set_itemRendererSkinName(const Dynamic& value) {
    if (value == _itemRendererSkinName) return value;
    _itemRendererSkinName = value;
    if (value.isNull()) return value;
    if (get_initialized()) {
        itemRendererSkinNameChange = true;
        invalidateProperties();
    }
    return value;
}

LayoutBase* DataGroup::set_layout(LayoutBase* value) {
    if (value == _layout.get()) return value;
    Ref<LayoutBase> keep(value);
    auto handler = bindMethod(this, &DataGroup::layout_useVirtualLayoutChangedHandler);
    if (Ref<LayoutBase> old = _layout) {
        old->set_typicalLayoutRect(nullptr);
        old->removeEventListener("useVirtualLayoutChanged", handler);
        if (value && old->get_useVirtualLayout() != value->get_useVirtualLayout()) changeUseVirtualLayout();
    }
    GroupBase::set_layout(value);
    if (value) {
        value->set_typicalLayoutRect(_typicalLayoutRect.get());
        value->addEventListener("useVirtualLayoutChanged", handler);
    }
    return value;
}

int DataGroup::get_numElements() {
    ICollection* dp = get_dataProvider();
    return dp ? dp->get_length() : 0;
}

// ---- Element access ----

ElementRef DataGroup::getElementAt(int index) {
    RendererRef r = slotAt(index);
    if (!r) return nullptr;
    return ElementRef(r.objectRef(), dynamic_cast<IVisualElement*>(r.object()));
}

int DataGroup::numElementsOutOfLayout() {
    const int n = get_numElements();
    int out = 0;
    for (auto& [i, r] : indexToRenderer) {
        if (i >= n) break;
        auto* e = i >= 0 ? dynamic_cast<IVisualElement*>(r.object()) : nullptr;
        if (e && !e->get_includeInLayout()) ++out;
    }
    return out;
}

int DataGroup::getElementIndex(IVisualElement* element) {
    if (!element) return -1;
    Object* o = dynamic_cast<Object*>(element);
    for (auto& [i, r] : indexToRenderer)
        if (r.object() == o) return i;
    return -1;
}

Ref<VectorInt> DataGroup::getElementIndicesInView() {
    if (!virtualLayoutOn()) return GroupBase::getElementIndicesInView();
    return virtualRendererIndices ? virtualRendererIndices : make<VectorInt>();
}

void DataGroup::setVirtualElementIndicesInView(int startIndex, int endIndex) {
    if (!virtualLayoutOn()) return;
    virtualRendererIndices = make<VectorInt>();
    if (endIndex >= startIndex) {
        virtualRendererIndices->items.reserve(size_t(endIndex - startIndex) + 1);
        for (int i = startIndex; i <= endIndex; ++i) virtualRendererIndices->push(i);
    }
    std::vector<int> leaving;
    for (auto& [i, r] : indexToRenderer)
        if (i < startIndex || i > endIndex) leaving.push_back(i);
    for (int i : leaving) freeRendererByIndex(i);
}

ElementRef DataGroup::getVirtualElementAt(int index) {
    if (index < 0 || index >= get_numElements()) return nullptr;
    if (RendererRef held = slotAt(index)) return getElementAt(index);
    Dynamic item = get_dataProvider()->getItemAt(index);
    RendererRef renderer = createVirtualRenderer(index);
    if (!renderer) {
        createNewRendererFlag = false;
        return nullptr;
    }
    setSlot(index, renderer);
    updateRenderer(renderer.get(), index, item);
    if (createNewRendererFlag) {
        if (auto* v = dynamic_cast<IInvalidating*>(renderer.object())) v->validateNow();
        createNewRendererFlag = false;
        dispatchRendererEvent(RendererExistenceEvent::RENDERER_ADD, renderer, index, item);
    }
    return ElementRef(renderer.objectRef(), dynamic_cast<IVisualElement*>(renderer.object()));
}

// ---- Renderer management ----

IItemRenderer* DataGroup::updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data) {
    FlagScope updating(renderersBeingUpdated);
    Ref<Object> ownerObject = _rendererOwner.lock();
    if (auto* owner = dynamic_cast<IItemRendererOwner*>(ownerObject.get()))
        return owner->updateRenderer(renderer, itemIndex, data);
    if (!renderer) return renderer;
    if (auto* v = dynamic_cast<IVisualElement*>(renderer)) v->ownerChanged(this);
    renderer->set_itemIndex(itemIndex);
    renderer->set_label(itemToLabel(data));
    renderer->set_data(data);
    return renderer;
}

String DataGroup::itemToLabel(const Dynamic& item) {
    if (item.isNull()) return " ";
    return Utils::toString(item).toString();
}

ClassInfo* DataGroup::itemToRendererClass(const Dynamic& item) {
    if (_itemRendererFunction) {
        Dynamic picked = _itemRendererFunction->call({item});
        if (picked.isClass() && picked.asClass()) return picked.asClass();
    }
    if (_itemRenderer) return _itemRenderer;
    return ClassRegistry::find(kDefaultRendererPath);
}

void DataGroup::createRenderers() {
    ICollection* dp = get_dataProvider();
    if (!dp) return;
    Ref<Object> keep = _dataProvider;
    int n = dp->get_length();
    for (int i = 0; i < n; ++i) {
        Dynamic item = dp->getItemAt(i);
        RendererRef renderer = createOneRenderer(itemToRendererClass(item));
        // An item without a renderer keeps an empty slot, so every renderer's slot and
        // itemIndex stay its item's index and later changes hit the right rows.
        if (!renderer) continue;
        setSlot(i, renderer);
        updateRenderer(renderer.get(), i, item);
        dispatchRendererEvent(RendererExistenceEvent::RENDERER_ADD, renderer, i, item);
    }
}

void DataGroup::removeAllRenderers() {
    auto slots = std::move(indexToRenderer);
    indexToRenderer.clear();
    for (auto& [i, renderer] : slots) {
        recycle(renderer);
        dispatchRendererEvent(RendererExistenceEvent::RENDERER_REMOVE, renderer, renderer->get_itemIndex(),
                              renderer->get_data());
    }
    virtualRendererIndices = nullptr;
    if (cleanFreeRenderer) cleanAllFreeRenderer(nullptr);
}

RendererRef DataGroup::createOneRenderer(ClassInfo* rendererClass) {
    RendererRef renderer;
    auto recycled = recyclerDic.find(rendererClass);
    if (recycled != recyclerDic.end()) {
        renderer = recycled->second.back();
        recycled->second.pop_back();
        if (recycled->second.empty()) recyclerDic.erase(recycled);
    }
    if (!renderer) {
        if (!rendererClass || !rendererClass->canCreate()) return nullptr;
        Ref<Object> made = rendererClass->create();
        auto* asRenderer = dynamic_cast<IItemRenderer*>(made.get());
        // Only displayable renderers are kept: anything else could never be shown.
        if (!asRenderer || !dynamic_cast<DisplayObject*>(made.get())) return nullptr;
        renderer = RendererRef(made, asRenderer);
        rendererToClassMap[made.get()] = {renderer, rendererClass};
    }
    DisplayObject* display = displayOf(renderer);
    if (!display) return nullptr;
    if (!_itemRendererSkinName.isNull()) setItemRenderSkinName(renderer);
    addToDisplayList(display);
    renderer->setLayoutBoundsSize(NAN, NAN);
    return renderer;
}

void DataGroup::recycle(const RendererRef& renderer) {
    if (!renderer) return;
    if (DisplayObject* display = displayOf(renderer)) {
        if (display->get_parent() == this) removeFromDisplayList(display);
    }
    if (auto* v = dynamic_cast<IVisualElement*>(renderer.object())) v->ownerChanged(nullptr);
    recyclerDic[classOfRenderer(renderer.object())].push_back(renderer);
}

void DataGroup::setItemRenderSkinName(const RendererRef& renderer) {
    if (!renderer) return;
    Object* o = renderer.object();
    ClassInfo* skinnable = ClassRegistry::find(kSkinnableComponentPath);
    if (skinnable && o->getClass()->isSubclassOf(skinnable)) {
        if (!o->getField("skinNameExplicitlySet").toBool()) o->setField("skinName", _itemRendererSkinName);
        return;
    }
    if (auto* client = dynamic_cast<ISkinnableClient*>(o)) {
        if (client->get_skinName().isNull()) client->set_skinName(_itemRendererSkinName);
    }
}

void DataGroup::resetRendererItemIndex(int index) {
    if (RendererRef r = slotAt(index)) r->set_itemIndex(index);
}

void DataGroup::resetRenderersIndices() {
    if (indexToRenderer.empty()) return;
    if (virtualLayoutOn()) {
        if (!virtualRendererIndices) return;
        // The announced indices ascend, like the slots: one walk over both finds the
        // renderers instead of a search per index.
        const std::vector<int>& announced = virtualRendererIndices->items;
        if (std::is_sorted(announced.begin(), announced.end())) {
            size_t k = 0;
            for (int i : announced) {
                while (k < indexToRenderer.size() && indexToRenderer[k].first < i) ++k;
                if (k == indexToRenderer.size()) break;
                if (indexToRenderer[k].first != i) continue;
                RendererRef r = indexToRenderer[k].second;
                const size_t slots = indexToRenderer.size();
                r->set_itemIndex(i);
                // A renderer that changed the slots meanwhile: find the place again.
                if (indexToRenderer.size() != slots || k >= slots || indexToRenderer[k].first != i)
                    k = size_t(std::lower_bound(indexToRenderer.begin(), indexToRenderer.end(), i,
                                                [](const auto& slot, int j) { return slot.first < j; }) -
                               indexToRenderer.begin());
            }
            return;
        }
        for (int i : virtualRendererIndices->items) resetRendererItemIndex(i);
        return;
    }
    for (auto& [i, r] : indexToRenderer) r->set_itemIndex(i);
}

void DataGroup::removeDataProviderListener() {
    if (auto* dp = get_dataProvider())
        dp->removeEventListener(CollectionEvent::COLLECTION_CHANGE, bindMethod(this, &DataGroup::onCollectionChange));
}

// ---- Virtual mode ----

RendererRef DataGroup::createVirtualRenderer(int index) {
    ClassInfo* rendererClass = itemToRendererClass(get_dataProvider()->getItemAt(index));
    if (rendererClass) {
        auto parked = freeRenderers.find(freeListKey(rendererClass));
        if (parked != freeRenderers.end() && !parked->second.empty()) {
            RendererRef renderer = parked->second.back();
            parked->second.pop_back();
            if (parked->second.empty()) freeRenderers.erase(parked);
            displayOf(renderer)->set_visible(true);
            return renderer;
        }
    }
    createNewRendererFlag = true;
    return createOneRenderer(rendererClass);
}

void DataGroup::doFreeRenderer(const RendererRef& renderer) {
    DisplayObject* display = displayOf(renderer);
    if (!display) return;
    freeRenderers[freeListKey(classOfRenderer(renderer.object()))].push_back(renderer);
    display->set_visible(false);
}

void DataGroup::freeRendererByIndex(int index) {
    RendererRef renderer = takeSlot(index);
    if (renderer && displayOf(renderer)) doFreeRenderer(renderer);
}

void DataGroup::cleanAllFreeRenderer(Event*) {
    auto lists = std::move(freeRenderers);
    freeRenderers.clear();
    for (auto& [key, list] : lists) {
        for (auto& renderer : list) {
            displayOf(renderer)->set_visible(true);
            recycle(renderer);
        }
    }
    cleanFreeRenderer = false;
}

void DataGroup::finishVirtualLayout() {
    virtualLayoutUnderway = false;
    if (freeRenderers.empty()) return;
    if (!cleanTimer) {
        cleanTimer = make<Timer>(kCleanDelay, 1);
        cleanTimer->addEventListener("timer", bindMethod(this, &DataGroup::cleanAllFreeRenderer));
    }
    cleanTimer->reset();
    cleanTimer->start();
}

void DataGroup::ensureTypicalLayoutElement() {
    if (_layout && _layout->get_typicalLayoutRect()) return;
    ICollection* dp = get_dataProvider();
    if (dp && dp->get_length() > 0) {
        typicalItem = dp->getItemAt(0);
        measureRendererSize();
    }
}

void DataGroup::measureRendererSize() {
    if (typicalItem.isNull()) {
        setTypicalLayoutRect(nullptr);
        return;
    }
    RendererRef renderer = createOneRenderer(itemToRendererClass(typicalItem));
    if (!renderer) {
        setTypicalLayoutRect(nullptr);
        return;
    }
    createNewRendererFlag = true;
    updateRenderer(renderer.get(), 0, typicalItem);
    if (auto* v = dynamic_cast<IInvalidating*>(renderer.object())) v->validateNow();
    auto rect = make<Rectangle>(0, 0, renderer->get_preferredWidth(), renderer->get_preferredHeight());
    recycle(renderer);
    setTypicalLayoutRect(rect.get());
    createNewRendererFlag = false;
}

void DataGroup::setTypicalLayoutRect(Rectangle* rect) {
    _typicalLayoutRect = Ref<Rectangle>(rect);
    if (_layout) _layout->set_typicalLayoutRect(rect);
}

void DataGroup::changeUseVirtualLayout() {
    useVirtualLayoutChanged = true;
    cleanFreeRenderer = true;
    removeDataProviderListener();
    invalidateProperties();
}

void DataGroup::layout_useVirtualLayoutChangedHandler(Event*) { changeUseVirtualLayout(); }

// ---- Collection changes ----

void DataGroup::onCollectionChange(CollectionEvent* event) {
    // Kinds are strings: loose equality with one is plain equality, and no kind matches none.
    auto is = [&](const char* k) { return event->kind && *event->kind == k; };
    auto first = [](const Ref<Array>& items) { return items ? items->get(0) : Dynamic(); };
    if (is("add")) {
        itemAddedHandler(event->items, event->location);
    } else if (is("move")) {
        itemMovedHandler(first(event->items), event->location, event->oldLocation);
    } else if (is("remove")) {
        itemRemovedHandler(event->items, event->location);
    } else if (is("update")) {
        itemUpdatedHandler(first(event->items), event->location);
    } else if (is("replace")) {
        itemRemoved(first(event->oldItems), event->location);
        itemAdded(first(event->items), event->location);
    } else if (is("reset") || is("refresh")) {
        if (virtualLayoutOn()) {
            std::vector<int> active;
            for (auto& [i, r] : indexToRenderer) active.push_back(i);
            for (int i : active) freeRendererByIndex(i);
        }
        dataProviderChanged = true;
        invalidateProperties();
    }
    invalidateSize();
    invalidateDisplayList();
}

void DataGroup::itemAddedHandler(const Ref<Array>& items, int index) {
    int n = items ? items->length() : 0;
    for (int i = 0; i < n; ++i) itemAdded(items->get(i), index + i);
    resetRenderersIndices();
}

void DataGroup::itemMovedHandler(const Dynamic& item, int location, int oldLocation) {
    itemRemoved(item, oldLocation);
    itemAdded(item, location);
    resetRenderersIndices();
}

void DataGroup::itemRemovedHandler(const Ref<Array>& items, int location) {
    int n = items ? items->length() : 0;
    for (int i = n - 1; i >= 0; --i) itemRemoved(items->get(i), location + i);
    resetRenderersIndices();
}

void DataGroup::itemUpdatedHandler(const Dynamic& item, int location) {
    if (renderersBeingUpdated) return;
    if (RendererRef r = slotAt(location)) updateRenderer(r.get(), location, item);
}

void DataGroup::itemAdded(const Dynamic& item, int index) {
    // A faulty collection's negative location names no item: no row moves for it.
    if (index < 0) return;
    if (_layout) _layout->elementAdded(index);
    if (virtualLayoutOn()) {
        if (!virtualRendererIndices) return;
        for (int& i : virtualRendererIndices->items)
            if (i >= index) ++i;
        insertEmptySlot(index);
        return;
    }
    RendererRef renderer = createOneRenderer(itemToRendererClass(item));
    insertEmptySlot(index);
    if (!renderer) return;
    setSlot(index, renderer);
    updateRenderer(renderer.get(), index, item);
    dispatchRendererEvent(RendererExistenceEvent::RENDERER_ADD, renderer, index, item);
}

void DataGroup::itemRemoved(const Dynamic& item, int index) {
    if (index >= 0) {
        if (_layout) _layout->elementRemoved(index);
        if (virtualRendererIndices && virtualRendererIndices->length() > 0) {
            auto& list = virtualRendererIndices->items;
            int found = -1;
            for (size_t k = 0; k < list.size(); ++k) {
                if (list[k] == index) found = int(k);
                else if (list[k] > index) --list[k];
            }
            if (found >= 0) list.erase(list.begin() + found);
        }
    }
    // A negative location takes no slot: with it the last row would go.
    RendererRef old = index >= 0 ? eraseSlot(index) : RendererRef();
    dispatchRendererEvent(RendererExistenceEvent::RENDERER_REMOVE, old, index, item);
    if (old && displayOf(old)) recycle(old);
}

// ---- Passes ----

void DataGroup::createChildren() {
    if (!_layout) {
        auto layout = make<VerticalLayout>();
        layout->set_gap(0);
        layout->set_horizontalAlign("contentJustify");
        set_layout(layout.get());
    }
    GroupBase::createChildren();
}

void DataGroup::invalidateSize() {
    if (!createNewRendererFlag) GroupBase::invalidateSize();
}

void DataGroup::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    if (layoutInvalidateDisplayListFlag && virtualLayoutOn()) {
        virtualLayoutUnderway = true;
        ensureTypicalLayoutElement();
    }
    GroupBase::updateDisplayList(unscaledWidth, unscaledHeight);
    if (virtualLayoutUnderway) finishVirtualLayout();
}

void DataGroup::commitProperties() {
    if (itemRendererChanged || dataProviderChanged || useVirtualLayoutChanged) {
        removeAllRenderers();
        if (_layout) _layout->clearVirtualLayoutCache();
        setTypicalLayoutRect(nullptr);
        useVirtualLayoutChanged = false;
        itemRendererChanged = false;
        if (ICollection* dp = get_dataProvider())
            dp->addEventListener(CollectionEvent::COLLECTION_CHANGE, bindMethod(this, &DataGroup::onCollectionChange));
        if (virtualLayoutOn()) {
            invalidateSize();
            invalidateDisplayList();
        } else {
            createRenderers();
        }
        if (dataProviderChanged) {
            dataProviderChanged = false;
            set_horizontalScrollPosition(0);
            set_verticalScrollPosition(0);
        }
    }
    GroupBase::commitProperties();
    if (typicalItemChanged) {
        typicalItemChanged = false;
        ICollection* dp = get_dataProvider();
        if (dp && dp->get_length() > 0) {
            typicalItem = dp->getItemAt(0);
            measureRendererSize();
        }
    }
    if (itemRendererSkinNameChange) {
        itemRendererSkinNameChange = false;
        auto slots = indexToRenderer;
        for (auto& [i, r] : slots) setItemRenderSkinName(r);
        for (auto& [key, list] : freeRenderers)
            for (auto& r : list) setItemRenderSkinName(r);
    }
}

void DataGroup::measure() {
    if (virtualLayoutOn()) ensureTypicalLayoutElement();
    GroupBase::measure();
}

// ---- Refused kit operations ----

DisplayObject* DataGroup::addChild(DisplayObject*) { Error::raise("addChild()" + errorStr + "addElement()代替"); }
DisplayObject* DataGroup::addChildAt(DisplayObject*, int) {
    Error::raise("addChildAt()" + errorStr + "addElementAt()代替");
}
Ref<DisplayObject> DataGroup::removeChild(DisplayObject*) {
    Error::raise("removeChild()" + errorStr + "removeElement()代替");
}
Ref<DisplayObject> DataGroup::removeChildAt(int) {
    Error::raise("removeChildAt()" + errorStr + "removeElementAt()代替");
}
void DataGroup::setChildIndex(DisplayObject*, int) {
    Error::raise("setChildIndex()" + errorStr + "setElementIndex()代替");
}
void DataGroup::swapChildren(DisplayObject*, DisplayObject*) {
    Error::raise("swapChildren()" + errorStr + "swapElements()代替");
}
void DataGroup::swapChildrenAt(int, int) { Error::raise("swapChildrenAt()" + errorStr + "swapElementsAt()代替"); }

RT_REGISTER_CLASS(DataGroup, "org.zavevuzo.kivUI.components.DataGroup", GroupBase) {
    using C = DataGroup;
    b.staticField("errorStr", &DataGroup::errorStr);
    b.property("_rendererOwner", &C::get_rendererOwner, &C::set_rendererOwner);
    RT_FIELD(useVirtualLayoutChanged);
    RT_FIELD(virtualRendererIndices);
    RT_FIELD(createNewRendererFlag);
    RT_FIELD(cleanTimer);
    RT_FIELD(dataProviderChanged);
    RT_FIELD(_dataProvider);
    RT_FIELD(itemRendererChanged);
    RT_FIELD(_itemRenderer);
    RT_FIELD(itemRendererSkinNameChange);
    RT_FIELD(_itemRendererSkinName);
    RT_FIELD(_itemRendererFunction);
    RT_FIELD(virtualLayoutUnderway);
    RT_FIELD(typicalItem);
    RT_FIELD(typicalItemChanged);
    RT_FIELD(_typicalLayoutRect);
    RT_PROP_ONLY_READONLY(indexToRenderer);
    RT_FIELD(cleanFreeRenderer);
    RT_FIELD(renderersBeingUpdated);
    RT_ACCESSORS(rendererOwner);
    RT_ACCESSORS(dataProvider);
    RT_ACCESSORS(itemRenderer);
    RT_ACCESSORS(itemRendererSkinName);
    RT_ACCESSORS(itemRendererFunction);
    // Overrides.
    RT_METHOD(addChild);
    RT_METHOD(addChildAt);
    RT_METHOD(removeChild);
    RT_METHOD(removeChildAt);
    RT_METHOD(setChildIndex);
    RT_METHOD(swapChildren);
    RT_METHOD(swapChildrenAt);
    RT_METHOD(createChildren);
    RT_METHOD(invalidateSize);
    RT_METHOD(updateDisplayList);
    RT_METHOD(commitProperties);
    RT_METHOD(measure);
    RT_ACCESSORS(layout);
    RT_GETTER(numElements);
    RT_METHOD(getElementAt);
    RT_METHOD(getElementIndex);
    RT_METHOD(getElementIndicesInView);
    RT_METHOD(setVirtualElementIndicesInView);
    RT_METHOD(getVirtualElementAt);
    // Plain members.
    RT_METHOD(updateRenderer);
    RT_METHOD(itemToLabel);
    RT_METHOD(itemToRendererClass);
    RT_METHOD(createRenderers);
    RT_METHOD(removeAllRenderers);
    RT_METHOD(createOneRenderer);
    RT_METHOD(recycle);
    RT_METHOD(setItemRenderSkinName);
    RT_METHOD(resetRendererItemIndex);
    RT_METHOD(resetRenderersIndices);
    RT_METHOD(removeDataProviderListener);
    RT_METHOD(createVirtualRenderer);
    RT_METHOD(doFreeRenderer);
    RT_METHOD(freeRendererByIndex);
    RT_METHOD(cleanAllFreeRenderer, {Dynamic()});
    RT_METHOD(finishVirtualLayout);
    RT_METHOD(ensureTypicalLayoutElement);
    RT_METHOD(measureRendererSize);
    RT_METHOD(setTypicalLayoutRect);
    RT_METHOD(changeUseVirtualLayout);
    RT_METHOD(layout_useVirtualLayoutChangedHandler);
    RT_METHOD(onCollectionChange);
    RT_METHOD(itemAddedHandler);
    RT_METHOD(itemMovedHandler);
    RT_METHOD(itemRemovedHandler);
    RT_METHOD(itemUpdatedHandler);
    RT_METHOD(itemAdded);
    RT_METHOD(itemRemoved);
}
