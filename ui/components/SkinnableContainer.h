#pragma once
// A skinned control that holds visual elements like a group, in the group its skin supplies
// as the part contentGroup. Elements and a layout given before that part exists (no skin
// yet, or one skin being replaced) wait in a hidden placeholder group and a small property
// cache; they move into the part when it arrives and back out when it goes, without
// element events. The current group's "elementAdd"/"elementRemove" come out again from the
// container, after the element's owner was set to the container or cleared.
#include "ui/components/Group.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/core/IVisualElementContainer.h"

class ElementExistenceEvent;
class Event;

class SkinnableContainer : public SkinnableComponent, public virtual IVisualElementContainer {
    RT_CLASS(SkinnableContainer)
public:
    SkinnableContainer();

    Dynamic get_hostComponentKey() override;

    // The skin part; the skin owns it, the container holds it while attached.
    Ref<Group> contentGroup;
    // The group every element operation goes to: the part, else the placeholder (made on
    // first need).
    virtual Group* get_currentContentGroup();
    Ref<Array> set_elementsContent(const Ref<Array>& value);

    // ---- Element operations: those of the current group ----
    UI_VISUAL_ELEMENT_CONTAINER_FORWARD_TO(get_currentContentGroup())

    // The layout set while contentGroup is absent, under "layout"; nothing else.
    Ref<DynamicObject> contentGroupProperties;
    LayoutBase* get_layout();
    LayoutBase* set_layout(LayoutBase* value);

    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    void contentGroup_elementAddedHandler(ElementExistenceEvent* event);
    void contentGroup_elementRemovedHandler(ElementExistenceEvent* event);
    // Without a skin offering parts: a content group filling the container.
    void createSkinParts() override;
    void removeSkinParts() override;

protected:
    // Holds the elements while contentGroup is absent; not owned by anybody else.
    Ref<Group> _placeHolderGroup;

private:
    void listenTo(Group* group);
    void stopListening(Group* group);
    Ref<Function> addedListener;
    Ref<Function> removedListener;
};
