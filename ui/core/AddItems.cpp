/*
 * Puts one element of the host into a container when a view state is entered and takes it out when
 * the state is left. apply() and remove() each look their names up on the host again and remember
 * nothing between them, so the host properties must still lead to the same objects when the change
 * is undone. initialize() only prepares the element and moves nothing.
 */
#include "ui/core/AddItems.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/ObjectOperation.h"
#include "ui/core/IContainer.h"
#include "ui/core/ISkinnableClient.h"
#include "ui/core/IVisualElement.h"

const String AddItems::FIRST = "first";
const String AddItems::LAST = "last";
const String AddItems::BEFORE = "before";
const String AddItems::AFTER = "after";

namespace {
Dynamic hostProperty(Object* parent, const String& name) {
    return ObjectOperation::getFieldByBracketInDynamic(Dynamic(parent), Dynamic(name));
}

// The skinnable component class is looked up by path: it sits above this layer.
bool isSkinnableComponent(const Dynamic& value) {
    ClassInfo* c = ClassRegistry::find("org.zavevuzo.kivUI.components.SkinnableComponent");
    // While the class is not registered, no value counts as a skinnable component.
    return c && value.isOf(c);
}
}  // namespace

void AddItems::initialize(Object* parent) {
    Dynamic element = hostProperty(parent, target);
    if (!element.as<IVisualElement>() || isSkinnableComponent(element)) return;
    if (!element.isOf(ISkinnableClient::staticClass())) return;
    try {
        element.callMethod("initialize", {});
    } catch (const DynamicException&) {
        // A client that cannot set itself up yet stays as it is.
    }
}

void AddItems::apply(Object* parent) {
    Dynamic relative;
    // FIRST and LAST need no reference element, so a failing lookup of relativeTo counts as null
    // instead of stopping the change.
    try {
        relative = hostProperty(parent, relativeTo);
    } catch (const DynamicException&) {
        relative = Dynamic();
    }
    Dynamic element = hostProperty(parent, target);
    Dynamic destination = propertyName.empty() ? Dynamic(parent) : hostProperty(parent, propertyName);
    auto* elem = element.as<IVisualElement>();
    auto* dest = destination.as<IContainer>();
    if (!elem || !dest) return;
    auto* rel = relative.as<IVisualElement>();
    // A position that matches none of the four names keeps 0, the front.
    int index = 0;
    if (position == FIRST) {
        index = 0;
    } else if (position == LAST) {
        index = dest->get_numElements();
    } else if (position == BEFORE) {
        index = dest->getElementIndex(rel);
        // A reference element outside the container sends the new one to the end.
        if (index == -1) index = dest->get_numElements();
    } else if (position == AFTER) {
        // A reference at index 1 gives 2; one that is not found gives -1 + 1 = 0, the front.
        index = dest->getElementIndex(rel) + 1;
    }
    dest->addElementAt(elem, index);
}

void AddItems::remove(Object* parent) {
    Dynamic destination = propertyName.empty() ? Dynamic(parent) : hostProperty(parent, propertyName);
    Dynamic element = hostProperty(parent, target);
    auto* dest = destination.as<IContainer>();
    auto* elem = element.as<IVisualElement>();
    if (dest && elem && dest->getElementIndex(elem) != -1) dest->removeElement(elem);
}

RT_REGISTER_CLASS(AddItems, "org.zavevuzo.kivUI.states.AddItems", OverrideBase) {
    b.staticConst("FIRST", &AddItems::FIRST);
    b.staticConst("LAST", &AddItems::LAST);
    b.staticConst("BEFORE", &AddItems::BEFORE);
    b.staticConst("AFTER", &AddItems::AFTER);
    RT_FIELD(propertyName);
    RT_FIELD(position);
    RT_FIELD(relativeTo);
    RT_FIELD(target);
}
