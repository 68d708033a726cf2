#pragma once
// Registration of an interface's method table: its base interfaces and its member names
// in dispatch order. A member called by name on an interface forwards to the object's own
// member of that name.
#include <initializer_list>
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"

void describeInterface(ClassInfo* iface, std::initializer_list<ClassInfo*> bases,
                       std::initializer_list<const char*> members);

// The kit's event-dispatcher members, first in every interface that extends it.
#define UI_EVENT_DISPATCHER_MEMBERS "addEventListener", "dispatchEvent", "hasEventListener", "removeEventListener", "willTrigger"

// Argument i of a call by name taken as an interface: null when absent or null; any other
// object that does not implement it is an invalid cast.
template <class I>
I* interfaceArg(const DynArgs& a, size_t i) {
    if (i >= a.size() || a[i].isNull()) return nullptr;
    I* p = dynamic_cast<I*>(a[i].asObject());
    if (!p) throwFault(Fault::InvalidCast);
    return p;
}
