#pragma once
// A record with a set-up name; nothing in the loader reads it.
#include <optional>
#include "runtime/Dynamic.h"

class SetupData : public Object {
    RT_CLASS(SetupData)
public:
    std::optional<String> setupName;
};
