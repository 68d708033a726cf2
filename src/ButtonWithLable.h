#pragma once
// A simple button with a centred, single-line text label laid over it. The skins come
// from the caller as display objects. The label never takes the mouse, so a click
// anywhere reaches the simple button and bubbles here as "click".
#include "kit/display/SimpleButton.h"
#include "kit/display/Sprite.h"
#include "kit/text/TextField.h"
#include "kit/text/TextFormat.h"

class ButtonWithLable : public Sprite {
    RT_CLASS(ButtonWithLable)
public:
    ButtonWithLable();

    // ---- Fields, in declaration order (the button behind okBtn is private) ----
    Ref<TextField> textLable;
    Ref<TextFormat> textForamat;

    // Shows labelText; a given format becomes the button's format (kept, not copied).
    // The label keeps its vertical place.
    void setLable(const String& labelText, const Ref<TextFormat>& format = nullptr);
    // up state; over (also down and hit-test) state, up when null; both sizes non-zero
    // resize the up skin. Then centres the label on the button.
    void setUI(const Ref<DisplayObject>& upSkin, const Ref<DisplayObject>& overSkin = nullptr, double skinWidth = 0,
               double skinHeight = 0);
    // Replaces the simple button by a new instance of buttonClass (created by the class
    // registry), then centres the label on it.
    void setButton(ClassInfo* buttonClass, double skinWidth = 0, double skinHeight = 0);
    // Drops the two references; the children stay.
    void dispose();

    // ---- Properties ----
    String get_label();
    SimpleButton* get_okBtn() const { return _okBtn.get(); }
    double get_txtWidth();
    double get_txtHeight();
    void set_labelColor(int color);
    int get_labelColor() const;
    // The button's measure, not the sprite's.
    double get_width() override;
    double get_height() override;

private:
    Ref<SimpleButton> _okBtn;

    void placeLabel();
};
