#pragma once
// What a visual container may ask of a child, on top of the layout element.
#include "runtime/ClassInfo.h"
#include "runtime/IRef.h"
#include "ui/core/ILayoutElement.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_VISUAL_ELEMENT_MEMBERS(X)                         \
    X(void, set_height, (double value))                      \
    X(double, get_height, ())                                \
    X(void, set_y, (double value))                           \
    X(double, get_y, () const)                               \
    X(void, set_x, (double value))                           \
    X(double, get_x, () const)                               \
    X(void, set_width, (double value))                       \
    X(double, get_width, ())                                 \
    X(void, set_name, (const String& value))                 \
    X(const String&, get_name, () const)                     \
    X(void, set_alpha, (double value))                       \
    X(double, get_alpha, () const)                           \
    X(void, set_visible, (bool value))                       \
    X(bool, get_visible, () const)                           \
    /* The logical owner, else the display parent; locked, */ \
    /* since the owner link is weak. */                       \
    X(Ref<Object>, get_owner, ())                            \
    X(void, ownerChanged, (Object* value))

class DisplayObjectContainer;

class IVisualElement : public virtual ILayoutElement {
    RT_INTERFACE_MEMBERS(UI_VISUAL_ELEMENT_MEMBERS)
    // The display parent (a plain property, outside the method table).
    virtual DisplayObjectContainer* get_parent() const = 0;
};

// An element held by its object: what containers take and hand back.
using ElementRef = IRef<IVisualElement>;
