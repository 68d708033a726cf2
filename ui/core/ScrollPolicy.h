#pragma once
// When a scroller shows a scroll bar.
#include "runtime/Dynamic.h"

class ScrollPolicy : public Object {
    RT_CLASS(ScrollPolicy)
public:
    static const String AUTO, OFF, ON;
};
