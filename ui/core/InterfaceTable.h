#pragma once
// Shared pieces of the UI interfaces: the kit's event-dispatcher members, which several
// interfaces declare or list first, and interface arguments of calls by name.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"

// As X(return type, name, (parameters), (arguments)); see RT_INTERFACE_MEMBERS.
#define UI_EVENT_DISPATCHER_MEMBERS(X)                                                               \
    X(void, addEventListener,                                                                        \
      (const String& type, const Ref<Function>& listener, bool useCapture = false, int priority = 0, \
       bool useWeakReference = false),                                                               \
      (type, listener, useCapture, priority, useWeakReference))                                      \
    X(bool, dispatchEvent, (const Ref<Event>& event), (event))                                       \
    X(bool, hasEventListener, (const String& type), (type))                                          \
    X(void, removeEventListener, (const String& type, const Ref<Function>& listener, bool useCapture = false), \
      (type, listener, useCapture))                                                                  \
    X(bool, willTrigger, (const String& type), (type))

// Forwarding blocks, written from a member list inside a class body. A class that inherits the
// kit's dispatcher and implements an interface listing its members answers them by its base:
// UI_EVENT_DISPATCHER_FORWARD_TO_BASE(Sprite); one that holds a dispatcher answers them by it:
// UI_EVENT_DISPATCHER_FORWARD_TO(eventDispatcher.get()).
#define UI_FORWARD_TO_BASE(R, name, params, args) \
    R name params override { return ForwardBase::name args; }
#define UI_FORWARD_TO_TARGET(R, name, params, args) \
    R name params override { return forwardTarget()->name args; }
#define UI_EVENT_DISPATCHER_FORWARD_TO_BASE(Base) \
    using ForwardBase = Base;                     \
    UI_EVENT_DISPATCHER_MEMBERS(UI_FORWARD_TO_BASE)
#define UI_EVENT_DISPATCHER_FORWARD_TO(target)              \
    EventDispatcher* forwardTarget() { return target; }     \
    UI_EVENT_DISPATCHER_MEMBERS(UI_FORWARD_TO_TARGET)

// Argument i of a call by name taken as an interface: null when absent or null; any other
// object that does not implement it is an invalid cast.
template <class I>
I* interfaceArg(const DynArgs& a, size_t i) {
    if (i >= a.size() || a[i].isNull()) return nullptr;
    I* p = dynamic_cast<I*>(a[i].asObject());
    if (!p) throwFault(Fault::InvalidCast);
    return p;
}
