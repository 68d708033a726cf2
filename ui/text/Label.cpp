/*
 * Shows text in a text field with padding, vertical alignment, formats for single ranges, and a
 * cut marked by dots when the text does not fit. Setters only raise flags; commitProperties,
 * measure and updateDisplayList work them off. When the width comes from outside and the height is
 * free, layout needs two passes: the first stores the width and asks for a new measure, the second
 * places the text. While _isTruncated is set the field holds shortened text, so measuring and
 * layout put the full text back first.
 */
#include "ui/text/Label.h"
#include <algorithm>
#include "kit/text/Font.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/Utf8StringOperation.h"
#include "ui/core/ITranslator.h"
#include "ui/core/Injector.h"
#include "ui/core/StaticReset.h"

// 0x7FFFFFFF means that no default has been chosen yet; get_defaultColor turns it into 0 (black)
// on the first read.
int Label::_ajc_defaultColor = 0x7FFFFFFF;
bool Label::showEmbedFontsOnly = false;
bool Label::isFirstLabel = true;
Ref<Object> Label::translator;
UI_STATIC_RESET(Label::_ajc_defaultColor, Label::showEmbedFontsOnly, Label::isFirstLabel, Label::translator);

namespace {
const char* const kIndicator = "...";
}  // namespace

Label::Label() {
    addEventListener("updateComplete", bindMethod(this, &Label::updateCompleteHandler));
    if (isFirstLabel) {
        // Cleared before the lookup, so a lookup that fails is not repeated by each later label. A
        // translator that is found serves all labels through the static field.
        isFirstLabel = false;
        try {
            Dynamic t = Injector::getInstance(Dynamic(ITranslator::staticClass()));
            if (t.isObject()) translator = Ref<Object>(t.asObject());
        } catch (...) {
            // No translator mapped: texts show as given.
        }
    }
    set_textColor(unsigned(get_defaultColor()));
}

// ---- Class-wide ----

int Label::get_defaultColor() {
    if (_ajc_defaultColor == 0x7FFFFFFF) _ajc_defaultColor = 0;
    return _ajc_defaultColor;
}

int Label::set_defaultColor(int value) { return _ajc_defaultColor = value; }

Ref<TextFormat> Label::cloneTextFormat(TextFormat* f) {
    if (!f) throwFault(Fault::NullObjectReference);
    // The size is cut to a whole number: 12.7 becomes 12. setFormatOfRange stores such a copy, so
    // the caller may go on changing its own format object.
    return make<TextFormat>(f->font, Dynamic(truncateToInt(f->size.toNumber())), f->color, f->bold, f->italic,
                            f->underline, f->url, f->target, f->align, f->leftMargin, f->rightMargin, f->indent,
                            f->leading);
}

// ---- Font and tool tip ----

String Label::set_fontFamily(const String& value) {
    if (value == get_fontFamily()) return value;
    embedFonts = false;
    // With false the list holds embedded fonts only. A name found there turns embedFonts on; under
    // showEmbedFontsOnly a name that is not found is never passed on, and the family stays as it
    // was.
    Ref<Array> fonts = Font::enumerateFonts(false);
    for (const Dynamic& d : fonts->items) {
        if (Font* f = d.as<Font>(); f && f->fontName == value) {
            embedFonts = true;
            break;
        }
    }
    if (!embedFonts && showEmbedFontsOnly) return value;
    return TextBase::set_fontFamily(value);
}

Dynamic Label::set_toolTip(const Dynamic& value) {
    UIComponent::set_toolTip(value);
    // Remembers that a caller chose the tip, which stops updateDisplayList from putting the full
    // text there. Layout sets its own tip through UIComponent and so leaves this flag alone; null
    // hands the tip back to layout.
    toolTipSet = !value.isNull();
    return value;
}

// Forgets the width once an update is complete, so the next layout of a label with an outside
// width measures again instead of relying on the old one.
void Label::updateCompleteHandler(Event*) { lastUnscaledWidth = NAN; }

// ---- Vertical alignment ----

String Label::set_verticalAlign(const String& value) {
    if (!assign(_verticalAlign, value, Invalidate::Properties | Invalidate::Size | Invalidate::DisplayList)) return value;
    // truncateTextToFit reads the leading from the field when it counts the lines that fit, so it
    // has to follow the alignment.
    if (textField) textField->leading = get_realLeading();
    defaultStyleChanged = true;
    return value;
}

// A justified label works out its line spacing during layout, so the leading set by the user
// counts as 0.
int Label::get_realLeading() { return _verticalAlign == "justify" ? 0 : get_leading(); }

Ref<TextFormat> Label::get_defaultTextFormat() {
    // The format is rebuilt only after a style change. Callers get the cached object and not a
    // copy, so whoever changes it must restore it, as the justify branch of updateDisplayList
    // does.
    if (defaultStyleChanged) {
        _textFormat = getDefaultTextFormat();
        if (_verticalAlign == "justify") _textFormat->leading = Dynamic(0);
        defaultStyleChanged = false;
    }
    return _textFormat;
}

void Label::copyDefaultFormatFrom(TextBase* source) {
    TextBase::copyDefaultFormatFrom(source);
    if (auto* label = dynamic_cast<Label*>(source)) set_verticalAlign(label->get_verticalAlign());
}

// ---- Lines, text, padding, truncation flag ----

String Label::set_text(const String& value) {
    // An unchanged text is skipped, except in HTML mode, where plain text has to replace the
    // markup even if the strings are equal.
    if (get_isHTML() || !_text.isString() || _text.asString() != value) {
        TextBase::set_text(translator ? UITextField::translateWith(translator.get(), value) : value);
        // The ranges are positions in the old text. Formats for a new text must therefore be set
        // after the text, not before.
        rangeFormatDic = nullptr;
    }
    return value;
}

String Label::set_htmlText(const String& value) {
    if (get_isHTML() && explicitHTMLText.isString() && explicitHTMLText.asString() == value) return value;
    TextBase::set_htmlText(value);
    rangeFormatDic = nullptr;
    return value;
}

Label::Padding Label::effectivePadding() const {
    // A side that is NaN takes the common padding, and a common padding of NaN counts as 0. With
    // padding 4 and only the top set to 10, the result is 10 at the top and 4 on the other sides.
    double p = std::isnan(_padding) ? 0 : _padding;
    auto side = [p](double v) { return std::isnan(v) ? p : v; };
    return {side(_paddingLeft), side(_paddingRight), side(_paddingTop), side(_paddingBottom)};
}

// ---- Validation ----

void Label::commitProperties() {
    // Taken before the base class commits, so the test further down does not depend on what the
    // base does with these flags.
    bool styleOrText = defaultStyleChanged || textChanged;
    if (styleOrText || htmlTextChanged) rangeFormatChanged = true;
    TextBase::commitProperties();
    if (rangeFormatChanged) {
        // Only the ranges or the HTML text changed: clear the old ranges first.
        if (!styleOrText) textField->DOLLAR_setTextFormat(get_defaultTextFormat().get(), -1, -1);
        applyRangeFormat();
        rangeFormatChanged = false;
    }
}

bool Label::isSpecialCase() {
    // The height depends on a width that only layout knows: the parent sets the width, the height
    // is free, and the text may wrap. A limit of one line is excluded because such a label never
    // wraps in layout.
    return _maxDisplayedLines != 1 &&
           (!std::isnan(get_percentWidth()) || (!std::isnan(get_left()) && !std::isnan(get_right()))) &&
           std::isnan(_explicitHeight) && std::isnan(get_percentHeight());
}

void Label::measure() {
    if (invalidatePropertiesFlag) validateProperties();
    if (!textField) checkTextField();  // validated before it was ever initialised
    if (isSpecialCase()) {
        if (!std::isnan(lastUnscaledWidth)) {
            measureUsingWidth(lastUnscaledWidth);
            return;
        }
        oldPreferWidth = NAN;
        oldPreferHeight = NAN;
    }
    // An explicit width wins over a maximum width. A maximum of 10000 counts as no limit and
    // leaves w as NaN, which measures the text without wrapping.
    double w = NAN;
    if (!std::isnan(_explicitWidth)) w = _explicitWidth;
    else if (get_maxWidth() != 10000) w = get_maxWidth();
    measureUsingWidth(w);
}

void Label::measureUsingWidth(double w) {
    // Keeps the possibly shortened text that is on show. Measuring needs the full text, and the
    // end of this method puts the shortened one back.
    String shown = textField->get_text();
    if (_isTruncated || textChanged || htmlTextChanged) {
        if (get_isHTML()) textField->set_DOLLAR_htmlText(explicitHTMLText.toString());
        else textField->set_DOLLAR_text(get_text());
        applyRangeFormat();
    }
    Padding pad = effectivePadding();
    textField->set_autoSize("left");
    if (!std::isnan(w)) {
        // w includes the padding, the field does not: 100 with 5 on each side leaves 90 for the
        // text. The padding is added back to the measured size below.
        textField->set_DOLLAR_width(w - pad.left - pad.right);
        set_measuredWidth(std::ceil(textField->get_textWidth()));
        set_measuredHeight(std::ceil(textField->get_textHeight()));
    } else {
        bool wrap = textField->get_wordWrap();
        // Without wrapping the text reports its natural width; the earlier setting returns right
        // after.
        textField->set_wordWrap(false);
        set_measuredWidth(std::ceil(textField->get_textWidth()));
        set_measuredHeight(std::ceil(textField->get_textHeight()));
        textField->set_wordWrap(wrap);
    }
    textField->set_autoSize("none");
    if (_maxDisplayedLines > 0 && textField->get_numLines() > _maxDisplayedLines) {
        Ref<TextLineMetrics> m = textField->getLineMetrics(0);
        // With 2 lines of height 18 and leading 2 this is 36 - 2 + 4 = 38. updateDisplayList
        // limits the field by the same formula, so the two must change together.
        set_measuredHeight(_maxDisplayedLines * m->height - m->leading + 4);
    }
    set_measuredWidth(get_measuredWidth() + pad.left + pad.right);
    set_measuredHeight(get_measuredHeight() + pad.top + pad.bottom);
    if (_isTruncated) {
        textField->set_DOLLAR_text(shown);
        applyRangeFormat();
    }
}

// ---- Range formats ----

void Label::setFormatOfRange(TextFormat* format, int beginIndex, int endIndex) {
    if (!format) throwFault(Fault::NullObjectReference);
    if (!rangeFormatDic) rangeFormatDic = make<IntMap>();
    // Formats are kept by begin and then by end: (0, 5) and (0, 9) live side by side, while a
    // second (0, 5) replaces the first.
    Ref<IntMap> inner = rangeFormatDic->map.get(beginIndex).asRef<IntMap>();
    if (!inner) {
        inner = make<IntMap>();
        rangeFormatDic->map.set(beginIndex, Dynamic(inner));
    }
    inner->map.set(endIndex, Dynamic(cloneTextFormat(format)));
    rangeFormatChanged = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void Label::applyRangeFormat(const Dynamic& expLeading) {
    rangeFormatChanged = false;
    if (!rangeFormatDic || !textField || !_text.isString() || _text.asString().empty()) return;
    Ref<IntMap> ranges = rangeFormatDic;
    // Measures the text now on show, which may be shortened. A range ending at 20 is clamped to 12
    // when 12 characters remain.
    int length = Utf8StringOperation::stringLength(textField->get_text());
    ranges->map.forEach([&](int begin, const Dynamic& innerValue) {
        IntMap* inner = innerValue.as<IntMap>();
        if (!inner) return;
        inner->map.forEach([&](int end, const Dynamic& formatValue) {
            TextFormat* format = formatValue.as<TextFormat>();
            if (!format) return;
            // expLeading replaces the leading only for this call. The stored format gets its own
            // value back below, also when the range was refused.
            Dynamic saved = format->leading;
            if (!expLeading.isNull()) format->leading = expLeading;
            try {
                textField->DOLLAR_setTextFormat(format, begin, std::min(end, length));
            } catch (const DynamicException&) {
                // The kit refused the range (it lies outside the shown text): skip it.
            }
            if (!expLeading.isNull()) format->leading = saved;
        });
    });
}

// ---- Layout ----

void Label::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    TextBase::DOLLAR_updateDisplayList(unscaledWidth, unscaledHeight);
    if (!textField) checkTextField();
    Padding pad = effectivePadding();
    textField->set_x(pad.left);
    textField->set_y(pad.top);
    if (isSpecialCase()) {
        // A new width is stored before asking for another measure; the next pass finds it equal
        // and goes on. Without storing it first, each pass would end here.
        bool firstTime = std::isnan(lastUnscaledWidth) || lastUnscaledWidth != unscaledWidth;
        lastUnscaledWidth = unscaledWidth;
        if (firstTime) {
            // Measure again with this width; a second layout pass follows.
            oldPreferWidth = NAN;
            oldPreferHeight = NAN;
            invalidateSize();
            return;
        }
    }
    // Brings the measured width up to date, because the wrapping decision below compares against
    // it.
    if (invalidateSizeFlag) validateSize(false);
    if (!textField->get_visible()) textField->set_visible(true);
    // Starts again from the full text, since the label may have grown and now have room for more
    // of it.
    if (_isTruncated) {
        textField->set_DOLLAR_text(get_text());
        applyRangeFormat();
    }
    textField->set_scrollH(0);
    textField->set_scrollV(1);
    textField->set_DOLLAR_width(unscaledWidth - pad.left - pad.right);
    double textHeight0 = unscaledHeight - pad.top - pad.bottom;
    textField->set_DOLLAR_height(textHeight0);
    // Both widths are rounded down, so a fraction alone causes no wrapping: 80.2 against 80.9
    // compares 80 with 80.
    if (_maxDisplayedLines == 1) textField->set_wordWrap(false);
    else if (std::floor(get_width()) < std::floor(get_measuredWidth())) textField->set_wordWrap(true);
    _textWidth = textField->get_textWidth();
    _textHeight = textField->get_textHeight();
    if (_maxDisplayedLines > 0 && textField->get_numLines() > _maxDisplayedLines) {
        Ref<TextLineMetrics> m = textField->getLineMetrics(0);
        textField->set_DOLLAR_height(std::min(textHeight0, _maxDisplayedLines * m->height - m->leading + 4));
    }
    if (_verticalAlign == "justify") {
        // Takes out the spacing that an earlier pass may have spread between the lines; the text
        // height used below must not include it.
        textField->DOLLAR_setTextFormat(get_defaultTextFormat().get(), -1, -1);
        applyRangeFormat(Dynamic(0));
    }
    if (_truncateToFit) {
        _isTruncated = truncateTextToFit();
        // A shortened label offers its full text as the tip, and one that fits clears it again.
        if (!toolTipSet) UIComponent::set_toolTip(_isTruncated ? _text : Dynamic());
    }
    if (textField->get_textHeight() < textHeight0) {
        if (_verticalAlign == "justify") {
            // A single line has no gap to widen, and the division below would be by zero.
            if (textField->get_numLines() > 1) {
                textField->set_DOLLAR_height(textHeight0);
                double gap = std::max(0.0, textHeight0 - 4 - textField->get_textHeight());
                // With 100 pixels of room, a text height of 60 and 4 lines, 36 pixels are left for
                // 3 gaps, so the leading is 12.
                int lineLeading = int(std::floor(gap / (textField->get_numLines() - 1)));
                Ref<TextFormat> format = get_defaultTextFormat();
                format->leading = Dynamic(lineLeading);
                textField->DOLLAR_setTextFormat(format.get(), -1, -1);
                applyRangeFormat(Dynamic(lineLeading));
                // This is the cached default format, so the temporary spacing must not stay in it.
                format->leading = Dynamic(0);
            }
        } else {
            double factor = _verticalAlign == "middle" ? 0.5 : _verticalAlign == "bottom" ? 1 : 0;
            // With 60 pixels of room and 20 of text, "middle" moves the field down by 20 and
            // "bottom" by 40; "top" leaves it. Rounding down keeps the shift whole.
            textField->set_y(textField->get_y() + std::floor((textHeight0 - textField->get_textHeight()) * factor));
            textField->set_DOLLAR_height(textHeight0 - textField->get_y());
        }
    }
}

// ---- Truncation ----

int Label::linesWithCut(const String& kept, const Dynamic& expLeading) {
    // Leaves the field showing this trial text. The ranges go on before counting, because their
    // formats can change where lines break.
    textField->set_DOLLAR_text(kept + kIndicator);
    applyRangeFormat(expLeading);
    return textField->get_numLines();
}

bool Label::truncateTextToFit() {
    // HTML text is never cut. For plain text, true means that the field has been left showing a
    // shortened version.
    if (get_isHTML()) return false;
    String kept = get_text();
    Dynamic expLeading = _verticalAlign == "justify" ? Dynamic(0) : Dynamic();
    int maxLines = 1;
    try {
        Ref<TextLineMetrics> m = textField->getLineMetrics(0);
        // A field height of 40, leading 2 and line height 18 give 38 / 18, so 2 lines fit. The
        // result is at least 1, also when the line height is 0 or no metrics can be read.
        double realTextHeight = textField->get_height() - 4 + textField->leading;
        double q = realTextHeight / m->height;
        maxLines = std::max(1, std::isfinite(q) ? int(q) : (q > 0 ? 1 : 0));
    } catch (const DynamicException&) {
        maxLines = 1;
    }
    if (textField->get_numLines() <= maxLines || !(textField->get_textHeight() > textField->get_height())) return false;
    // Lines count from 0, so this is the start of the first line that no longer fits. The text
    // before it fits by itself, but the added dots may push it over, which the search below deals
    // with.
    int index = textField->getLineOffset(maxLines);
    kept = Utf8StringOperation::stringSubStr(kept, 0, index);
    if (linesWithCut(kept, expLeading) <= maxLines) return true;

    // Drop characters until kept + "..." fits, keeping at least one. Lines only grow with
    // the text, so instead of one layout per dropped character the cut point is searched:
    // steps that double from the end (few characters go in the usual case), then halving.
    std::vector<size_t> ends;  // ends[k - 1]: byte length of the first k code points
    // Stepping by whole UTF-8 sequences means that no cut splits a character: "aé" gives the
    // lengths 1 and 3.
    for (size_t i = 0; i < kept.size(); i += Utf8StringOperation::sequenceLength(uint8_t(kept[i])))
        ends.push_back(std::min(kept.size(), i + Utf8StringOperation::sequenceLength(uint8_t(kept[i]))));
    int count = int(ends.size());
    if (count <= 1) return true;
    // Tracks which trial the field holds at the moment, for the check after the search.
    int shown = count;
    auto fits = [&](int k) {
        shown = k;
        return linesWithCut(kept.substr(0, ends[size_t(k - 1)]), expLeading) <= maxLines;
    };
    // tooLong is a length known not to fit, at first the one just tried; best is one that fits, or
    // 0. From 20 characters the tries are 19, 18, 16, 12, 4 and 1. If 12 is the first to fit, the
    // halving looks between 12 and 16, starting with 14.
    int tooLong = count, best = 0;
    for (int step = 1;; step *= 2) {
        int k = std::max(1, count - step);
        if (fits(k)) {
            best = k;
            break;
        }
        tooLong = k;
        if (k == 1) break;
    }
    if (best == 0) return true;  // not even one character fits: one it is
    while (tooLong - best > 1) {
        int mid = best + (tooLong - best) / 2;
        if (fits(mid)) best = mid;
        else tooLong = mid;
    }
    // The last try may have been one that was too long, so the best cut is put back into the
    // field.
    if (shown != best) fits(best);
    return true;
}

void Label::createTextField() {
    TextBase::createTextField();
    textField->set_wordWrap(true);
    textField->set_multiline(true);
    textField->set_visible(false);  // the first layout pass shows it
    textField->mouseWheelEnabled = false;
}

void Label::textField_textModifiedHandler(Event* event) {
    TextBase::textField_textModifiedHandler(event);
    // An edit in the field shifts the characters, so the stored ranges no longer match them.
    rangeFormatDic = nullptr;
}

RT_REGISTER_CLASS(Label, "org.zavevuzo.kivUI.components.Label", TextBase) {
    using C = Label;
    RT_METHOD(set_fontFamily);
    RT_FIELD(toolTipSet);
    RT_METHOD(set_toolTip);
    RT_METHOD(updateCompleteHandler);
    RT_PROP(verticalAlign);
    RT_METHOD(get_realLeading);
    RT_METHOD(get_defaultTextFormat);
    RT_METHOD(copyDefaultFormatFrom);
    RT_PROP(maxDisplayedLines);
    RT_METHOD(set_text);
    RT_METHOD(set_htmlText);
    RT_FIELD(lastUnscaledWidth);
    RT_PROP(padding);
    RT_PROP(paddingLeft);
    RT_PROP(paddingRight);
    RT_PROP(paddingTop);
    RT_PROP(paddingBottom);
    RT_METHOD(commitProperties);
    RT_METHOD(measure);
    RT_METHOD(isSpecialCase);
    RT_METHOD(measureUsingWidth);
    RT_FIELD(rangeFormatDic);
    RT_FIELD(rangeFormatChanged);
    RT_METHOD(setFormatOfRange, {Dynamic(-1), Dynamic(-1)});
    RT_METHOD(applyRangeFormat, {Dynamic()});
    RT_METHOD(updateDisplayList);
    RT_PROP_READONLY(isTruncated);
    RT_PROP(truncateToFit);
    RT_METHOD(truncateTextToFit);
    RT_METHOD(createTextField);
    RT_METHOD(textField_textModifiedHandler);
    b.staticField("_ajc_defaultColor", &C::_ajc_defaultColor);
    b.staticProperty("defaultColor", &C::get_defaultColor, &C::set_defaultColor);
    b.staticMethod("get_defaultColor", &C::get_defaultColor);
    b.staticMethod("set_defaultColor", &C::set_defaultColor);
    b.staticField("showEmbedFontsOnly", &C::showEmbedFontsOnly);
    b.staticField("isFirstLabel", &C::isFirstLabel);
    b.staticField("translator", &C::translator);
    b.staticMethod("cloneTextFormat", &C::cloneTextFormat);
}
