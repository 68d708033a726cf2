#pragma once
// Kind constants; no instance state.
#include "runtime/Dynamic.h"

class PropertyChangeEventKind : public Object {
    RT_CLASS(PropertyChangeEventKind)
public:
    static const String UPDATE;
    static const String DELETE;
};
