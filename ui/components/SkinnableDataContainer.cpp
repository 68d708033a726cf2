/*
 * Hands five data settings back and forth between the control and the data group of its current
 * skin. Each setter and getter tests dataGroup to choose the group or the cache. partAdded turns
 * cached values into group settings and leaves marks, and partRemoved uses the marks to read the
 * values back, so the cache changes its meaning with each handover. Both compare the instance with
 * the dataGroup field, which therefore has to be set before partAdded runs and stay set until
 * partRemoved is done. Renderer events travel from the group through relay() into this control's
 * own dispatchEvent.
 */
#include "ui/components/SkinnableDataContainer.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/OpenFields.h"
#include "compat/avatar/Utils.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/RendererExistenceEvent.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/layouts/supportClasses/LayoutBase.h"

namespace {
// The settings in the order partAdded and partRemoved walk them.
constexpr const char* kSettings[] = {"layout", "dataProvider", "itemRenderer", "itemRendererSkinName",
                                     "itemRendererFunction"};
}  // namespace

// The cache starts as an empty object, so a group that arrives before any setting was made keeps
// everything its skin gave it.
SkinnableDataContainer::SkinnableDataContainer() : __dataGroupProperties(make<DynamicObject>()) {}

Dynamic SkinnableDataContainer::get_hostComponentKey() { return Dynamic(SkinnableDataContainer::staticClass()); }

// ---- Renderers ----

IItemRenderer* SkinnableDataContainer::updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data) {
    // A renderer that is not a visual element has no owner to set and still receives its index,
    // label and data.
    if (auto* element = dynamic_cast<IVisualElement*>(renderer)) element->ownerChanged(this);
    renderer->set_itemIndex(itemIndex);
    // itemToLabel is virtual, so a subclass changes the text of its renderers by overriding that
    // method alone.
    renderer->set_label(itemToLabel(data));
    renderer->set_data(data);
    return renderer;
}

String SkinnableDataContainer::itemToLabel(const Dynamic& item) {
    if (item.isNull()) return " ";
    return Utils::toString(item).toString();
}

// ---- The cache ----

Dynamic SkinnableDataContainer::cachedSetting(const char* name) const {
    // The cache field is open to reflection and may have been set to null; that reads as no
    // setting at all, as does an object without open fields.
    if (!__dataGroupProperties) return Dynamic();
    OpenFields* fields = __dataGroupProperties->openFields();
    return fields ? fields->get(name) : Dynamic();
}

void SkinnableDataContainer::cacheSetting(const char* name, const Dynamic& value) {
    // A cache that was set to null is made anew here, so a setter does not lose its value.
    if (!__dataGroupProperties) __dataGroupProperties = make<DynamicObject>();
    __dataGroupProperties->ensureOpenFields().set(name, value);
}

// ---- The five settings ----

ICollection* SkinnableDataContainer::get_dataProvider() {
    if (dataGroup) return dataGroup->get_dataProvider();
    return cachedSetting("dataProvider").as<ICollection>();
}

ICollection* SkinnableDataContainer::set_dataProvider(ICollection* value) {
    if (dataGroup) {
        dataGroup->set_dataProvider(value);
        // The mark is set even when value is null: it records that the control made the setting,
        // and partRemoved later asks the group for the value itself.
        cacheSetting("dataProvider", Dynamic(true));
    } else {
        // ICollection is an interface, so the cast crosses over to the Object that Dynamic holds;
        // a null collection is stored as null, which partAdded passes over.
        cacheSetting("dataProvider", Dynamic(dynamic_cast<Object*>(value)));
    }
    return value;
}

ClassInfo* SkinnableDataContainer::get_itemRenderer() {
    if (dataGroup) return dataGroup->get_itemRenderer();
    Dynamic cached = cachedSetting("itemRenderer");
    // The test for a class comes first, so an entry of another kind reads as null and is not
    // converted.
    return cached.isClass() ? cached.asClass() : nullptr;
}

ClassInfo* SkinnableDataContainer::set_itemRenderer(ClassInfo* value) {
    if (dataGroup) {
        dataGroup->set_itemRenderer(value);
        cacheSetting("itemRenderer", Dynamic(true));
    } else {
        // A null class becomes a null entry, so the next group keeps the renderer class its skin
        // chose.
        cacheSetting("itemRenderer", value ? Dynamic(value) : Dynamic());
    }
    return value;
}

Dynamic SkinnableDataContainer::get_itemRendererSkinName() {
    if (dataGroup) return dataGroup->get_itemRendererSkinName();
    return cachedSetting("itemRendererSkinName");
}

Dynamic SkinnableDataContainer::set_itemRendererSkinName(const Dynamic& value) {
    if (dataGroup) {
        dataGroup->set_itemRendererSkinName(value);
        cacheSetting("itemRendererSkinName", Dynamic(true));
    } else {
        cacheSetting("itemRendererSkinName", value);
    }
    return value;
}

Ref<Function> SkinnableDataContainer::get_itemRendererFunction() {
    if (dataGroup) return dataGroup->get_itemRendererFunction();
    return cachedSetting("itemRendererFunction").asRef<Function>();
}

Ref<Function> SkinnableDataContainer::set_itemRendererFunction(const Ref<Function>& value) {
    if (dataGroup) {
        dataGroup->set_itemRendererFunction(value);
        cacheSetting("itemRendererFunction", Dynamic(true));
    } else {
        cacheSetting("itemRendererFunction", value ? Dynamic(value) : Dynamic());
    }
    return value;
}

LayoutBase* SkinnableDataContainer::get_layout() {
    if (dataGroup) return dataGroup->get_layout();
    return cachedSetting("layout").as<LayoutBase>();
}

LayoutBase* SkinnableDataContainer::set_layout(LayoutBase* value) {
    if (dataGroup) {
        dataGroup->set_layout(value);
        cacheSetting("layout", Dynamic(true));
    } else {
        cacheSetting("layout", Dynamic(static_cast<Object*>(value)));
    }
    return value;
}

// ---- Skin parts ----

void SkinnableDataContainer::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partAdded(partName, instance);
    // The base call above runs for every part, but the handover is only for the data group,
    // recognised by identity and not by partName.
    if (!dataGroup || instance.asObject() != dataGroup.get()) return;
    // A reference of its own keeps the group alive through the setters below, even if the field is
    // changed meanwhile.
    Ref<DataGroup> group = dataGroup;
    // The marks are gathered in a new object because the loop is still reading the values from the
    // old one.
    auto marks = make<DynamicObject>();
    for (const char* name : kSettings) {
        Dynamic value = cachedSetting(name);
        // An unset or null entry leaves the skin's own setting in place and gets no mark. With
        // only dataProvider cached, the group keeps its layout and the marks end up as
        // dataProvider alone.
        if (value.isNull()) continue;
        String key(name);
        if (key == "layout") {
            group->set_layout(value.as<LayoutBase>());
        } else if (key == "dataProvider") {
            group->set_dataProvider(value.as<ICollection>());
        } else if (key == "itemRenderer") {
            group->set_itemRenderer(value.isClass() ? value.asClass() : nullptr);
        } else if (key == "itemRendererSkinName") {
            group->set_itemRendererSkinName(value);
        } else {
            group->set_itemRendererFunction(value.asRef<Function>());
        }
        marks->ensureOpenFields().set(key, Dynamic(true));
    }
    group->set_rendererOwner(this);
    // From here on the cache holds marks only; the values live on the group and partRemoved
    // fetches them from there.
    __dataGroupProperties = marks;
    // Only types that already have a listener are relayed now; addEventListener connects the
    // others when their first listener comes.
    for (const char* type : {"rendererAdd", "rendererRemove"})
        if (hasEventListener(type)) group->addEventListener(type, relay());
}

void SkinnableDataContainer::partRemoved(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partRemoved(partName, instance);
    if (!dataGroup || instance.asObject() != dataGroup.get()) return;
    Ref<DataGroup> group = dataGroup;
    // Only the relay leaves the group. The listeners on this control stay registered, so partAdded
    // can connect them to the next group.
    group->removeEventListener("rendererAdd", relay());
    group->removeEventListener("rendererRemove", relay());
    auto values = make<DynamicObject>();
    for (const char* name : kSettings) {
        // A setting without a mark came from the skin and stays behind with it. If the control set
        // only dataProvider, the skin's layout is not carried into the next skin.
        if (!Utils::parseBool(cachedSetting(name))) continue;
        String key(name);
        Dynamic value;
        if (key == "layout") {
            value = Dynamic(static_cast<Object*>(group->get_layout()));
        } else if (key == "dataProvider") {
            value = Dynamic(dynamic_cast<Object*>(group->get_dataProvider()));
        } else if (key == "itemRenderer") {
            // Without a class, value stays null and is stored as such, so the next group's own
            // renderer class will stand.
            if (ClassInfo* c = group->get_itemRenderer()) value = Dynamic(c);
        } else if (key == "itemRendererSkinName") {
            value = group->get_itemRendererSkinName();
        } else if (Ref<Function> f = group->get_itemRendererFunction()) {
            value = Dynamic(f);
        }
        values->ensureOpenFields().set(key, value);
    }
    __dataGroupProperties = values;
    group->set_rendererOwner(nullptr);
    // The collection and the layout were read into the cache above and may go to another group, so
    // the old group has to let go of them, and only after that reading.
    group->set_dataProvider(nullptr);
    group->set_layout(nullptr);
}

// ---- Renderer-event relay ----

bool SkinnableDataContainer::isRendererEventType(const String& type) {
    return type == RendererExistenceEvent::RENDERER_ADD || type == RendererExistenceEvent::RENDERER_REMOVE;
}

Ref<Function> SkinnableDataContainer::relay() { return bindMethod(this, &UIComponent::dispatchEvent); }

void SkinnableDataContainer::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture,
                                              int priority, bool useWeakReference) {
    SkinnableComponent::addEventListener(type, listener, useCapture, priority, useWeakReference);
    // Adding the relay again for a second listener relies on relay() giving an equal function each
    // time, so that one removal is enough later.
    if (dataGroup && isRendererEventType(type)) dataGroup->addEventListener(type, relay());
}

void SkinnableDataContainer::removeEventListener(const String& type, const Ref<Function>& listener,
                                                 bool useCapture) {
    SkinnableComponent::removeEventListener(type, listener, useCapture);
    // The base class has already dropped the listener, so hasEventListener tells whether another
    // one remains. With two listeners for "rendererAdd", removing the first keeps the relay and
    // removing the second takes it off.
    if (dataGroup && isRendererEventType(type) && !hasEventListener(type))
        dataGroup->removeEventListener(type, relay());
}

// ---- Own parts without a skin ----

void SkinnableDataContainer::createSkinParts() {
    dataGroup = make<DataGroup>();
    dataGroup->set_percentHeight(100);
    dataGroup->set_percentWidth(100);
    dataGroup->set_clipAndEnableScrolling(true);
    auto layout = make<VerticalLayout>();
    // This layout is set on the group directly and so leaves no mark: a layout cached on the
    // control replaces it in partAdded, and otherwise it goes away with this group.
    dataGroup->set_layout(layout.get());
    layout->set_gap(0);
    layout->set_horizontalAlign("contentJustify");
    // The qualified call runs UIComponent's own addChild, whatever override this class or a
    // subclass has.
    UIComponent::addChild(dataGroup.get());
    partAdded("dataGroup", Dynamic(dataGroup));
}

void SkinnableDataContainer::removeSkinParts() {
    if (!dataGroup) return;
    Ref<DataGroup> group = dataGroup;
    // partRemoved compares against the field and reads the settings from the group, so the field
    // is cleared only at the end.
    partRemoved("dataGroup", Dynamic(group));
    UIComponent::removeChild(group.get());
    dataGroup = nullptr;
}

RT_REGISTER_CLASS(SkinnableDataContainer, "org.zavevuzo.kivUI.components.SkinnableDataContainer",
                  SkinnableComponent) {
    b.implements(IItemRendererOwner::staticClass());
    RT_GETTER(hostComponentKey);
    RT_METHOD(updateRenderer);
    RT_METHOD(itemToLabel);
    RT_FIELD(dataGroup);
    RT_FIELD(__dataGroupProperties);
    RT_ACCESSORS(dataProvider);
    RT_ACCESSORS(itemRenderer);
    RT_ACCESSORS(itemRendererSkinName);
    RT_ACCESSORS(itemRendererFunction);
    RT_ACCESSORS(layout);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    // The listed values stand in for the trailing arguments useCapture, priority and
    // useWeakReference, and have to match the defaults in the header.
    RT_METHOD(addEventListener, {Dynamic(false), Dynamic(0), Dynamic(false)});
    RT_METHOD(removeEventListener, {Dynamic(false)});
    RT_METHOD(createSkinParts);
    RT_METHOD(removeSkinParts);
    // The name has to agree with the field and with the one createSkinParts and removeSkinParts
    // pass on.
    SkinPartUtil::declareSkinParts(b.info(), {"dataGroup"});
}
