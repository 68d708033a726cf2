#pragma once
// The identifier of the framework's internal namespace.
#include "runtime/Dynamic.h"

class Vu_reduvovu : public Object {
    RT_CLASS(Vu_reduvovu)
public:
    static const String vu_reduvovu;
};
