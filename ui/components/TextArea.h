#pragma once
// The skinned multi-line text area: its skin's scroller scrolls the text element; the two
// scroll policies reach that scroller in the properties pass.
#include "ui/components/supportClasses/SkinnableTextBase.h"

class Scroller;

class TextArea : public SkinnableTextBase {
    RT_CLASS(TextArea)
public:
    Dynamic get_hostComponentKey() override;
    double get_widthInChars() { return getWidthInChars(); }
    double set_widthInChars(double value);
    double get_heightInLines() { return getHeightInLines(); }
    double set_heightInLines(double value);

    // ---- Scroll policies (any text is passed on) ----
    RT_PROPERTY(String, horizontalScrollPolicy);
    RT_PROPERTY(String, verticalScrollPolicy);

    // Skin part.
    Ref<Object> scroller;

    String set_text(const String& value) override;
    void commitProperties() override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void createSkinParts() override;

private:
    bool horizontalScrollPolicyChanged = false;
    bool verticalScrollPolicyChanged = false;
};
