#pragma once
// A tool tip was shown or hidden; carries the tip.
#include "kit/events/Event.h"

class ToolTipEvent : public Event {
    RT_CLASS(ToolTipEvent)
public:
    explicit ToolTipEvent(String type, bool bubbles = false, bool cancelable = false, Ref<Object> toolTip = nullptr);

    static const String TOOL_TIP_HIDE;
    static const String TOOL_TIP_SHOW;

    Ref<Object> toolTip;

    Ref<Event> clone() override;
};
