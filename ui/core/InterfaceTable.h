#pragma once
// Registration of an interface's method table: its base interfaces and its member names
// in dispatch order. A member called by name on an interface forwards to the object's own
// member of that name.
#include <initializer_list>
#include "runtime/ClassInfo.h"

void describeInterface(ClassInfo* iface, std::initializer_list<ClassInfo*> bases,
                       std::initializer_list<const char*> members);

// The kit's event-dispatcher members, first in every interface that extends it.
#define UI_EVENT_DISPATCHER_MEMBERS "addEventListener", "dispatchEvent", "hasEventListener", "removeEventListener", "willTrigger"
