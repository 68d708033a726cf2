#pragma once
// Something that shows one of a list of view states, chosen by name.
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_STATE_CLIENT_MEMBERS(X)                                  \
    X(Ref<Array>, set_states, (const Ref<Array>& value))            \
    X(Ref<Array>, get_states, ())                                   \
    X(String, set_currentState, (const String& value))              \
    X(String, get_currentState, ())                                 \
    X(bool, hasState, (const String& stateName))

class IStateClient {
    RT_INTERFACE_MEMBERS(UI_STATE_CLIENT_MEMBERS)
    virtual ~IStateClient() = default;
};
