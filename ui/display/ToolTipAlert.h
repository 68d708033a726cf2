#pragma once
// A transient tool tip centred by its container, taken down after a delay.
#include "runtime/Dynamic.h"

class ToolTipAlert : public Object {
    RT_CLASS(ToolTipAlert)
public:
    // Shows text in a tip and removes it after delay milliseconds. Through the tool-tip
    // manager when a system manager is on the stage; otherwise a plain tip centred on the
    // framework's stage; with no stage at all nothing is shown.
    static void show(const String& text, int delay = 3000);
};
