#pragma once
// Anti-aliasing names a text field accepts.
#include "runtime/Dynamic.h"

class AntiAliasType : public Object {
    RT_CLASS(AntiAliasType)
public:
    static const String NORMAL, ADVANCED;
};
