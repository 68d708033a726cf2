#pragma once
// The built-in tool-tip manager. Here: which targets carry a tip and which one the
// pointer is over; showing and hiding tips builds on this.
#include "kit/display/DisplayObject.h"
#include "ui/managers/IToolTipManager.h"

class ToolTipManagerImpl : public Object, public IToolTipManager {
    RT_CLASS(ToolTipManagerImpl)
public:
    ToolTipManagerImpl() = default;

    // The target under the pointer (a back link: not owning).
    WeakRef<DisplayObject> currentTarget;
    Ref<DisplayObject> get_currentTarget() const { return currentTarget.lock(); }

    // Null and text loosely equal to "" mean no tool tip.
    void registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip) override;
    void toolTipMouseOverHandler(Event* event);
    void toolTipMouseOutHandler(Event* event);

    static bool isToolTip(const Dynamic& value);
};
