#include "ui/events/ToolTipEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

ToolTipEvent::ToolTipEvent(String type, bool bubbles, bool cancelable, Ref<Object> toolTip)
    : Event(std::move(type), bubbles, cancelable) {
    this->toolTip = toolTip;
}

const String ToolTipEvent::TOOL_TIP_HIDE = "toolTipHide";
const String ToolTipEvent::TOOL_TIP_SHOW = "toolTipShow";

Ref<Event> ToolTipEvent::clone() {
    return make<ToolTipEvent>(type, bubbles, cancelable, toolTip);
}

RT_REGISTER_CLASS(ToolTipEvent, "org.zavevuzo.kivUI.events.ToolTipEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new ToolTipEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false), argutil::objOr(a, 3)));
    });
    b.field("toolTip", &ToolTipEvent::toolTip);
    b.method("clone", &ToolTipEvent::clone);
    b.staticConst("TOOL_TIP_HIDE", &ToolTipEvent::TOOL_TIP_HIDE);
    b.staticConst("TOOL_TIP_SHOW", &ToolTipEvent::TOOL_TIP_SHOW);
}
