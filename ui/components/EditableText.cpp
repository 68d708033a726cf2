/*
 * Drives a text field as an editable, scrollable viewport. Most setters store a value and raise
 * its changed flag, and commitProperties pushes the flagged values into the field; scroll
 * positions go to the field at once while clipping is on. Positions are kept in pixels and the
 * field counts lines from 1, so vertical moves pass through getScrollVByVertitcalPos one way and
 * getVerticalPosByScrollV the other. The field's own change, scroll and input events come back
 * through three handlers, which update the stored state or send the event on from the component.
 */
#include "ui/components/EditableText.h"
#include <algorithm>
#include <cmath>
#include "kit/events/TextEvent.h"
#include "kit/text/TextFieldType.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/NumberConv.h"
#include "ui/components/Scroller.h"
#include "ui/core/NavigationUnit.h"

namespace {

// The support runtime's rounding: floor of x + 0.5; NaN and the infinities stay.
double roundHalfUp(double x) { return std::isfinite(x) ? std::floor(x + 0.5) : x; }

// Null matches only null; two set values are compared by their string form, which is also the form
// set_restrict stores.
bool sameRestrict(const Dynamic& a, const Dynamic& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a.toString() == b.toString();
}

}  // namespace

EditableText::EditableText() { set_selectable(true); }

// ---- Properties ----

bool EditableText::set_displayAsPassword(bool value) {
    assign(_displayAsPassword, value, displayAsPasswordChanged,
           Invalidate::Properties | Invalidate::Size | Invalidate::DisplayList);
    return value;
}

bool EditableText::set_editable(bool value) {
    // While disabled the value only waits for enabling, false as well as true.
    if (!get_enabled()) {
        pendingEditable = value;
        return value;
    }
    assign(_editable, value, editableChanged, Invalidate::Properties);
    return value;
}

int EditableText::set_maxChars(int value) {
    assign(_maxChars, value, maxCharsChanged, Invalidate::Properties);
    return value;
}

bool EditableText::set_multiline(bool value) {
    assign(_multiline, value, multilineChanged, Invalidate::Properties);
    return value;
}

Dynamic EditableText::set_restrict(const Dynamic& value) {
    if (sameRestrict(_ajc_restrict, value)) return value;
    _ajc_restrict = value.isNull() ? Dynamic() : Dynamic(value.toString());
    restrictChanged = true;
    invalidateProperties();
    return value;
}

double EditableText::set_heightInLines(double value) {
    assign(_heightInLines, value, heightInLinesChanged, Invalidate::Properties);
    return value;
}

double EditableText::set_widthInChars(double value) {
    assign(_widthInChars, value, widthInCharsChanged, Invalidate::Properties);
    return value;
}

// Disabling moves the editable value into pendingEditable and forces _editable to false; enabling
// moves it back. An editable text that is disabled, given set_editable(false) and enabled again
// finds both values false, so the field's type is not written a second time.
bool EditableText::set_enabled(bool value) {
    if (value == get_enabled()) return value;
    TextBase::set_enabled(value);
    if (value) {
        if (_editable != pendingEditable) editableChanged = true;
        _editable = pendingEditable;
    } else {
        // The field must turn dynamic whenever it was typeable.
        if (_editable) editableChanged = true;
        pendingEditable = _editable;
        _editable = false;
    }
    invalidateProperties();
    return value;
}

unsigned EditableText::set_size(unsigned value) {
    if (value == get_size()) return value;
    TextBase::set_size(value);
    // Both default sizes derive from the font size, the width directly and the height through the
    // line metrics, so commitProperties has to work them out again.
    heightInLinesChanged = true;
    widthInCharsChanged = true;
    return value;
}

int EditableText::set_leading(int value) {
    if (value == get_realLeading()) return value;
    TextBase::set_leading(value);
    // Leading alters only the line height, so the default width stays valid.
    heightInLinesChanged = true;
    return value;
}

// ---- Selection ----

int EditableText::get_selectionBeginIndex() {
    // Pending settings are committed first, so the index refers to the field as it will be shown.
    // The same holds for the other selection methods; without a field the indices read 0 and
    // selecting does nothing.
    validateProperties();
    return textField ? textField->get_selectionBeginIndex() : 0;
}

int EditableText::get_selectionEndIndex() {
    validateProperties();
    return textField ? textField->get_selectionEndIndex() : 0;
}

int EditableText::get_caretIndex() {
    validateProperties();
    return textField ? textField->get_caretIndex() : 0;
}

void EditableText::setSelection(int beginIndex, int endIndex) {
    validateProperties();
    if (textField) textField->setSelection(beginIndex, endIndex);
}

void EditableText::selectAll() {
    validateProperties();
    if (textField) textField->setSelection(0, textField->get_length());
}

// ---- Viewport ----

void EditableText::setContentWidth(double value) {
    double old = _contentWidth;
    if (!assign(_contentWidth, value)) return;
    dispatchPropertyChangeEvent("contentWidth", Dynamic(old), Dynamic(value));
}

void EditableText::setContentHeight(double value) {
    double old = _contentHeight;
    if (!assign(_contentHeight, value)) return;
    dispatchPropertyChangeEvent("contentHeight", Dynamic(old), Dynamic(value));
}

double EditableText::set_horizontalScrollPosition(double value) {
    // Compared after rounding: 10.4 twice is one change.
    double v = roundHalfUp(value);
    // While clipping is off, a new position is only stored: the field does not move and no change
    // event goes out. set_clipAndEnableScrolling and createTextField apply it later.
    if (v == _horizontalScrollPosition) return value;
    double old = _horizontalScrollPosition;
    _horizontalScrollPosition = v;
    if (_clipAndEnableScrolling) {
        if (textField) textField->set_scrollH(saturateToInt(v));
        dispatchPropertyChangeEvent("horizontalScrollPosition", Dynamic(old), Dynamic(v));
    }
    return value;
}

double EditableText::set_verticalScrollPosition(double value) {
    double v = roundHalfUp(value);
    if (v == _verticalScrollPosition) return value;
    double old = _verticalScrollPosition;
    _verticalScrollPosition = v;
    if (_clipAndEnableScrolling) {
        if (textField) textField->set_scrollV(getScrollVByVertitcalPos(v));
        dispatchPropertyChangeEvent("verticalScrollPosition", Dynamic(old), Dynamic(v));
    }
    return value;
}

bool EditableText::set_clipAndEnableScrolling(bool value) {
    if (!assign(_clipAndEnableScrolling, value)) return value;
    if (!textField) return value;
    if (value) {
        textField->set_scrollH(saturateToInt(_horizontalScrollPosition));
        textField->set_scrollV(getScrollVByVertitcalPos(_verticalScrollPosition));
        updateContentSize();
    } else {
        // The flag is already false here, so textField_scrollHandler ignores these two moves. The
        // stored positions survive and are put back when clipping is switched on again.
        textField->set_scrollH(0);
        textField->set_scrollV(1);
    }
    return value;
}

// Gives the distance to move, not the new position, held within the content's edges. With content
// 500 wide, width 160, position 330 and font size 12, RIGHT gives min(10, 12) = 10 and PAGE_LEFT
// gives max(-330, -160) = -160.
double EditableText::getHorizontalScrollPositionDelta(int unit) {
    double w = escapeNaN(get_width());
    double pos = _horizontalScrollPosition;
    double maxDelta = _contentWidth - pos - w, minDelta = -pos;
    double size = get_size();
    if (unit == NavigationUnit::get_LEFT()) return pos <= 0 ? 0 : std::max(minDelta, -size);
    if (unit == NavigationUnit::get_RIGHT()) return pos + w >= _contentWidth ? 0 : std::min(maxDelta, size);
    if (unit == NavigationUnit::PAGE_LEFT) return std::max(minDelta, -w);
    if (unit == NavigationUnit::PAGE_RIGHT) return std::min(maxDelta, w);
    if (unit == NavigationUnit::get_HOME()) return minDelta;
    if (unit == NavigationUnit::get_END()) return maxDelta;
    return 0;
}

double EditableText::getVerticalScrollPositionDelta(int unit) {
    double h = heightOrZero();
    double pos = _verticalScrollPosition;
    double maxDelta = _contentHeight - pos - h, minDelta = -pos;
    // Single steps go by whole lines, since the field cannot stop between them; pages and ends are
    // plain pixel distances.
    if (unit == NavigationUnit::get_UP()) return getVScrollDelta(-1);
    if (unit == NavigationUnit::get_DOWN()) return getVScrollDelta(1);
    if (unit == NavigationUnit::get_PAGE_UP()) return std::max(minDelta, -h);
    if (unit == NavigationUnit::get_PAGE_DOWN()) return std::min(maxDelta, h);
    if (unit == NavigationUnit::get_HOME()) return minDelta;
    if (unit == NavigationUnit::get_END()) return maxDelta;
    return 0;
}

// ---- Lines and pixels ----

double EditableText::heightOrZero() { return escapeNaN(get_height()); }

double EditableText::lineHeight() {
    if (!textField || textField->get_numLines() < 1) return 0;
    double lh = textField->getLineMetrics(0)->height;
    // A line without height cannot be scrolled by: treated as no lines.
    return std::isfinite(lh) && lh > 0 ? lh : 0;
}

// Needs a field and a line height above 0; both callers have made sure through lineHeight(). With
// height 110, line height 20 and text height 204, the part line is fmod(106, 20) = 6 and the
// result 204 + 6 - 110 = 100. updateContentSize adds the same part line, so this equals the
// content height less the height, which is where END leads.
double EditableText::maxVerticalPos(double lh) {
    return textField->get_textHeight() + std::fmod(heightOrZero() - 4, lh) - heightOrZero();
}

int EditableText::getScrollVByVertitcalPos(double value) {
    double lh = lineHeight();
    if (lh <= 0 || roundHalfUp(lh) <= 0) return 1;
    // The end position is matched exactly, so that reaching the bottom does not depend on the
    // rounding below.
    if (value == maxVerticalPos(lh)) return textField->get_maxScrollV();
    return saturateToInt(roundHalfUp((value - 2) / roundHalfUp(lh))) + 1;
}

double EditableText::getVerticalPosByScrollV(int scrollV) {
    double lh = lineHeight();
    if (scrollV == 1 || lh <= 0) return 0;
    if (scrollV == textField->get_maxScrollV()) return maxVerticalPos(lh);
    return (scrollV - 1) * lh + 2;
}

double EditableText::getVScrollDelta(int numLines) {
    if (!textField) return 0;
    int64_t target = int64_t(getScrollVByVertitcalPos(_verticalScrollPosition)) + numLines;
    target = std::max<int64_t>(std::min<int64_t>(target, textField->get_maxScrollV()), 1);
    return saturateToInt(getVerticalPosByScrollV(int(target)) - _verticalScrollPosition);
}

void EditableText::updateContentSize() {
    if (!_clipAndEnableScrolling || !textField) return;
    setContentWidth(textField->get_textWidth());
    double lh = lineHeight();
    // Without a measurable line the height is a plain 4; fmod with a zero divisor would give NaN.
    setContentHeight(lh <= 0 ? 4 : textField->get_textHeight() + std::fmod(heightOrZero() - 4, lh));
}

// ---- Passes ----

void EditableText::commitProperties() {
    // A field made during this pass knows none of the stored settings, so all five are marked for
    // writing.
    if (!textField) {
        editableChanged = true;
        displayAsPasswordChanged = true;
        maxCharsChanged = true;
        multilineChanged = true;
        restrictChanged = true;
    }
    // Must come before the base pass: it acts only while the field has laid nothing out. The code
    // after the base pass uses textField unchecked and relies on that pass having made one.
    bool narrowed = narrowBesideVerticalBar();
    TextBase::commitProperties();
    if (editableChanged) {
        textField->set_type(_editable ? TextFieldType::INPUT : TextFieldType::DYNAMIC);
        editableChanged = false;
    }
    if (displayAsPasswordChanged) {
        textField->set_displayAsPassword(_displayAsPassword);
        displayAsPasswordChanged = false;
    }
    if (maxCharsChanged) {
        textField->maxChars = _maxChars;
        maxCharsChanged = false;
    }
    // The measure reads the line mode and the default sizes: a change measures again.
    bool remeasure = false;
    if (multilineChanged) {
        textField->set_multiline(_multiline);
        // Wrapping follows the line mode, so a single-line field never wraps.
        textField->set_wordWrap(_multiline);
        multilineChanged = false;
        remeasure = true;
    }
    if (restrictChanged) {
        textField->restrict = _ajc_restrict;
        restrictChanged = false;
    }
    if (heightInLinesChanged) {
        heightInLinesChanged = false;
        // NaN means no size was asked for, and measure falls back to its own default.
        if (std::isnan(_heightInLines)) {
            defaultHeight = NAN;
        } else {
            double lh;
            if (textField->get_length() < 1) {
                // An empty field has no line to measure: measure "M" and take it out again.
                textField->set_DOLLAR_text("M");
                lh = textField->getLineMetrics(0)->height;
                textField->set_DOLLAR_text("");
            } else {
                lh = textField->getLineMetrics(0)->height;
            }
            // Three lines of height 18 give 3 * 18 + 4 = 58.
            defaultHeight = double(countOf(_heightInLines)) * lh + 4;
        }
        remeasure = true;
    }
    if (widthInCharsChanged) {
        widthInCharsChanged = false;
        // Ten characters at font size 12 give 12 * 10 + 5 = 125, whatever the glyphs' real widths.
        defaultWidth = std::isnan(_widthInChars) ? NAN : double(get_size()) * countOf(_widthInChars) + 5;
        remeasure = true;
    }
    if (remeasure) invalidateSize();
    // The content size the scroller decides the bar by, from the one layout.
    if (narrowed) updateContentSize();
}

bool EditableText::narrowBesideVerticalBar() {
    // An explicit width is the caller's choice and is left alone.
    if (!textField || !_clipAndEnableScrolling || !std::isnan(get_explicitWidth())) return false;
    if (textField->get_length() == 0 || !textField->layout().nothingLaidOut()) return false;
    auto* group = dynamic_cast<UIComponent*>(get_parent());
    auto* scroller = group ? dynamic_cast<Scroller*>(group->get_parent()) : nullptr;
    // The scroller is looked for exactly two levels up and must have this very text as its
    // viewport; any other nesting leaves the width unchanged.
    if (!scroller || scroller->get_viewport() != static_cast<IViewport*>(this)) return false;
    VScrollBar* bar = scroller->verticalScrollBar.get();
    if (!bar || bar->get_visible() || scroller->get_verticalScrollPolicy() != "auto") return false;
    // The scroller takes the bar's width, less the inset it keeps anyway, from the viewport.
    double inset = scroller->get_minViewportInset();
    // With width 200, inset 2 and a bar 12 wide, the field gets 200 - (12 - 2) = 190. A bar no
    // wider than the inset takes nothing, and the next test then gives up; its negated form also
    // turns away NaN.
    double narrower = get_width() - (std::max(inset, bar->get_preferredWidth()) - inset);
    if (!(narrower > 0) || narrower >= get_width()) return false;
    textField->set_DOLLAR_width(narrower);
    // The display pass gives the field the width the scroller settles on.
    invalidateDisplayList();
    return true;
}

// Type and line mode are set at once; masking, length limit and restriction reach a new field
// through the flags commitProperties raises.
void EditableText::createTextField() {
    TextBase::createTextField();
    textField->set_type(_editable ? TextFieldType::INPUT : TextFieldType::DYNAMIC);
    textField->set_multiline(_multiline);
    textField->set_wordWrap(_multiline);
    textField->addEventListener(Event::CHANGE, bindMethod(this, &EditableText::textField_changeHandler));
    textField->addEventListener(Event::SCROLL, bindMethod(this, &EditableText::textField_scrollHandler));
    textField->addEventListener(TextEvent::TEXT_INPUT, bindMethod(this, &EditableText::textField_textInputHandler));
    // Positions set before the field existed were only stored, so they are applied here.
    if (_clipAndEnableScrolling) {
        textField->set_scrollH(saturateToInt(_horizontalScrollPosition));
        textField->set_scrollV(getScrollVByVertitcalPos(_verticalScrollPosition));
    }
}

void EditableText::measure() {
    set_measuredWidth(std::isnan(defaultWidth) ? 160 : defaultWidth);
    // Kept as the controls expect: a limited field is never measured wider than its text.
    if (_maxChars != 0 && textField) set_measuredWidth(std::min(get_measuredWidth(), textField->get_textWidth()));
    // Only a multiline text takes its height from heightInLines; a single line follows the height
    // of its text.
    if (_multiline) set_measuredHeight(std::isnan(defaultHeight) ? 44 : defaultHeight);
    else set_measuredHeight(textField ? textField->get_textHeight() : 0);
}

void EditableText::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    // Resizing can make the field scroll by itself. The flag keeps such scrolls out of the stored
    // positions while the field's own position is saved, the base pass runs and the position is
    // put back. The content size is renewed in between, as its part line depends on the new
    // height.
    isValidating = true;
    double h = textField ? textField->get_scrollH() : 0;
    int v = textField ? textField->get_scrollV() : 1;
    TextBase::updateDisplayList(unscaledWidth, unscaledHeight);
    updateContentSize();
    textField->set_scrollH(h);
    textField->set_scrollV(v);
    isValidating = false;
}

// ---- The field's events ----

void EditableText::textField_changeHandler(Event* event) {
    textFieldTyped();
    // The field's event stops here and a fresh one goes out from the component, so listeners on
    // the component get its own event. The content size is renewed at once, without waiting for
    // the passes just asked for.
    if (event) event->stopImmediatePropagation();
    dispatchEvent(make<Event>(Event::CHANGE, false, false));
    invalidateSize();
    invalidateDisplayList();
    updateContentSize();
}

void EditableText::textField_scrollHandler(Event*) {
    // Without clipping the field scrolls on its own and the stored positions stay.
    if (isValidating || !_clipAndEnableScrolling || !textField) return;
    set_horizontalScrollPosition(textField->get_scrollH());
    set_verticalScrollPosition(getVerticalPosByScrollV(textField->get_scrollV()));
}

void EditableText::textField_textInputHandler(Event* event) {
    auto* te = dynamic_cast<TextEvent*>(event);
    if (!te) return;
    te->stopImmediatePropagation();
    // The copy is cancelable, and a listener's refusal is carried back to the field's event;
    // without that the text would go in although a listener had prevented it.
    auto own = make<TextEvent>(TextEvent::TEXT_INPUT, false, true, te->text);
    dispatchEvent(own);
    if (own->isDefaultPrevented()) te->preventDefault();
}

RT_REGISTER_CLASS(EditableText, "org.zavevuzo.kivUI.components.EditableText", TextBase) {
    using C = EditableText;
    b.implements(IEditableText::staticClass());
    b.implements(IViewport::staticClass());
    RT_PROP(displayAsPassword);
    RT_FIELD(displayAsPasswordChanged);
    RT_FIELD(pendingEditable);
    RT_PROP(editable);
    RT_FIELD(editableChanged);
    RT_PROP(maxChars);
    RT_FIELD(maxCharsChanged);
    RT_PROP(multiline);
    RT_FIELD(multilineChanged);
    // Registered by hand because the member behind it is not named after the property.
    b.prop("restrict", &C::_ajc_restrict, &C::get_restrict, &C::set_restrict);
    RT_FIELD(restrictChanged);
    RT_PROP(heightInLines);
    RT_FIELD(heightInLinesChanged);
    RT_PROP(widthInChars);
    RT_FIELD(widthInCharsChanged);
    // Read-only as properties: the content sizes change through setContentWidth and
    // setContentHeight, which also announce the change.
    RT_PROP_READONLY(contentWidth);
    RT_PROP_READONLY(contentHeight);
    RT_PROP(horizontalScrollPosition);
    RT_PROP(verticalScrollPosition);
    RT_PROP(clipAndEnableScrolling);
    RT_FIELD(defaultHeight);
    RT_FIELD(defaultWidth);
    RT_FIELD(isValidating);
    RT_ACCESSORS(textColor);
    RT_ACCESSORS(selectable);
    RT_METHOD(set_enabled);
    RT_METHOD(set_size);
    RT_METHOD(set_leading);
    RT_GETTER(selectionBeginIndex);
    RT_GETTER(selectionEndIndex);
    RT_GETTER(caretIndex);
    RT_METHOD(setSelection);
    RT_METHOD(selectAll);
    RT_METHOD(setContentWidth);
    RT_METHOD(setContentHeight);
    RT_METHOD(getHorizontalScrollPositionDelta);
    RT_METHOD(getVerticalScrollPositionDelta);
    RT_METHOD(getScrollVByVertitcalPos);
    RT_METHOD(getVerticalPosByScrollV);
    RT_METHOD(getVScrollDelta);
    RT_METHOD(updateContentSize);
    RT_METHOD(commitProperties);
    RT_METHOD(createTextField);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
    RT_METHOD(textField_changeHandler);
    RT_METHOD(textField_scrollHandler);
    RT_METHOD(textField_textInputHandler);
}
