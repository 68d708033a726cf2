/*
 * Keeps a label above a simple button and lines the two up again whenever the button gets new
 * skins or is replaced. The button goes in at child index 0, which leaves the label on top.
 * Centring uses the label's current height, which setLable changes without moving the label, so a
 * caller who wants new text centred calls setLable before setUI or setButton.
 */
#include "src/ButtonWithLable.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

// Only the label becomes a child here, hidden until it has text; the button joins in setUI or
// setButton.
ButtonWithLable::ButtonWithLable() {
    _okBtn = make<SimpleButton>();
    textLable = make<TextField>();
    textForamat = make<TextFormat>(Dynamic("宋体"), Dynamic(12), Dynamic(0xFFFFFF));
    textLable->set_mouseEnabled(false);
    textLable->set_visible(false);
    addChild(textLable.get());
}

void ButtonWithLable::setLable(const String& labelText, const Ref<TextFormat>& format) {
    textLable->set_visible(true);
    if (format) textForamat = format;
    // This changes the caller's own format object when one was given, so other users of that
    // object see the centring too.
    textForamat->align = Dynamic("center");
    // A default format applies to text assigned after it, so it has to precede set_text.
    textLable->set_defaultTextFormat(textForamat.get());
    textLable->set_text(labelText);
    textLable->set_mouseEnabled(false);
    textLable->set_height(textLable->get_textHeight() + 5);
}

void ButtonWithLable::setUI(const Ref<DisplayObject>& upSkin, const Ref<DisplayObject>& overSkin, double skinWidth,
                            double skinHeight) {
    // One zero size is enough to leave the skin at its own size.
    if (skinWidth != 0 && skinHeight != 0 && upSkin) {
        upSkin->set_width(skinWidth);
        upSkin->set_height(skinHeight);
    }
    Ref<DisplayObject> over = overSkin ? overSkin : upSkin;
    _okBtn->upState = upSkin;
    _okBtn->overState = over;
    _okBtn->downState = over;
    _okBtn->hitTestState = over;
    markDisplayChanged();
    addChildAt(_okBtn.get(), 0);
    placeLabel();
}

void ButtonWithLable::setButton(ClassInfo* buttonClass, double skinWidth, double skinHeight) {
    Ref<Object> made = buttonClass ? buttonClass->create() : nullptr;
    // A null class or a failed cast leaves _okBtn null, so the return below must come before any
    // use of it.
    _okBtn = Ref<SimpleButton>(dynamic_cast<SimpleButton*>(made.get()));
    if (!_okBtn) return;  // the caller passed a class that is not a simple button
    addChildAt(_okBtn.get(), 0);
    if (skinWidth != 0 && skinHeight != 0) {
        _okBtn->set_width(skinWidth);
        _okBtn->set_height(skinHeight);
    }
    placeLabel();
}

void ButtonWithLable::placeLabel() {
    textLable->set_width(_okBtn->get_width());
    textLable->set_x(_okBtn->get_x());
    // Truncating keeps the offset a whole number: a button 30 high with a label 19 high gives 5.5,
    // so the label sits 5 below the button's top.
    textLable->set_y(_okBtn->get_y() + std::trunc((_okBtn->get_height() - textLable->get_height()) / 2));
}

// The getters and placeLabel dereference these members, so none of them may be called afterwards.
void ButtonWithLable::dispose() {
    _okBtn = nullptr;
    textLable = nullptr;
}

String ButtonWithLable::get_label() { return textLable->get_text(); }
double ButtonWithLable::get_txtWidth() { return textLable->get_textWidth(); }
double ButtonWithLable::get_txtHeight() { return textLable->get_textHeight(); }
void ButtonWithLable::set_labelColor(int color) { textLable->set_textColor(uint32_t(color)); }
int ButtonWithLable::get_labelColor() const { return int(textLable->get_textColor()); }
double ButtonWithLable::get_width() { return _okBtn->get_width(); }
double ButtonWithLable::get_height() { return _okBtn->get_height(); }

RT_REGISTER_CLASS(ButtonWithLable, "ButtonWithLable", Sprite) {
    RT_FIELD(_okBtn);
    RT_FIELD(textLable);
    RT_FIELD(textForamat);
    RT_METHOD(setLable, {Dynamic()});
    RT_METHOD(setUI, {Dynamic(), Dynamic(0), Dynamic(0)});
    RT_METHOD(setButton, {Dynamic(0), Dynamic(0)});
    RT_METHOD(dispose);
    RT_PROP_ONLY_READONLY(label);
    RT_PROP_ONLY_READONLY(okBtn);
    RT_PROP_ONLY_READONLY(txtWidth);
    RT_PROP_ONLY_READONLY(txtHeight);
    RT_PROP_ONLY(labelColor);
}
