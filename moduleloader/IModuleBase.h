#pragma once
// What the loader asks of a plugin's main object: its folder address before init, the
// initialisation, and whether it ends later by dispatching "moduleInitialize" on itself.
// Plugins implement it; their main classes are compiled into the program and registered
// under their dotted class paths with implements(IModuleBase::staticClass()).
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/display/DisplayObject.h"
#include "runtime/ClassInfo.h"
#include "ui/core/InterfaceTable.h"
#include "kit/events/EventDispatcher.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define MODULE_BASE_MEMBERS(X)                         \
    UI_EVENT_DISPATCHER_MEMBERS(X)                     \
    X(bool, get_asyncInitialize, ())                   \
    X(void, set_contextPath, (const String& value))    \
    X(String, get_contextPath, ())                     \
    /* root, plugin name, descriptor, and a fourth argument the loader passes as null. */ \
    X(void, init, (const Ref<DisplayObject>& root, const String& name, const Ref<FastXML>& settings, const Dynamic& extra))

class IModuleBase {
    RT_INTERFACE_MEMBERS(MODULE_BASE_MEMBERS)
    virtual ~IModuleBase() = default;
};
