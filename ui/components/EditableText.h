#pragma once
// The framework's editable text element: a text component whose field can be typed into,
// masked, limited in length and characters, sized by characters and lines, and scrolled
// as a viewport. Settings are pushed into the field in the properties pass, in a fixed
// order; the field scrolls by whole lines, the viewport by pixels, and the line mapping
// below turns one into the other.
#include "ui/core/IEditableText.h"
#include "ui/core/IViewport.h"
#include "ui/text/TextBase.h"

class TextEvent;

class EditableText : public TextBase, public virtual IEditableText, public virtual IViewport {
    RT_CLASS(EditableText)
public:
    EditableText();

    // ---- Deferred field settings (declaration order) ----
    double defaultHeight = NAN;
    double defaultWidth = NAN;

    // ---- Properties ----
    bool get_displayAsPassword() override { return _displayAsPassword; }
    bool set_displayAsPassword(bool value) override;
    bool get_editable() override { return get_enabled() ? _editable : pendingEditable; }
    bool set_editable(bool value) override;
    int get_maxChars() override { return _maxChars; }
    int set_maxChars(int value) override;
    bool get_multiline() override { return _multiline; }
    bool set_multiline(bool value) override;
    Dynamic get_restrict() override { return _ajc_restrict; }
    Dynamic set_restrict(const Dynamic& value) override;
    double get_heightInLines() override { return _heightInLines; }
    double set_heightInLines(double value) override;
    double get_widthInChars() override { return _widthInChars; }
    double set_widthInChars(double value) override;
    unsigned get_textColor() override { return TextBase::get_textColor(); }
    unsigned set_textColor(unsigned value) override { return TextBase::set_textColor(value); }
    bool get_selectable() override { return TextBase::get_selectable(); }
    bool set_selectable(bool value) override { return TextBase::set_selectable(value); }

    bool set_enabled(bool value) override;
    unsigned set_size(unsigned value) override;
    int set_leading(int value) override;

    // ---- Selection (the field's, after pending settings reached it) ----
    int get_selectionBeginIndex() override;
    int get_selectionEndIndex() override;
    int get_caretIndex() override;
    void setSelection(int beginIndex, int endIndex) override;
    void selectAll() override;

    // ---- Viewport ----
    double get_contentWidth() override { return _contentWidth; }
    double get_contentHeight() override { return _contentHeight; }
    void setContentWidth(double value);
    void setContentHeight(double value);
    double get_horizontalScrollPosition() override { return _horizontalScrollPosition; }
    double set_horizontalScrollPosition(double value) override;
    double get_verticalScrollPosition() override { return _verticalScrollPosition; }
    double set_verticalScrollPosition(double value) override;
    bool get_clipAndEnableScrolling() override { return _clipAndEnableScrolling; }
    bool set_clipAndEnableScrolling(bool value) override;
    double getHorizontalScrollPositionDelta(int navigationUnit) override;
    double getVerticalScrollPositionDelta(int navigationUnit) override;

    // ---- Lines and pixels (the field scrolls by lines, from 1) ----
    int getScrollVByVertitcalPos(double value);
    double getVerticalPosByScrollV(int scrollV);
    double getVScrollDelta(int numLines);
    void updateContentSize();

    // ---- Passes ----
    void commitProperties() override;
    void createTextField() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    // ---- The field's events ----
    void textField_changeHandler(Event* event);
    void textField_scrollHandler(Event* event);
    void textField_textInputHandler(Event* event);

private:
    // The editable value kept while disabled.
    bool pendingEditable = true;
    // Inside updateDisplayList: the field's scroll events are its own resizing.
    bool isValidating = false;
    bool _displayAsPassword = false;
    bool displayAsPasswordChanged = true;
    // The editable value in force (false while disabled).
    bool _editable = true;
    bool editableChanged = false;
    int _maxChars = 0;
    bool maxCharsChanged = false;
    bool _multiline = true;
    bool multilineChanged = false;
    // Null allows every character.
    Dynamic _ajc_restrict;
    bool restrictChanged = false;
    double _heightInLines = NAN;
    bool heightInLinesChanged = false;
    double _widthInChars = NAN;
    bool widthInCharsChanged = false;
    double _contentWidth = 0;
    double _contentHeight = 0;
    double _horizontalScrollPosition = 0;
    double _verticalScrollPosition = 0;
    bool _clipAndEnableScrolling = false;

    // A text that no layout has seen yet, in a scroller whose automatic vertical bar is
    // hidden, is given the width the bar would leave: a text that brings the bar in is laid
    // out once; one that fits is laid out again at the full width, cheaply as it is short.
    // True when the field was narrowed.
    bool narrowBesideVerticalBar();
    // Height of the field's first line; 0 when it has none to measure.
    double lineHeight();
    // The largest vertical scroll position: the text's height plus the part line below it.
    double maxVerticalPos(double lh);
    double heightOrZero();
};
