#pragma once
// A box of text laid out by the text engine (Pango): plain or HTML text with formats by
// character range, scrolling, selection, and, for type "input", editing by the user
// (typing, caret keys by character, line and page, shift selection, deletion, the
// clipboard). All indices count Unicode code points. New fields start from the system's
// default text format. Every change of scrollV or scrollH is announced as "scroll".
#include <cmath>
#include "kit/display/InteractiveObject.h"
#include "kit/text/TextFormat.h"
#include "kit/text/TextLayout.h"
#include "kit/text/TextLineMetrics.h"

class Event;
class MouseEvent;

class TextField : public InteractiveObject {
    RT_CLASS(TextField)
public:
    TextField();

    // ---- Text ----
    virtual String get_text();
    // "\n" and "\r\n" become "\r", the paragraph break. The text takes the default format.
    virtual void set_text(const String& v);
    virtual String get_htmlText();
    // P (ALIGN), FONT (FACE, SIZE, COLOR, LETTERSPACING, KERNING), B, I, U, A (HREF,
    // TARGET), BR and the usual entities; other tags are dropped, their text kept.
    virtual void set_htmlText(const String& v);
    int get_length() const { return _layout.length(); }
    virtual void appendText(const String& newText);
    virtual void replaceText(int beginIndex, int endIndex, const String& newText);
    virtual void replaceSelectedText(const String& value);
    // Rich text (the htmlText subset) in place of [beginIndex, endIndex).
    virtual void insertXMLText(int beginIndex, int endIndex, const String& richText, bool pasting = false);

    // ---- Formats ----
    Ref<TextFormat> get_defaultTextFormat() const { return _defaultFormat->clone(); }
    void set_defaultTextFormat(TextFormat* f);
    // -1 for both: the whole text; a begin beyond the text or end before begin throws RangeError 2006.
    virtual void setTextFormat(TextFormat* format, int beginIndex = -1, int endIndex = -1);
    Ref<TextFormat> getTextFormat(int beginIndex = -1, int endIndex = -1);
    uint32_t get_textColor() const;
    void set_textColor(uint32_t c);

    // ---- Box and options ----
    double get_width() override { return _w; }
    void set_width(double v) override;
    double get_height() override { return _h; }
    void set_height(double v) override;
    String get_type() const { return _type; }
    void set_type(const String& v);
    String get_autoSize() const { return _autoSize; }
    void set_autoSize(const String& v);
    bool get_wordWrap() const { return _wordWrap; }
    void set_wordWrap(bool v);
    bool get_multiline() const { return _multiline; }
    void set_multiline(bool v) { _multiline = v; }
    bool get_displayAsPassword() const { return _password; }
    void set_displayAsPassword(bool v);
    bool selectable = true;
    bool embedFonts = false;
    bool condenseWhite = false;
    bool mouseWheelEnabled = true;
    String antiAliasType = "normal";
    bool get_background() const { return _background; }
    void set_background(bool v);
    uint32_t get_backgroundColor() const { return _backgroundColor; }
    void set_backgroundColor(uint32_t v);
    bool get_border() const { return _border; }
    void set_border(bool v);
    uint32_t get_borderColor() const { return _borderColor; }
    void set_borderColor(uint32_t v);
    // 0: no limit; applies to what the user types or pastes.
    int maxChars = 0;
    // Characters the user may enter, as ranges "a-z0-9"; "^" excludes what follows, "\\" escapes; null allows all.
    Dynamic restrict;

    // ---- Measurements (without the 2-pixel gutter) ----
    virtual double get_textWidth();
    virtual double get_textHeight();
    int get_numLines();
    Ref<TextLineMetrics> getLineMetrics(int lineIndex);
    int getLineOffset(int lineIndex);
    int getLineLength(int lineIndex);
    String getLineText(int lineIndex);
    int getLineIndexOfChar(int charIndex);
    int getCharIndexAtPoint(double x, double y);

    // ---- Scrolling (scrollV counts lines from 1) ----
    int get_scrollV() const { return _scrollV; }
    void set_scrollV(int v);
    int get_maxScrollV();
    int get_bottomScrollV();
    double get_scrollH() const { return _scrollH; }
    void set_scrollH(double v);
    double get_maxScrollH();

    // ---- Selection ----
    int get_selectionBeginIndex() const { return std::min(_selAnchor, _caret); }
    int get_selectionEndIndex() const { return std::max(_selAnchor, _caret); }
    int get_caretIndex() const { return _caret; }
    void setSelection(int beginIndex, int endIndex);

    // ---- Drag selection, listening on the stage while the button is down ----
    void stage_onMouseMove(Event* e);
    void stage_onMouseUp(Event* e);

    // ---- Kit internals ----
    Bounds contentBounds(bool withStrokes) override;
    bool contentHit(double x, double y) override;
    bool canTakeFocus() override;
    void nativeKeyAction(KeyboardEvent* event) override;
    void nativeTextInput(const String& text) override;
    void renderContent(Painter painter, double alpha);
    TextLayout& layout() { return _layout; }
    // The text the clipboard holds (copy and cut put it there, paste reads it).
    static String clipboardText();
    static void setClipboardText(const String& s);
    // A window hands the desktop's clipboard in; null functions fall back to the kit's own.
    using ClipboardGet = String (*)();
    using ClipboardSet = void (*)(const String&);
    static void setDesktopClipboard(ClipboardGet get, ClipboardSet set);

private:
    void onMouseDown(Event* e);
    void onFocusIn(Event* e);
    void onFocusOut(Event* e);
    void changed();
    void autoSizeNow();
    void clampScroll();
    void scrollToCaret();
    // Stores the scroll and sends "scroll" when either part changed.
    void scrollTo(int v, double h);
    // The caret moved by lines (negative: up), keeping the column it started from.
    int caretByLines(int lines);
    int visibleLines();
    // The user's edit: restrict and maxChars applied, cancelable "textInput" already passed.
    void userInsert(const String& text);
    void userDeleteSelection();
    String filterRestrict(const std::u32string& s) const;

    TextLayout _layout;
    Ref<TextFormat> _defaultFormat;
    String _type = "dynamic";
    String _autoSize = "none";
    bool _wordWrap = false, _multiline = false, _password = false;
    bool _background = false, _border = false;
    uint32_t _backgroundColor = 0xFFFFFF, _borderColor = 0;
    double _w = 100, _h = 100;
    int _scrollV = 1;
    double _scrollH = 0;
    int _selAnchor = 0, _caret = 0;
    bool _focused = false;
    bool _dragging = false;
    // Column kept across Up and Down presses; NaN after any other move.
    double _goalX = NAN;
};
