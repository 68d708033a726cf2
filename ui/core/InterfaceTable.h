#pragma once
// Shared pieces of the UI interfaces: the kit's event-dispatcher members, which several
// interfaces declare or list first, and interface arguments of calls by name.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"

// As X(return type, name, (parameters)); see RT_INTERFACE_MEMBERS.
#define UI_EVENT_DISPATCHER_MEMBERS(X)                                                                 \
    X(void, addEventListener,                                                                          \
      (const String& type, const Ref<Function>& listener, bool useCapture = false, int priority = 0,   \
       bool useWeakReference = false))                                                                 \
    X(bool, dispatchEvent, (const Ref<Event>& event))                                                  \
    X(bool, hasEventListener, (const String& type))                                                    \
    X(void, removeEventListener, (const String& type, const Ref<Function>& listener, bool useCapture = false)) \
    X(bool, willTrigger, (const String& type))

// Argument i of a call by name taken as an interface: null when absent or null; any other
// object that does not implement it is an invalid cast.
template <class I>
I* interfaceArg(const DynArgs& a, size_t i) {
    if (i >= a.size() || a[i].isNull()) return nullptr;
    I* p = dynamic_cast<I*>(a[i].asObject());
    if (!p) throwFault(Fault::InvalidCast);
    return p;
}
