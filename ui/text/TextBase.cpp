/*
 * Pending-change flags carry a component's text and format settings to the owned field: setters
 * store a value and raise a flag, commitProperties pushes what is flagged, and textFieldChanged
 * reads the measurements back. Text and size are written through the field's DOLLAR_ calls, which
 * announce nothing, so the component does not react to its own updates. Changes made through the
 * field's announcing methods come back through the textField_ handlers, which invalidate again.
 * Plain and HTML text are cached separately, with stale marks telling the getters when to read the
 * field again.
 */
#include "ui/text/TextBase.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/Utils.h"
#include "ui/core/KivGlobals.h"

const int TextBase::DEFAULT_MEASURED_WIDTH = 160;
const int TextBase::DEFAULT_MEASURED_HEIGHT = 22;

TextBase::TextBase() {}

// Colour and underline changes pass false because they leave the extent of the text alone; the
// properties pass still runs to push the new format.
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
    if (!assign(_condenseWhite, value)) return value;
    condenseWhiteChanged = true;
    // White space is condensed while markup is parsed, so in HTML mode the text is flagged too and
    // gets measured again.
    if (get_isHTML()) htmlTextChanged = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    dispatchEvent(make<Event>("condenseWhiteChanged", false, false));
    return value;
}

bool TextBase::set_enabled(bool value) {
    // A repeated false must stop here: running the disabling branch twice would save the disabled
    // colour and false over the user's values.
    if (value == get_enabled()) return value;
    UIComponent::set_enabled(value);
    if (value) {
        // The comparisons come before the assignments, so a value that stays the same raises no
        // flag.
        if (_selectable != pendingSelectable) selectableChanged = true;
        _selectable = pendingSelectable;
        if (pendingColor != _textColor) defaultStyleChanged = true;
        _textColor = pendingColor;
    } else {
        if (_selectable) selectableChanged = true;
        pendingSelectable = _selectable;
        _selectable = false;
        if (_textColor != _disabledColor) defaultStyleChanged = true;
        // With the default colours, 0x717171 is saved here and 0xAAB3B3 takes its place until
        // enabling.
        pendingColor = _textColor;
        _textColor = _disabledColor;
    }
    invalidateProperties();
    return value;
}

// ---- Default format ----

String TextBase::set_fontFamily(const String& value) {
    if (!assign(_fontFamily, value)) return value;
    styleChanged(true);
    return value;
}

unsigned TextBase::set_size(unsigned value) {
    if (!assign(_size, value)) return value;
    styleChanged(true);
    return value;
}

bool TextBase::set_bold(bool value) {
    if (!assign(_bold, value)) return value;
    styleChanged(true);
    return value;
}

bool TextBase::set_italic(bool value) {
    if (!assign(_italic, value)) return value;
    styleChanged(true);
    return value;
}

bool TextBase::set_underline(bool value) {
    if (!assign(_underline, value)) return value;
    styleChanged(false);
    return value;
}

String TextBase::set_textAlign(const String& value) {
    if (!assign(_textAlign, value)) return value;
    styleChanged(true);
    return value;
}

int TextBase::set_leading(int value) {
    if (!assign(_leading, value)) return value;
    // The field subtracts its leading from its heights, so it must follow at once, before the next
    // measurement. The virtual getter lets Label give 0 under "justify".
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
        // Nothing visible changes while disabled, so the value waits for set_enabled(true) without
        // invalidation.
        pendingColor = value;
    }
    return value;
}

unsigned TextBase::set_disabledColor(unsigned value) {
    if (!assign(_disabledColor, value)) return value;
    // While enabled, the stored value waits for set_enabled(false); while disabled it becomes the
    // colour in force at once.
    if (!get_enabled()) {
        _textColor = value;
        styleChanged(false);
    }
    return value;
}

double TextBase::set_letterSpacing(double value) {
    if (!assign(_letterSpacing, value)) return value;  // NaN never equals: always a change
    styleChanged(true);
    return value;
}

// Building the format clears defaultStyleChanged, so a caller that pushes the format must test the
// flag before reading this, as commitProperties and applyTextFormatNow do. Until another style
// change the same object is returned.
Ref<TextFormat> TextBase::get_defaultTextFormat() {
    if (defaultStyleChanged) {
        _textFormat = getDefaultTextFormat();
        defaultStyleChanged = false;
    }
    return _textFormat;
}

void TextBase::applyTextFormatNow() {
    if (!defaultStyleChanged || !textField) return;
    // This call formats the text already in the field, the next one covers text that arrives
    // later. The first read rebuilds the format and the second returns that same object.
    textField->DOLLAR_setTextFormat(get_defaultTextFormat().get(), -1, -1);
    textField->set_defaultTextFormat(get_defaultTextFormat().get());
}

// Copies through the setters, so overrides of the virtual ones apply and a disabled target keeps
// the copied colour pending. A disabled source still gives its user's colour, not its disabled
// one.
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

// Makes a new object from the values in force, so _textColor is the disabled colour while
// disabled. The leading is the plain _leading, not get_realLeading.
Ref<TextFormat> TextBase::getDefaultTextFormat() {
    Ref<TextFormat> f = make<TextFormat>(Dynamic(_fontFamily), Dynamic(int(_size)), toDynamic(_textColor),
                                         Dynamic(_bold), Dynamic(_italic), Dynamic(_underline), Dynamic(""),
                                         Dynamic(""), Dynamic(_textAlign), Dynamic(0), Dynamic(0), Dynamic(0),
                                         Dynamic(_leading));
    // NaN stands for no letter spacing: kerning off and a null spacing. A number, 0 included,
    // turns kerning on.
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

String TextBase::get_htmlText() {
    // Without a field the cached text is returned and the stale mark stays, so a later call can
    // still refresh it.
    if (htmlTextStale && textField) {
        _htmlText = Dynamic(textField->get_htmlText());
        htmlTextStale = false;
    }
    return _htmlText.isNull() ? String() : _htmlText.asString();
}

String TextBase::set_htmlText(const String& value) {
    if (get_isHTML() && explicitHTMLText.isString() && explicitHTMLText.asString() == value) return value;
    htmlTextStale = false;
    _htmlText = Dynamic(value);
    if (textField) textField->set_DOLLAR_htmlText(value);
    htmlTextChanged = true;
    // Null makes get_text return an empty string until the field reports its text, and keeps the
    // equality shortcut in set_text from matching the old plain text.
    _text = Dynamic();
    textStale = false;
    explicitHTMLText = Dynamic(value);
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    return value;
}

bool TextBase::get_isHTML() { return Utils::parseBool(explicitHTMLText); }

String TextBase::get_text() {
    if (textStale && textField) _text = Dynamic(textField->get_text());
    textStale = false;
    return _text.isNull() ? String() : _text.asString();
}

String TextBase::set_text(const String& value) {
    // Typed text must be fetched before the comparison. If _text holds "a" and the user typed
    // "ab", setting "a" would otherwise look like no change and leave "ab" on screen.
    if (textStale) get_text();
    if (!get_isHTML() && _text.isString() && _text.asString() == value) return value;
    _text = Dynamic(value);
    if (textField) textField->set_DOLLAR_text(value);
    textChanged = true;
    htmlTextStale = false;
    _htmlText = Dynamic();
    // Back to plain mode: commitProperties and checkTextField would otherwise write the old markup
    // over this text.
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

// Validating first brings pending text, format and size changes into the value returned.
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

// The order matters: white-space handling is set before markup is parsed again, and formats are
// applied before the text is measured. A field made here is set up in this same pass, since
// checkTextField raises its flags before they are read below.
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
        // Passing true keeps _text, which the text setters have already updated.
        textFieldChanged(true);
        textChanged = false;
        htmlTextChanged = false;
    }
}

void TextBase::setFocus() {
    // Focus goes to the inner field rather than to this component; without a field or a stage
    // nothing happens.
    Stage* stage = KivGlobals::get_stage();
    if (textField && stage) stage->set_focus(textField.get());
}

// Creates the field on first need and hands it the text set so far. The flags raised at the end
// make commitProperties push the settings recorded before the field existed.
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

// An override must leave textField set, because checkTextField uses it straight afterwards.
void TextBase::createTextField() {
    textField = make<UITextField>();
    textField->selectable = get_selectable();
    textField->antiAliasType = "advanced";
    textField->mouseWheelEnabled = false;
    // These names match the events UITextField announces; a changed name on either side would cut
    // the component off from edits made directly on the field.
    textField->addEventListener("textChanged", bindMethod(this, &TextBase::textField_textModifiedHandler));
    textField->addEventListener("widthChanged", bindMethod(this, &TextBase::textField_textFieldSizeChangeHandler));
    textField->addEventListener("heightChanged", bindMethod(this, &TextBase::textField_textFieldSizeChangeHandler));
    textField->addEventListener("textFormatChanged", bindMethod(this, &TextBase::textField_textFormatChangeHandler));
    UIComponent::addChild(textField.get());
}

void TextBase::measure() {
    UIComponent::measure();
    set_measuredWidth(DEFAULT_MEASURED_WIDTH);
    set_measuredHeight(DEFAULT_MEASURED_HEIGHT);
}

void TextBase::DOLLAR_updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
}

void TextBase::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    if (!textField) checkTextField();
    textField->set_x(0);
    textField->set_y(0);
    // The announcing set_width and set_height would call the size handler, which invalidates the
    // display list in the middle of its own pass. The height is given without leading: 22 with a
    // leading of 2 makes the kit field 24 high.
    textField->set_DOLLAR_width(unscaledWidth);
    textField->set_DOLLAR_height(unscaledHeight);
    // A new width can wrap the lines differently, so measuring comes after sizing.
    _textWidth = textField->get_textWidth();
    _textHeight = textField->get_textHeight();
}

// Validates first so that the index refers to the current lines; the result is null when there is
// no field.
Ref<TextLineMetrics> TextBase::getLineMetrics(int lineIndex) {
    validateNowIfNeed();
    return textField ? textField->getLineMetrics(lineIndex) : nullptr;
}

// ---- Changes reported by the field ----

void TextBase::textFieldChanged(bool styleChangeOnly) {
    if (!styleChangeOnly) {
        _text = Dynamic(textField->get_text());
        textStale = false;
    }
    htmlTextStale = true;
    _textWidth = textField->get_textWidth();
    _textHeight = textField->get_textHeight();
}

void TextBase::textFieldTyped() {
    textFieldChanged(true);
    textStale = true;
}

// The new text came from the field, so it is copied back and only size and display list are
// invalidated; there is nothing to push.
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

// Publishes members under the names that by-name callers use, so renaming one here changes what
// they can reach. The measured sizes are read-only because they come from the field.
RT_REGISTER_CLASS(TextBase, "org.zavevuzo.kivUI.components.supportClasses.TextBase", UIComponent) {
    using C = TextBase;
    b.implements(IDisplayText::staticClass());
    RT_FIELD(textField);
    RT_PROP(condenseWhite);
    RT_FIELD(condenseWhiteChanged);
    RT_METHOD(set_enabled);
    RT_FIELD(defaultStyleChanged);
    RT_FIELD(embedFonts);
    RT_PROP(fontFamily);
    RT_PROP(size);
    RT_PROP(bold);
    RT_PROP(italic);
    RT_PROP(underline);
    RT_PROP(textAlign);
    RT_PROP(leading);
    RT_GETTER(realLeading);
    RT_FIELD(pendingColor);
    RT_PROP(textColor);
    RT_PROP(disabledColor);
    RT_PROP(letterSpacing);
    RT_FIELD(_textFormat);
    RT_GETTER(defaultTextFormat);
    RT_METHOD(applyTextFormatNow);
    RT_METHOD(copyDefaultFormatFrom);
    RT_METHOD(getDefaultTextFormat);
    RT_PROP(htmlText);
    RT_FIELD(htmlTextChanged);
    RT_FIELD(explicitHTMLText);
    RT_FIELD(htmlTextStale);
    RT_GETTER(isHTML);
    RT_FIELD(pendingSelectable);
    RT_PROP(selectable);
    RT_FIELD(selectableChanged);
    RT_PROP(text);
    RT_FIELD(textChanged);
    RT_PROP_READONLY(textHeight);
    RT_PROP_READONLY(textWidth);
    RT_METHOD(validateNowIfNeed);
    RT_METHOD(createChildren);
    RT_METHOD(commitProperties);
    RT_METHOD(setFocus);
    RT_METHOD(checkTextField);
    RT_METHOD(createTextField);
    RT_METHOD(measure);
    RT_METHOD(DOLLAR_updateDisplayList);
    RT_METHOD(updateDisplayList);
    RT_METHOD(getLineMetrics);
    RT_METHOD(textFieldChanged);
    RT_METHOD(textField_textModifiedHandler);
    RT_METHOD(textField_textFieldSizeChangeHandler);
    RT_METHOD(textField_textFormatChangeHandler);
    b.staticConst("DEFAULT_MEASURED_WIDTH", &C::DEFAULT_MEASURED_WIDTH);
    b.staticConst("DEFAULT_MEASURED_HEIGHT", &C::DEFAULT_MEASURED_HEIGHT);
}
