#pragma once
// The default tip component: a dark box with a soft shadow that sizes itself to the text it
// shows, up to a maximum width shared by every tip, beyond which the text wraps.
#include "ui/core/IToolTip.h"
#include "ui/core/UIComponent.h"

class UITextField;

class ToolTip : public UIComponent, public virtual IToolTip {
    RT_CLASS(ToolTip)
public:
    ToolTip();

    // Always invalidates, even for the same value.
    RT_PROPERTY(Dynamic, toolTipData);
    // Made in createChildren; the display list owns it.
    UITextField* textField = nullptr;
    UITextField* get_textField() const { return textField; }

    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    // Makes the text field once; index -1 puts it on top.
    void createTextField(int index);
    void removeTextField();
    void drawBackground();

    // ---- Width limit of every tip; NaN reads as 300 ----
    static double _ajc_g_maxWidth;
    static double get_g_maxWidth();
    static double set_g_maxWidth(double value);

private:
    bool toolTipDataChanged = false;
};
