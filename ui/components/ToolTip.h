#pragma once
// The default tip component: a dark box that sizes itself to the text it shows.
#include "ui/core/IToolTip.h"
#include "ui/core/UIComponent.h"

class UITextField;

class ToolTip : public UIComponent, public virtual IToolTip {
    RT_CLASS(ToolTip)
public:
    ToolTip();

    Dynamic _toolTipData;
    bool toolTipDataChanged = false;
    Dynamic get_toolTipData() override { return _toolTipData; }
    // Always invalidates, even for the same value.
    Dynamic set_toolTipData(const Dynamic& value) override;
    // Made in createChildren; the display list owns it.
    UITextField* textField = nullptr;
    UITextField* get_textField() const { return textField; }

    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    void drawBackground();
};
