/*
 * Carries a tool tip object to listeners when it is shown or hidden, and registers the event with
 * the runtime.
 */
#include "ui/events/ToolTipEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

ToolTipEvent::ToolTipEvent(String type, bool bubbles, bool cancelable, Ref<Object> toolTip)
    : Event(std::move(type), bubbles, cancelable) {
    this->toolTip = toolTip;
}

const String ToolTipEvent::TOOL_TIP_HIDE = "toolTipHide";
const String ToolTipEvent::TOOL_TIP_SHOW = "toolTipShow";

Ref<Event> ToolTipEvent::clone() {
    // Keeps the type, so a copy of a show event is again a show event for the same tip.
    return make<ToolTipEvent>(type, bubbles, cancelable, toolTip);
}

RT_REGISTER_CLASS(ToolTipEvent, "org.zavevuzo.kivUI.events.ToolTipEvent", Event) {
    b.ctor<String, bool, bool, Ref<Object>>({Dynamic(false), Dynamic(false), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(toolTip);
    RT_METHOD(clone);
    b.staticConst("TOOL_TIP_HIDE", &ToolTipEvent::TOOL_TIP_HIDE);
    b.staticConst("TOOL_TIP_SHOW", &ToolTipEvent::TOOL_TIP_SHOW);
}
