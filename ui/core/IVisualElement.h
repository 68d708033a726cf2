#pragma once
// What a visual container may ask of a child, on top of the layout element.
#include "runtime/ClassInfo.h"
#include "ui/core/ILayoutElement.h"

class DisplayObjectContainer;

class IVisualElement : public virtual ILayoutElement {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual void set_height(double value) = 0;
    virtual double get_height() = 0;
    virtual void set_y(double value) = 0;
    virtual double get_y() const = 0;
    virtual void set_x(double value) = 0;
    virtual double get_x() const = 0;
    virtual void set_width(double value) = 0;
    virtual double get_width() = 0;
    virtual void set_name(const String& value) = 0;
    virtual const String& get_name() const = 0;
    virtual void set_alpha(double value) = 0;
    virtual double get_alpha() const = 0;
    virtual void set_visible(bool value) = 0;
    virtual bool get_visible() const = 0;
    // The logical owner, else the display parent.
    virtual Object* get_owner() = 0;
    // The display parent (a plain property, outside the method table).
    virtual DisplayObjectContainer* get_parent() const = 0;
    virtual void ownerChanged(Object* value) = 0;
};

#define UI_VISUAL_ELEMENT_MEMBERS                                                                                 \
    UI_LAYOUT_ELEMENT_MEMBERS, "set_height", "get_height", "set_y", "get_y", "set_x", "get_x", "set_width",      \
        "get_width", "set_name", "get_name", "set_alpha", "get_alpha", "set_visible", "get_visible", "get_owner", \
        "ownerChanged"
