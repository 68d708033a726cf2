#pragma once
// The default tip component: a dark box that sizes itself to the text it shows.
#include "ui/core/IToolTip.h"
#include "ui/core/UIComponent.h"

class UITextField;

class ToolTip : public UIComponent, public virtual IToolTip {
    RT_CLASS(ToolTip)
public:
    ToolTip();

    bool toolTipDataChanged = false;
    // Always invalidates, even for the same value.
    RT_PROPERTY(Dynamic, toolTipData);
    // Made in createChildren; the display list owns it.
    UITextField* textField = nullptr;
    UITextField* get_textField() const { return textField; }

    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    void drawBackground();
};
