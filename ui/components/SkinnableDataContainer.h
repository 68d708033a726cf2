#pragma once
// A skinnable control that shows a collection through the data group its skin supplies.
// The five data settings (layout, dataProvider, itemRenderer, itemRendererSkinName,
// itemRendererFunction) belong to the control: while the skin has no data group they wait
// in __dataGroupProperties; while it has one they live on the group and the cache keeps a
// true marker per setting made here, so that a new skin receives exactly what was set on
// the control. As the renderers' owner it fills each one, and it relays the group's
// "rendererAdd"/"rendererRemove" to its own listeners. Without a skin it makes its own
// data group under a vertical layout.
#include "runtime/Containers.h"
#include "runtime/Function.h"
#include "ui/collections/ICollection.h"
#include "ui/components/DataGroup.h"
#include "ui/components/IItemRendererOwner.h"
#include "ui/components/SkinnableComponent.h"

class LayoutBase;

class SkinnableDataContainer : public SkinnableComponent, public virtual IItemRendererOwner {
    RT_CLASS(SkinnableDataContainer)
public:
    SkinnableDataContainer();

    // The theme's key of the default skin.
    Dynamic get_hostComponentKey() override;

    // ---- Renderers ----
    // Owner, then itemIndex, label and data, in that order.
    IItemRenderer* updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data) override;
    // The item's text; " " for null.
    virtual String itemToLabel(const Dynamic& item);

    // ---- Fields (reflection order) ----
    // The skin part "dataGroup".
    Ref<DataGroup> dataGroup;

    // ---- The five settings ----
    ICollection* get_dataProvider();
    virtual ICollection* set_dataProvider(ICollection* value);
    // Only a class reads back from the cache.
    ClassInfo* get_itemRenderer();
    ClassInfo* set_itemRenderer(ClassInfo* value);
    Dynamic get_itemRendererSkinName();
    Dynamic set_itemRendererSkinName(const Dynamic& value);
    Ref<Function> get_itemRendererFunction();
    Ref<Function> set_itemRendererFunction(const Ref<Function>& value);
    // Only a layout reads back from the cache.
    LayoutBase* get_layout();
    virtual LayoutBase* set_layout(LayoutBase* value);

    // ---- Skin parts ----
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;

    // ---- Renderer-event relay ----
    void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) override;

    // ---- Own parts without a skin ----
    void createSkinParts() override;
    void removeSkinParts() override;

protected:
    // The cache entry under name, null when there is none.
    Dynamic cachedSetting(const char* name) const;
    void cacheSetting(const char* name, const Dynamic& value);

private:
    // Values while the part is absent, true markers while it is present.
    Ref<DynamicObject> __dataGroupProperties;

    static bool isRendererEventType(const String& type);
    // This container's dispatchEvent as a listener (equal on every call, so it can be removed).
    Ref<Function> relay();
};
