#include "ui/text/TextBase.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "src/avatar/Utils.h"
#include "ui/core/KivGlobals.h"

const int TextBase::DEFAULT_MEASURED_WIDTH = 160;
const int TextBase::DEFAULT_MEASURED_HEIGHT = 22;

TextBase::TextBase() {}

void TextBase::styleChanged(bool withLayout) {
    defaultStyleChanged = true;
    invalidateProperties();
    if (withLayout) {
        invalidateSize();
        invalidateDisplayList();
    }
}

// ---- White space and enabled ----

bool TextBase::set_condenseWhite(bool value) {
    if (value == _condenseWhite) return value;
    _condenseWhite = value;
    condenseWhiteChanged = true;
    if (get_isHTML()) htmlTextChanged = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    dispatchEvent(make<Event>("condenseWhiteChanged", false, false));
    return value;
}

bool TextBase::set_enabled(bool value) {
    if (value == get_enabled()) return value;
    UIComponent::set_enabled(value);
    if (value) {
        if (_selectable != pendingSelectable) selectableChanged = true;
        _selectable = pendingSelectable;
        if (pendingColor != _textColor) defaultStyleChanged = true;
        _textColor = pendingColor;
    } else {
        if (_selectable) selectableChanged = true;
        pendingSelectable = _selectable;
        _selectable = false;
        if (_textColor != _disabledColor) defaultStyleChanged = true;
        pendingColor = _textColor;
        _textColor = _disabledColor;
    }
    invalidateProperties();
    return value;
}

// ---- Default format ----

String TextBase::set_fontFamily(const String& value) {
    if (value == _fontFamily) return value;
    _fontFamily = value;
    styleChanged(true);
    return value;
}

unsigned TextBase::set_size(unsigned value) {
    if (value == _size) return value;
    _size = value;
    styleChanged(true);
    return value;
}

bool TextBase::set_bold(bool value) {
    if (value == _bold) return value;
    _bold = value;
    styleChanged(true);
    return value;
}

bool TextBase::set_italic(bool value) {
    if (value == _italic) return value;
    _italic = value;
    styleChanged(true);
    return value;
}

bool TextBase::set_underline(bool value) {
    if (value == _underline) return value;
    _underline = value;
    styleChanged(false);
    return value;
}

String TextBase::set_textAlign(const String& value) {
    if (value == _textAlign) return value;
    _textAlign = value;
    styleChanged(true);
    return value;
}

int TextBase::set_leading(int value) {
    if (value == _leading) return value;
    _leading = value;
    if (textField) textField->leading = get_realLeading();
    styleChanged(true);
    return value;
}

unsigned TextBase::set_textColor(unsigned value) {
    // While disabled the colour in force is the disabled one; a value equal to it is ignored.
    if (value == _textColor) return value;
    if (get_enabled()) {
        _textColor = value;
        styleChanged(false);
    } else {
        pendingColor = value;
    }
    return value;
}

unsigned TextBase::set_disabledColor(unsigned value) {
    if (value == _disabledColor) return value;
    _disabledColor = value;
    if (!get_enabled()) {
        _textColor = value;
        styleChanged(false);
    }
    return value;
}

double TextBase::set_letterSpacing(double value) {
    if (value == _letterSpacing) return value;  // NaN never equals: always a change
    _letterSpacing = value;
    styleChanged(true);
    return value;
}

Ref<TextFormat> TextBase::get_defaultTextFormat() {
    if (defaultStyleChanged) {
        _textFormat = getDefaultTextFormat();
        defaultStyleChanged = false;
    }
    return _textFormat;
}

void TextBase::applyTextFormatNow() {
    if (!defaultStyleChanged || !textField) return;
    textField->DOLLAR_setTextFormat(get_defaultTextFormat().get(), -1, -1);
    textField->set_defaultTextFormat(get_defaultTextFormat().get());
}

void TextBase::copyDefaultFormatFrom(TextBase* source) {
    if (!source) throwFault(Fault::NullObjectReference);
    set_fontFamily(source->get_fontFamily());
    set_size(source->get_size());
    set_textColor(source->get_textColor());
    set_bold(source->get_bold());
    set_italic(source->get_italic());
    set_underline(source->get_underline());
    set_textAlign(source->get_textAlign());
    set_leading(source->get_leading());
    set_letterSpacing(source->get_letterSpacing());
    set_disabledColor(source->get_disabledColor());
}

Ref<TextFormat> TextBase::getDefaultTextFormat() {
    Ref<TextFormat> f = make<TextFormat>(Dynamic(_fontFamily), Dynamic(int(_size)), toDynamic(_textColor),
                                         Dynamic(_bold), Dynamic(_italic), Dynamic(_underline), Dynamic(""),
                                         Dynamic(""), Dynamic(_textAlign), Dynamic(0), Dynamic(0), Dynamic(0),
                                         Dynamic(_leading));
    if (std::isnan(_letterSpacing)) {
        f->kerning = Dynamic(false);
        f->letterSpacing = Dynamic();
    } else {
        f->kerning = Dynamic(true);
        f->letterSpacing = Dynamic(_letterSpacing);
    }
    return f;
}

// ---- Text ----

String TextBase::set_htmlText(const String& value) {
    if (get_isHTML() && explicitHTMLText.isString() && explicitHTMLText.asString() == value) return value;
    _htmlText = Dynamic(value);
    if (textField) textField->set_DOLLAR_htmlText(value);
    htmlTextChanged = true;
    _text = Dynamic();
    explicitHTMLText = Dynamic(value);
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    return value;
}

bool TextBase::get_isHTML() { return Utils::parseBool(explicitHTMLText); }

String TextBase::set_text(const String& value) {
    if (!get_isHTML() && _text.isString() && _text.asString() == value) return value;
    _text = Dynamic(value);
    if (textField) textField->set_DOLLAR_text(value);
    textChanged = true;
    _htmlText = Dynamic();
    explicitHTMLText = Dynamic();
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    return value;
}

bool TextBase::set_selectable(bool value) {
    if (value == get_selectable()) return value;
    if (get_enabled()) {
        _selectable = value;
        selectableChanged = true;
        invalidateProperties();
    } else {
        pendingSelectable = value;
    }
    return value;
}

double TextBase::get_textHeight() {
    validateNowIfNeed();
    return _textHeight;
}

double TextBase::get_textWidth() {
    validateNowIfNeed();
    return _textWidth;
}

// ---- Validation ----

void TextBase::validateNowIfNeed() {
    if (invalidatePropertiesFlag || invalidateSizeFlag || invalidateDisplayListFlag) validateNow();
}

void TextBase::createChildren() {
    UIComponent::createChildren();
    if (!textField) checkTextField();
}

void TextBase::commitProperties() {
    UIComponent::commitProperties();
    if (!textField) checkTextField();
    if (condenseWhiteChanged) {
        textField->condenseWhite = _condenseWhite;
        condenseWhiteChanged = false;
    }
    if (selectableChanged) {
        textField->selectable = _selectable;
        selectableChanged = false;
    }
    if (defaultStyleChanged) {
        textField->DOLLAR_setTextFormat(get_defaultTextFormat().get(), -1, -1);
        textField->set_defaultTextFormat(get_defaultTextFormat().get());
        textField->embedFonts = embedFonts;
        // The HTML text is laid out again with the new default format.
        if (get_isHTML()) textField->set_DOLLAR_htmlText(explicitHTMLText.toString());
    }
    if (textChanged || htmlTextChanged) {
        textFieldChanged(true);
        textChanged = false;
        htmlTextChanged = false;
    }
}

void TextBase::setFocus() {
    Stage* stage = KivGlobals::get_stage();
    if (textField && stage) stage->set_focus(textField.get());
}

void TextBase::checkTextField() {
    if (textField) return;
    createTextField();
    if (get_isHTML()) textField->set_DOLLAR_htmlText(explicitHTMLText.toString());
    else textField->set_DOLLAR_text(get_text());
    textField->leading = get_realLeading();
    condenseWhiteChanged = true;
    defaultStyleChanged = true;
    selectableChanged = true;
    textChanged = true;
    invalidateProperties();
}

void TextBase::createTextField() {
    textField = make<UITextField>();
    textField->selectable = get_selectable();
    textField->antiAliasType = "advanced";
    textField->mouseWheelEnabled = false;
    textField->addEventListener("textChanged", bindMethod(this, &TextBase::textField_textModifiedHandler));
    textField->addEventListener("widthChanged", bindMethod(this, &TextBase::textField_textFieldSizeChangeHandler));
    textField->addEventListener("heightChanged", bindMethod(this, &TextBase::textField_textFieldSizeChangeHandler));
    textField->addEventListener("textFormatChanged", bindMethod(this, &TextBase::textField_textFormatChangeHandler));
    UIComponent::addChild(textField.get());
}

void TextBase::measure() {
    UIComponent::measure();
    _measuredWidth = DEFAULT_MEASURED_WIDTH;
    _measuredHeight = DEFAULT_MEASURED_HEIGHT;
}

void TextBase::DOLLAR_updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
}

void TextBase::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    if (!textField) checkTextField();
    textField->set_x(0);
    textField->set_y(0);
    textField->set_DOLLAR_width(unscaledWidth);
    textField->set_DOLLAR_height(unscaledHeight);
    _textWidth = textField->get_textWidth();
    _textHeight = textField->get_textHeight();
}

Ref<TextLineMetrics> TextBase::getLineMetrics(int lineIndex) {
    validateNowIfNeed();
    return textField ? textField->getLineMetrics(lineIndex) : nullptr;
}

// ---- Changes reported by the field ----

void TextBase::textFieldChanged(bool styleChangeOnly) {
    if (!styleChangeOnly) _text = Dynamic(textField->get_text());
    _htmlText = Dynamic(textField->get_htmlText());
    _textWidth = textField->get_textWidth();
    _textHeight = textField->get_textHeight();
}

void TextBase::textField_textModifiedHandler(Event*) {
    textFieldChanged(false);
    invalidateSize();
    invalidateDisplayList();
}

void TextBase::textField_textFieldSizeChangeHandler(Event*) {
    textFieldChanged(true);
    invalidateSize();
    invalidateDisplayList();
}

void TextBase::textField_textFormatChangeHandler(Event*) {
    textFieldChanged(true);
    invalidateSize();
    invalidateDisplayList();
}

RT_REGISTER_CLASS(TextBase, "org.zavevuzo.kivUI.components.supportClasses.TextBase", UIComponent) {
    using C = TextBase;
    b.implements(IDisplayText::staticClass());
    b.field("textField", &C::textField);
    b.field("_condenseWhite", &C::_condenseWhite);
    b.field("condenseWhiteChanged", &C::condenseWhiteChanged);
    b.property("condenseWhite", &C::get_condenseWhite, &C::set_condenseWhite);
    b.method("get_condenseWhite", &C::get_condenseWhite);
    b.method("set_condenseWhite", &C::set_condenseWhite);
    b.method("set_enabled", &C::set_enabled);
    b.field("defaultStyleChanged", &C::defaultStyleChanged);
    b.field("embedFonts", &C::embedFonts);
    b.field("_fontFamily", &C::_fontFamily);
    b.property("fontFamily", &C::get_fontFamily, &C::set_fontFamily);
    b.method("get_fontFamily", &C::get_fontFamily);
    b.method("set_fontFamily", &C::set_fontFamily);
    b.field("_size", &C::_size);
    b.property("size", &C::get_size, &C::set_size);
    b.method("get_size", &C::get_size);
    b.method("set_size", &C::set_size);
    b.field("_bold", &C::_bold);
    b.property("bold", &C::get_bold, &C::set_bold);
    b.method("get_bold", &C::get_bold);
    b.method("set_bold", &C::set_bold);
    b.field("_italic", &C::_italic);
    b.property("italic", &C::get_italic, &C::set_italic);
    b.method("get_italic", &C::get_italic);
    b.method("set_italic", &C::set_italic);
    b.field("_underline", &C::_underline);
    b.property("underline", &C::get_underline, &C::set_underline);
    b.method("get_underline", &C::get_underline);
    b.method("set_underline", &C::set_underline);
    b.field("_textAlign", &C::_textAlign);
    b.property("textAlign", &C::get_textAlign, &C::set_textAlign);
    b.method("get_textAlign", &C::get_textAlign);
    b.method("set_textAlign", &C::set_textAlign);
    b.field("_leading", &C::_leading);
    b.property("leading", &C::get_leading, &C::set_leading);
    b.method("get_leading", &C::get_leading);
    b.method("set_leading", &C::set_leading);
    b.readOnly("realLeading", &C::get_realLeading);
    b.method("get_realLeading", &C::get_realLeading);
    b.field("pendingColor", &C::pendingColor);
    b.field("_textColor", &C::_textColor);
    b.property("textColor", &C::get_textColor, &C::set_textColor);
    b.method("get_textColor", &C::get_textColor);
    b.method("set_textColor", &C::set_textColor);
    b.field("_disabledColor", &C::_disabledColor);
    b.property("disabledColor", &C::get_disabledColor, &C::set_disabledColor);
    b.method("get_disabledColor", &C::get_disabledColor);
    b.method("set_disabledColor", &C::set_disabledColor);
    b.field("_letterSpacing", &C::_letterSpacing);
    b.property("letterSpacing", &C::get_letterSpacing, &C::set_letterSpacing);
    b.method("get_letterSpacing", &C::get_letterSpacing);
    b.method("set_letterSpacing", &C::set_letterSpacing);
    b.field("_textFormat", &C::_textFormat);
    b.readOnly("defaultTextFormat", &C::get_defaultTextFormat);
    b.method("get_defaultTextFormat", &C::get_defaultTextFormat);
    b.method("applyTextFormatNow", &C::applyTextFormatNow);
    b.method("copyDefaultFormatFrom", &C::copyDefaultFormatFrom);
    b.method("getDefaultTextFormat", &C::getDefaultTextFormat);
    b.field("_htmlText", &C::_htmlText);
    b.field("htmlTextChanged", &C::htmlTextChanged);
    b.field("explicitHTMLText", &C::explicitHTMLText);
    b.property("htmlText", &C::get_htmlText, &C::set_htmlText);
    b.method("get_htmlText", &C::get_htmlText);
    b.method("set_htmlText", &C::set_htmlText);
    b.readOnly("isHTML", &C::get_isHTML);
    b.method("get_isHTML", &C::get_isHTML);
    b.field("pendingSelectable", &C::pendingSelectable);
    b.field("_selectable", &C::_selectable);
    b.field("selectableChanged", &C::selectableChanged);
    b.property("selectable", &C::get_selectable, &C::set_selectable);
    b.method("get_selectable", &C::get_selectable);
    b.method("set_selectable", &C::set_selectable);
    b.field("_text", &C::_text);
    b.field("textChanged", &C::textChanged);
    b.property("text", &C::get_text, &C::set_text);
    b.method("get_text", &C::get_text);
    b.method("set_text", &C::set_text);
    b.field("_textHeight", &C::_textHeight);
    b.readOnly("textHeight", &C::get_textHeight);
    b.method("get_textHeight", &C::get_textHeight);
    b.field("_textWidth", &C::_textWidth);
    b.readOnly("textWidth", &C::get_textWidth);
    b.method("get_textWidth", &C::get_textWidth);
    b.method("validateNowIfNeed", &C::validateNowIfNeed);
    b.method("createChildren", &C::createChildren);
    b.method("commitProperties", &C::commitProperties);
    b.method("setFocus", &C::setFocus);
    b.method("checkTextField", &C::checkTextField);
    b.method("createTextField", &C::createTextField);
    b.method("measure", &C::measure);
    b.method("DOLLAR_updateDisplayList", &C::DOLLAR_updateDisplayList);
    b.method("updateDisplayList", &C::updateDisplayList);
    b.method("getLineMetrics", &C::getLineMetrics);
    b.method("textFieldChanged", &C::textFieldChanged);
    b.method("textField_textModifiedHandler", &C::textField_textModifiedHandler);
    b.method("textField_textFieldSizeChangeHandler", &C::textField_textFieldSizeChangeHandler);
    b.method("textField_textFormatChangeHandler", &C::textField_textFormatChangeHandler);
    b.staticConst("DEFAULT_MEASURED_WIDTH", &C::DEFAULT_MEASURED_WIDTH);
    b.staticConst("DEFAULT_MEASURED_HEIGHT", &C::DEFAULT_MEASURED_HEIGHT);
}
