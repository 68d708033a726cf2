/*
 * Keeps a container's elements and layout alive across skins that come and go. Elements live in
 * the contentGroup part or, while there is none, in a placeholder group, and the layout waits in
 * contentGroupProperties meanwhile. partAdded moves both into the new group and partRemoved takes
 * them back out. The group in use is listened to, so that its elements have this container as
 * owner and its add and remove events are sent on from here; during a move the listeners are off.
 */
#include "ui/components/SkinnableContainer.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/OpenFields.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/ElementExistenceEvent.h"

namespace {
const String kLayout = "layout";
}  // namespace

SkinnableContainer::SkinnableContainer() {
    contentGroupProperties = make<DynamicObject>();
    // Weakly bound: the groups they are registered on belong to this container.
    addedListener = bindMethod(this, &SkinnableContainer::contentGroup_elementAddedHandler);
    removedListener = bindMethod(this, &SkinnableContainer::contentGroup_elementRemovedHandler);
}

Dynamic SkinnableContainer::get_hostComponentKey() { return Dynamic(SkinnableContainer::staticClass()); }

void SkinnableContainer::listenTo(Group* group) {
    group->addEventListener(ElementExistenceEvent::ELEMENT_ADD, addedListener);
    group->addEventListener(ElementExistenceEvent::ELEMENT_REMOVE, removedListener);
}

void SkinnableContainer::stopListening(Group* group) {
    group->removeEventListener(ElementExistenceEvent::ELEMENT_ADD, addedListener);
    group->removeEventListener(ElementExistenceEvent::ELEMENT_REMOVE, removedListener);
}

// The returned pointer is owned by this container and can change with the skin, so it should be
// asked for again rather than kept.
Group* SkinnableContainer::get_currentContentGroup() {
    if (contentGroup) return contentGroup.get();
    if (!_placeHolderGroup) {
        _placeHolderGroup = make<Group>();
        _placeHolderGroup->set_visible(false);
        // Added past any addChild override, and invisible, so elements waiting for a skin are not
        // drawn.
        UIComponent::addChild(_placeHolderGroup.get());
    }
    // A repeated registration of the same listener is ignored.
    listenTo(_placeHolderGroup.get());
    return _placeHolderGroup.get();
}

Ref<Array> SkinnableContainer::set_elementsContent(const Ref<Array>& value) {
    get_currentContentGroup()->set_elementsContent(value);
    return value;
}

// ---- Layout ----

LayoutBase* SkinnableContainer::get_layout() {
    if (contentGroup) return contentGroup->get_layout();
    // Without a group the answer is the layout kept by set_layout or partRemoved, or null when
    // none is kept.
    OpenFields* cache = contentGroupProperties ? contentGroupProperties->openFields() : nullptr;
    const Dynamic* v = cache ? cache->find(kLayout) : nullptr;
    return v ? v->as<LayoutBase>() : nullptr;
}

LayoutBase* SkinnableContainer::set_layout(LayoutBase* value) {
    if (contentGroup) {
        contentGroup->set_layout(value);
    } else {
        if (!contentGroupProperties) contentGroupProperties = make<DynamicObject>();
        // Kept until partAdded hands it to the next group. A null kept here is passed over there,
        // and that group keeps its own layout.
        contentGroupProperties->ensureOpenFields().set(kLayout, Dynamic(static_cast<Object*>(value)));
    }
    return value;
}

// ---- Parts ----

void SkinnableContainer::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partAdded(partName, instance);
    // The part is recognised by identity with the field, not by its name, so the field must be set
    // before this is called. Any other part ends here.
    if (!contentGroup || instance.asObject() != static_cast<Object*>(contentGroup.get())) return;
    KeepAlive self(this);
    Ref<Group> group = contentGroup;

    OpenFields* cache = contentGroupProperties ? contentGroupProperties->openFields() : nullptr;
    const Dynamic* cached = cache ? cache->find(kLayout) : nullptr;
    if (cached && !cached->isNull()) {
        group->set_layout(cached->as<LayoutBase>());
        // Emptied once handed over: from now on the group itself holds the layout.
        contentGroupProperties = make<DynamicObject>();
    }

    if (Ref<Group> holder = _placeHolderGroup) {
        // Has to precede the removals, or the container would announce each waiting element as
        // removed.
        stopListening(holder.get());
        Ref<Array> moved = make<Array>(holder->getElementsContent()->items);
        // Works on the count of the copy while the holder shrinks: with A, B and C, three removals
        // at index 0 take them in order. The owner is cleared by hand because the listeners are
        // off.
        for (int i = 0, n = moved->length(); i < n; ++i) holder->removeElementAt(0)->ownerChanged(nullptr);
        // A holder made by partRemoved was never added as a child, hence the test.
        if (holder->get_parent() == this) UIComponent::removeChild(holder.get());
        group->set_elementsContent(moved);
        // The new group is not listened to yet, so the owner is set by hand here too.
        for (int i = moved->length() - 1; i >= 0; --i) {
            if (auto* e = moved->items[size_t(i)].as<IVisualElement>()) e->ownerChanged(this);
        }
        _placeHolderGroup = nullptr;
    }
    // Last, so the elements just moved in cause no add events from the container, while later
    // changes do.
    listenTo(group.get());
}

void SkinnableContainer::partRemoved(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partRemoved(partName, instance);
    if (!contentGroup || instance.asObject() != static_cast<Object*>(contentGroup.get())) return;
    KeepAlive self(this);
    Ref<Group> group = contentGroup;
    // Off before the elements leave: to the container's listeners and owners this is a move, not a
    // removal.
    stopListening(group.get());
    if (!contentGroupProperties) contentGroupProperties = make<DynamicObject>();
    // Read before the group loses it in the next step, so the next skin's group receives the same
    // layout.
    contentGroupProperties->ensureOpenFields().set(kLayout, Dynamic(static_cast<Object*>(group->get_layout())));
    group->set_layout(nullptr);
    // An empty group needs no holder; get_currentContentGroup makes one when it is asked for.
    if (group->get_numElements() > 0) {
        auto holder = make<Group>();
        _placeHolderGroup = holder;
        // Over a copy: an element that will not leave the part must not stall the move.
        Ref<Array> elements = make<Array>(group->getElementsContent()->items);
        for (const Dynamic& item : elements->items) {
            auto* e = item.as<IVisualElement>();
            // The index test skips an element that has already left the group while earlier ones
            // were moved.
            if (e && group->getElementIndex(e) >= 0) holder->addElement(ElementRef(e));
        }
        listenTo(holder.get());
    }
}

void SkinnableContainer::contentGroup_elementAddedHandler(ElementExistenceEvent* event) {
    // The owner is set before the event is sent on, so listeners on the container find it in
    // place.
    if (auto* e = dynamic_cast<IVisualElement*>(event->element.get())) e->ownerChanged(this);
    dispatchEvent(Ref<Event>(event));
}

void SkinnableContainer::contentGroup_elementRemovedHandler(ElementExistenceEvent* event) {
    if (auto* e = dynamic_cast<IVisualElement*>(event->element.get())) e->ownerChanged(nullptr);
    dispatchEvent(Ref<Event>(event));
}

// Reached through attachSkin when the skin is no ISkin. The group fills the container, and
// partAdded is called by hand since no skin supplies the part.
void SkinnableContainer::createSkinParts() {
    contentGroup = make<Group>();
    contentGroup->set_percentWidth(100);
    contentGroup->set_percentHeight(100);
    UIComponent::addChild(contentGroup.get());
    partAdded("contentGroup", Dynamic(static_cast<Object*>(contentGroup.get())));
}

void SkinnableContainer::removeSkinParts() {
    Ref<Group> group = contentGroup;
    if (!group) return;
    // Runs while contentGroup is still set, as partRemoved compares against it; the local
    // reference keeps the group alive until it has left the display list.
    partRemoved("contentGroup", Dynamic(static_cast<Object*>(group.get())));
    if (group->get_parent() == this) UIComponent::removeChild(group.get());
    contentGroup = nullptr;
}

RT_REGISTER_CLASS(SkinnableContainer, "org.zavevuzo.kivUI.components.SkinnableContainer", SkinnableComponent) {
    b.implements(IVisualElementContainer::staticClass());
    // This name must match the contentGroup field registered below: findSkinParts looks it up on
    // both the container and the skin.
    SkinPartUtil::declareSkinParts(b.info(), {"contentGroup"});
    using C = SkinnableContainer;
    RT_GETTER(hostComponentKey);
    RT_FIELD(contentGroup);
    RT_FIELD(_placeHolderGroup);
    RT_GETTER(currentContentGroup);
    {
        // Write only: reading gives null.
        MemberInfo m;
        m.kind = MemberInfo::Kind::Property;
        m.name = "elementsContent";
        m.getter = [](Object*) { return Dynamic(); };
        m.setter = [](Object* o, const Dynamic& v) {
            static_cast<C*>(o)->set_elementsContent(fromDynamic<Ref<Array>>(v));
        };
        b.info()->addMember(std::move(m));
    }
    RT_METHOD(set_elementsContent);
    RT_GETTER(numElements);
    RT_METHOD(getElementAt);
    RT_METHOD(addElement);
    RT_METHOD(addElementAt);
    RT_METHOD(removeElement);
    RT_METHOD(removeElementAt);
    RT_METHOD(removeAllElements);
    RT_METHOD(getElementIndex);
    RT_METHOD(setElementIndex);
    RT_METHOD(swapElements);
    RT_METHOD(swapElementsAt);
    RT_METHOD(containsElement);
    RT_FIELD(contentGroupProperties);
    RT_ACCESSORS(layout);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(contentGroup_elementAddedHandler);
    RT_METHOD(contentGroup_elementRemovedHandler);
    RT_METHOD(createSkinParts);
    RT_METHOD(removeSkinParts);
}
