#pragma once
// The drop-down list that cannot be typed into: its closed face, the labelDisplay part,
// shows the selected item's label, or the prompt while nothing is selected. The text is
// written in the properties pass, once however many changes came before it.
#include "runtime/IRef.h"
#include "ui/components/supportClasses/DropDownListBase.h"
#include "ui/text/IDisplayText.h"

class DropDownList : public DropDownListBase {
    RT_CLASS(DropDownList)
public:
    Dynamic get_hostComponentKey() override;

    // ---- Fields (reflection order) ----
    // Skin part.
    IRef<IDisplayText> labelDisplay;
    const String& get_prompt() const { return _prompt; }
    String set_prompt(const String& value);

    void commitProperties() override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    // The given item's label, else the selected item's, else the prompt.
    void updateLabelDisplay(const Dynamic& item = Dynamic()) override;

private:
    // Separate from the base's labelChanged; both end in updateLabelDisplay.
    bool labelChanged_ = false;
    String _prompt;
};
