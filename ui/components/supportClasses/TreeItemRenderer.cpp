/*
 * Shows one row of a tree, with an icon, a toggle for its children and content shifted by its
 * depth. The setters store each value and pass it to its part if there is one; partAdded passes
 * the stored values to parts that come later, so values and skin may arrive in either order. A
 * press on the toggle only announces the wish to open or close; the row changes when set_opened is
 * called.
 */
#include "ui/components/supportClasses/TreeItemRenderer.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/SignOperation.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/TreeEvent.h"

TreeItemRenderer::TreeItemRenderer() {
    // The high priority runs these handlers before ordinary listeners on the row, which is what
    // lets them withhold events from those.
    addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TreeItemRenderer::onItemMouseDown), false, 1000);
    addEventListener(MouseEvent::RIGHT_CLICK, bindMethod(this, &TreeItemRenderer::onItemRightMouseClick), false,
                     1000);
}

// Names this class even for an instance of a subclass, so subclasses share the key unless they
// override it.
Dynamic TreeItemRenderer::get_hostComponentKey() { return Dynamic(TreeItemRenderer::staticClass()); }

bool TreeItemRenderer::isToggle(const Ref<Object>& target) const {
    // Compares identity, and is false while there is no toggle.
    return disclosureButton && target.get() == static_cast<Object*>(disclosureButton.get());
}

void TreeItemRenderer::onItemMouseDown(MouseEvent* event) {
    // Keeps a press on the toggle from also counting as a press on the row. The toggle's own
    // listener has already run by then, as the event reaches the row by bubbling.
    if (event && isToggle(event->target)) event->stopImmediatePropagation();
}

void TreeItemRenderer::onItemRightMouseClick(MouseEvent* event) {
    if (!event) return;
    if (isToggle(event->target)) {
        event->stopImmediatePropagation();
        return;
    }
    dispatchEvent(make<TreeEvent>(TreeEvent::ITEM_RINGHTCLICK, false, true, get_itemIndex(), get_data(),
                                  Ref<Object>(this)));
}

void TreeItemRenderer::disclosureButton_mouseDownHandler(MouseEvent*) {
    auto event = make<TreeEvent>(TreeEvent::ITEM_OPENING, false, true, get_itemIndex(), get_data(), Ref<Object>(this));
    // True on a closed row, false on an open one. _isOpen itself stays unchanged here.
    event->opening = !_isOpen;
    dispatchEvent(event);
}

// ---- Properties ----

Dynamic TreeItemRenderer::set_iconSkinName(const Dynamic& value) {
    if (SignOperation::equals(value, _iconSkinName)) return value;
    _iconSkinName = value;
    if (iconDisplay) iconDisplay->set_skinName(value);
    return value;
}

int TreeItemRenderer::set_depth(int value) {
    if (value == _depth) return value;
    _depth = value;
    // A depth of 3 with an indentation of 10 puts the content at x 30.
    if (contentGroup) contentGroup->set_x(_depth * _indentation);
    return value;
}

bool TreeItemRenderer::set_hasChildren(bool value) {
    if (value == _hasChildren) return value;
    _hasChildren = value;
    // A row without children hides its toggle.
    if (disclosureButton) disclosureButton->set_visible(value);
    return value;
}

bool TreeItemRenderer::set_opened(bool value) {
    if (value == _isOpen) return value;
    _isOpen = value;
    if (disclosureButton) disclosureButton->set_selected(value);
    return value;
}

// ---- Parts ----

void TreeItemRenderer::partAdded(const String& partName, const Dynamic& instance) {
    ItemRenderer::partAdded(partName, instance);
    Object* part = instance.asObject();
    if (!part) return;
    if (iconDisplay && part == iconDisplay.object()) {
        iconDisplay->set_skinName(_iconSkinName);
    } else if (disclosureButton && part == disclosureButton.get()) {
        disclosureButton->set_visible(_hasChildren);
        disclosureButton->set_selected(_isOpen);
        // The toggle must not flip itself on release: its look follows _isOpen, which changes only
        // if the announced opening is carried out.
        disclosureButton->autoSelected = false;
        disclosureButton->addEventListener(MouseEvent::MOUSE_DOWN,
                                           bindMethod(this, &TreeItemRenderer::disclosureButton_mouseDownHandler));
    } else if (contentGroup && part == contentGroup.object()) {
        contentGroup->set_x(_depth * _indentation);
    }
}

void TreeItemRenderer::partRemoved(const String& partName, const Dynamic& instance) {
    ItemRenderer::partRemoved(partName, instance);
    Object* part = instance.asObject();
    if (!part) return;
    // Parts are matched against the fields, so these must still be set when this runs.
    if (iconDisplay && part == iconDisplay.object()) {
        iconDisplay->set_skinName(Dynamic());
    } else if (disclosureButton && part == disclosureButton.get()) {
        disclosureButton->removeEventListener(MouseEvent::MOUSE_DOWN,
                                              bindMethod(this, &TreeItemRenderer::disclosureButton_mouseDownHandler));
        // Undoes the settings from partAdded, so the button leaves the row visible and flipping
        // itself again.
        disclosureButton->autoSelected = true;
        disclosureButton->set_visible(true);
    }
}

RT_REGISTER_CLASS(TreeItemRenderer, "org.zavevuzo.kivUI.components.supportClasses.TreeItemRenderer", ItemRenderer) {
    b.implements(ITreeItemRenderer::staticClass());
    SkinPartUtil::declareSkinParts(b.info(), {"iconDisplay", "disclosureButton", "contentGroup"});
    RT_METHOD(onItemRightMouseClick);
    RT_METHOD(onItemMouseDown);
    RT_GETTER(hostComponentKey);
    RT_FIELD(iconDisplay);
    RT_FIELD(disclosureButton);
    RT_FIELD(contentGroup);
    RT_PROP(indentation);
    RT_PROP(iconSkinName);
    RT_PROP(depth);
    RT_PROP(hasChildren);
    // Writing this field by reflection bypasses set_opened and leaves the toggle as it was; the
    // opened property updates both.
    RT_FIELD(_isOpen);
    RT_ACCESSORS(opened);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(disclosureButton_mouseDownHandler);
}
