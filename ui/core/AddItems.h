#pragma once
// A view-state change that puts one of the host's elements into a container of the host
// and takes it out again. Every name is the name of a host property.
#include "ui/core/OverrideBase.h"

class AddItems : public OverrideBase {
    RT_CLASS(AddItems)
public:
    AddItems() = default;

    static const String FIRST;
    static const String LAST;
    static const String BEFORE;
    static const String AFTER;

    // The host property holding the destination container; empty: the host itself.
    String propertyName;
    // One of FIRST, LAST, BEFORE, AFTER.
    String position = "last";
    // The host property holding the element that BEFORE and AFTER refer to.
    String relativeTo;
    // The host property holding the element to add.
    String target;

    // Lets a skinnable client that is not a skinnable component set itself up.
    void initialize(Object* parent) override;
    void apply(Object* parent) override;
    // An element that has already left the destination is not touched.
    void remove(Object* parent) override;
};
