#pragma once
// Base of the framework's text components. It owns one UITextField as its only child and
// turns its format properties (font, size, styles, alignment, leading, letter spacing,
// colours, white-space condensing, selectability) and its plain or HTML text into
// settings of that field. Setters only record and invalidate; the field is updated in
// the properties pass, sized in the display-list pass and measured in the size pass.
// While disabled it shows the disabled colour and cannot be selected; the user's values
// come back on enabling.
#include <cmath>
#include "kit/text/TextFormat.h"
#include "kit/text/TextLineMetrics.h"
#include "ui/core/UIComponent.h"
#include "ui/text/IDisplayText.h"
#include "ui/text/UITextField.h"

class TextBase : public UIComponent, public virtual IDisplayText {
    RT_CLASS(TextBase)
public:
    static const int DEFAULT_MEASURED_WIDTH;   // 160
    static const int DEFAULT_MEASURED_HEIGHT;  // 22

    TextBase();

    // The owned field; made by checkTextField.
    Ref<UITextField> textField;

    // ---- White space ----
    // Dispatches "condenseWhiteChanged" on a change.
    RT_PROPERTY(bool, condenseWhite, false);

    bool set_enabled(bool value) override;

    // ---- Default format ----
    bool embedFonts = false;
    RT_VIRTUAL_PROPERTY(String, fontFamily, "宋体");
    RT_VIRTUAL_PROPERTY(unsigned, size, 12);
    RT_PROPERTY(bool, bold, false);
    RT_PROPERTY(bool, italic, false);
    RT_PROPERTY(bool, underline, false);
    RT_VIRTUAL_PROPERTY(String, textAlign, "left");
    RT_VIRTUAL_PROPERTY(int, leading, 2);
    // The leading the field keeps out of its heights.
    virtual int get_realLeading() { return _leading; }
    // The user's colour, also while disabled.
    unsigned get_textColor() { return get_enabled() ? _textColor : pendingColor; }
    unsigned set_textColor(unsigned value);
    RT_PROPERTY(unsigned, disabledColor, 0xAAB3B3);
    RT_PROPERTY(double, letterSpacing, NAN);
    // Rebuilt when a style changed since the last read.
    virtual Ref<TextFormat> get_defaultTextFormat();
    // Pushes a pending style change into the field at once; the field must exist.
    void applyTextFormatNow();
    virtual void copyDefaultFormatFrom(TextBase* source);
    Ref<TextFormat> getDefaultTextFormat();

    // ---- HTML text (a null explicit text means plain mode) ----
    Dynamic explicitHTMLText;
    String get_htmlText();
    virtual String set_htmlText(const String& value);
    bool get_isHTML();

    // ---- Selectability ----
    bool get_selectable() { return get_enabled() ? _selectable : pendingSelectable; }
    bool set_selectable(bool value);

    // ---- Plain text ----
    String get_text() override;
    String set_text(const String& value) override;

    // ---- Measured text (the field's values, with its gutters) ----
    double get_textHeight();
    double get_textWidth();

    // ---- Validation ----
    void validateNowIfNeed();
    void createChildren() override;
    void commitProperties() override;
    void setFocus() override;
    void checkTextField();
    virtual void createTextField();
    // Always 160 x 22; subclasses that measure their text override it.
    void measure() override;
    // The base component's (empty) display-list step, for subclasses that skip ours.
    void DOLLAR_updateDisplayList(double unscaledWidth, double unscaledHeight);
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    Ref<TextLineMetrics> getLineMetrics(int lineIndex);

    // ---- Changes reported by the field ----
    void textFieldChanged(bool styleChangeOnly);
    // The field's text changed by typing: measured now, its text read on demand.
    void textFieldTyped();
    virtual void textField_textModifiedHandler(Event* event);
    void textField_textFieldSizeChangeHandler(Event* event);
    void textField_textFormatChangeHandler(Event* event);

protected:
    // What the next properties pass pushes into the field; the label's own passes read them
    // too, and it writes the format and measured text it keeps.
    bool defaultStyleChanged = true;
    Ref<TextFormat> _textFormat;
    bool htmlTextChanged = false;
    // Null while HTML text is shown and the field reported nothing.
    Dynamic _text = Dynamic("");
    bool textChanged = false;
    double _textHeight = NAN;
    double _textWidth = NAN;

    // Flags a style change and invalidates; withLayout also invalidates size and display list.
    void styleChanged(bool withLayout);

private:
    unsigned pendingColor = 0;
    bool pendingSelectable = false;
    bool condenseWhiteChanged = false;
    unsigned _textColor = 0x717171;
    Dynamic _htmlText = Dynamic("");
    bool _selectable = false;
    bool selectableChanged = false;
    // Built from the field when read after it reported a change, not on every edit.
    bool htmlTextStale = false;
    // The user typed: _text is read from the field when next wanted, not copied per keystroke.
    bool textStale = false;
};
