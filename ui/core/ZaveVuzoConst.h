#pragma once
// The framework's default font family.
#include "runtime/Dynamic.h"

class ZaveVuzoConst : public Object {
    RT_CLASS(ZaveVuzoConst)
public:
    static const String DEFAULT_FONT;
};
