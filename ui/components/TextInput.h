#pragma once
// The skinned single-line text input; a skin that lends no parts gets a default element.
#include "ui/components/supportClasses/SkinnableTextBase.h"

class TextInput : public SkinnableTextBase {
    RT_CLASS(TextInput)
public:
    Dynamic get_hostComponentKey() override;
    double get_widthInChars() { return getWidthInChars(); }
    double set_widthInChars(double value);
    // Every call says "textChanged", also for the same text.
    String set_text(const String& value) override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void createSkinParts() override;
};
