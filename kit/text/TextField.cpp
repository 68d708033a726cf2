/*
 * Edits the text of a box, scrolls it, selects in it and paints it. Edits of the characters
 * replace a range in _layout, fit _selAnchor and _caret to the result and end in changed(), which
 * settles the box and the scroll. Keys, typed text and pastes become replaceText calls followed by
 * a change event. A mouse drag moves only the caret, so the anchor stays put and the selection is
 * what lies between them. Scroll changes meet in scrollTo, which sends the scroll event. For
 * painting, renderContent hands scroll, selection and caret to the layout.
 */
#include "kit/text/TextField.h"
#include <algorithm>
#include <cmath>
#include "kit/text/CodePoints.h"
#include "kit/display/Error.h"
#include "kit/events/FocusEvent.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/display/Painter.h"
#include "kit/display/Stage.h"
#include "kit/events/TextEvent.h"
#include "kit/text/TextFieldHtml.h"
#include "kit/geom/Point.h"
#include "platform/SystemFonts.h"
#include "runtime/Bind.h"
#include "runtime/Exception.h"
#include "runtime/ClassBuilder.h"

namespace {

// Shared by all fields. It is written on every copy but read only while no desktop getter is
// installed.
String gClipboard;
TextField::ClipboardGet gDesktopGet = nullptr;
TextField::ClipboardSet gDesktopSet = nullptr;

// Line breaks of any kind become the paragraph break "\r".
std::u32string normalizeBreaks(std::u32string s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // In "a\r\nb" the "\r" is skipped because "\n" follows, and the "\n" then becomes "\r", so
        // the pair counts as one character: "a\rb". A lone "\r" passes unchanged.
        if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') continue;
        out += s[i] == U'\n' ? U'\r' : s[i];
    }
    return out;
}

}  // namespace

TextField::TextField() {
    _defaultFormat = SystemFonts::defaultTextFormat()->clone();
    _layout.setParagraphFallback(_defaultFormat);
    _layout.setWidth(_w);
    _layout.setHeight(_h);
    // Closures, not bound methods: binding would retain the field while it is still being
    // built (count 0) and free it again. The field owns them, so they never outlive it.
    auto self = this;
    // Adapts an event method to the listener signature. A call without arguments reaches the
    // method as a null event, so handlers must cope with null.
    auto on = [self](void (TextField::*fn)(Event*)) {
        return closure([self, fn](const DynArgs& a) {
            (self->*fn)(a.empty() ? nullptr : a[0].as<Event>());
            return Dynamic();
        });
    };
    addEventListener(MouseEvent::MOUSE_DOWN, on(&TextField::onMouseDown));
    addEventListener(FocusEvent::FOCUS_IN, on(&TextField::onFocusIn));
    addEventListener(FocusEvent::FOCUS_OUT, on(&TextField::onFocusOut));
}

String TextField::clipboardText() { return gDesktopGet ? gDesktopGet() : gClipboard; }

void TextField::setClipboardText(const String& s) {
    gClipboard = s;
    if (gDesktopSet) gDesktopSet(s);
}

void TextField::setDesktopClipboard(ClipboardGet get, ClipboardSet set) {
    gDesktopGet = get;
    gDesktopSet = set;
}

// The order matters: autoSizeNow may change the box, and the scroll limits that clampScroll
// applies are computed from the box.
void TextField::changed() {
    markDisplayChanged();
    autoSizeNow();
    clampScroll();
}

// ---- Text ----

String TextField::get_text() { return _layout.text(); }

void TextField::set_text(const String& v) {
    // The clone keeps the stored text apart from _defaultFormat, which set_textColor later changes
    // in place.
    _layout.replace(0, _layout.length(), normalizeBreaks(CodePoints::decode(v)), _defaultFormat->clone());
    // The caret keeps its index if the new text is long enough, otherwise it moves to the end:
    // caret 8 with a new text of 5 characters gives 5. Any selection collapses onto it.
    _selAnchor = _caret = std::min(_caret, _layout.length());
    _selAnchor = _caret;
    changed();
}

String TextField::get_htmlText() { return TextFieldHtml::write(_layout, _defaultFormat.get()); }

void TextField::set_htmlText(const String& v) {
    TextFieldHtml::Parsed r = TextFieldHtml::parse(v, *_defaultFormat, condenseWhite);
    _layout.replace(0, _layout.length(), r.chars, r.formats);
    _selAnchor = _caret = 0;
    changed();
}

void TextField::insertXMLText(int beginIndex, int endIndex, const String& richText, bool) {
    // The markup is parsed over the format found at beginIndex, so what the tags leave unset
    // matches the surrounding text.
    TextFormat* base = _layout.formatAt(beginIndex);
    TextFieldHtml::Parsed r = TextFieldHtml::parse(richText, base ? *base : *_defaultFormat, condenseWhite);
    // The end is clamped to no less than b, so a reversed range such as (5, 2) turns into an
    // insertion at 5.
    int b = std::clamp(beginIndex, 0, _layout.length()), e = std::clamp(endIndex, b, _layout.length());
    _layout.replace(b, e, r.chars, r.formats);
    _selAnchor = _caret = b + int(r.chars.size());
    changed();
}

void TextField::appendText(const String& newText) {
    int n = _layout.length();
    replaceText(n, n, newText);
}

void TextField::replaceText(int beginIndex, int endIndex, const String& newText) {
    // The format is looked up before the replace, because at index 0 it comes from a character
    // that may be about to go.
    int n = _layout.length();
    int b = std::clamp(beginIndex, 0, n), e = std::clamp(endIndex, b, n);
    // Inserted text takes the format of the character before it, else the default.
    TextFormat* f = b > 0 ? _layout.formatAt(b - 1) : (n > 0 ? _layout.formatAt(0) : nullptr);
    std::u32string s = normalizeBreaks(CodePoints::decode(newText));
    _layout.replace(b, e, s, f ? Ref<TextFormat>(f) : _defaultFormat->clone());
    // Keeps both selection ends on the same text. Replacing [2, 5) by one character gives delta
    // -2: an index of 7 becomes 5, one inside the range, such as 4, becomes 3, just after the new
    // text, and 2 stays. For a pure insertion at the caret, i equals e, so the caret ends up
    // behind the inserted text.
    int delta = int(s.size()) - (e - b);
    auto shift = [&](int& i) {
        if (i >= e) i += delta;
        else if (i > b) i = b + int(s.size());
    };
    shift(_selAnchor);
    shift(_caret);
    changed();
}

void TextField::replaceSelectedText(const String& value) {
    int b = get_selectionBeginIndex(), e = get_selectionEndIndex();
    replaceText(b, e, value);
    // replaceText leaves the start of a selection at b and moves its end behind the new text,
    // which would stay selected. Both ends are therefore set behind it. The length is taken after
    // normalizing, since "\r\n" is stored as one character.
    _selAnchor = _caret = b + int(normalizeBreaks(CodePoints::decode(value)).size());
}

// ---- Formats ----

void TextField::set_defaultTextFormat(TextFormat* f) {
    if (!f) throwFault(Fault::NullObjectReference);
    // The layers go from general to specific: system format, this field's current default, then f.
    // A new object results, so the layout must be given it again below. Characters already in the
    // text keep their formats.
    Ref<TextFormat> merged = SystemFonts::defaultTextFormat()->clone();
    merged->mergeFrom(*_defaultFormat);
    merged->mergeFrom(*f);
    _defaultFormat = merged;
    _layout.setParagraphFallback(_defaultFormat);
    markDisplayChanged();
}

void TextField::setTextFormat(TextFormat* format, int beginIndex, int endIndex) {
    if (!format) throwFault(Fault::NullObjectReference);
    int n = _layout.length();
    if (beginIndex == -1 && endIndex == -1) {
        beginIndex = 0;
        endIndex = n;
    } else if (endIndex == -1) {
        // A begin alone means one character: (3, -1) covers [3, 4). A begin equal to the length
        // then fails the check below, because the end lies one past the text.
        endIndex = beginIndex + 1;
    }
    if (beginIndex < 0 || beginIndex > n || endIndex > n || endIndex < beginIndex)
        RangeError::raise("The supplied index is out of bounds.", 2006);
    _layout.applyFormat(beginIndex, endIndex, *format);
    changed();
}

Ref<TextFormat> TextField::getTextFormat(int beginIndex, int endIndex) {
    int n = _layout.length();
    if (beginIndex == -1 && endIndex == -1) {
        beginIndex = 0;
        endIndex = n;
    } else if (endIndex == -1) {
        endIndex = beginIndex + 1;
    }
    if (beginIndex < 0 || beginIndex > n || endIndex > n || endIndex < beginIndex)
        RangeError::raise("The supplied index is out of bounds.", 2006);
    // The range check comes first, so on an empty text getTextFormat(0) raises an error while the
    // call without indices gets here. The clone lets the caller change the result without touching
    // the default.
    if (n == 0) return _defaultFormat->clone();
    return _layout.commonFormat(beginIndex, endIndex);
}

// Reports the colour of the first character, even when later ones differ. An empty text reports
// the default format's colour.
uint32_t TextField::get_textColor() const {
    TextFormat* f = _layout.formatAt(0);
    return (f ? f : _defaultFormat.get())->colorOr(0);
}

void TextField::set_textColor(uint32_t c) {
    _defaultFormat->color = Dynamic(int(c & 0xFFFFFF));
    // Only the colour is set in this format, so applying it leaves fonts, sizes and styles of the
    // existing text alone. The mask drops bits above the 24 colour bits: 0xFF112233 becomes
    // 0x112233.
    TextFormat f;
    f.color = Dynamic(int(c & 0xFFFFFF));
    _layout.applyFormat(0, _layout.length(), f);
    markDisplayChanged();
}

// ---- Box and options ----

void TextField::set_width(double v) {
    // Written as !(v >= 0) so that NaN is refused too, as every comparison with NaN is false.
    // Refused values leave the box as it was. With autoSize on and wordWrap off, changed()
    // replaces the width given here by the text's own.
    if (!(v >= 0) || !std::isfinite(v)) return;
    _w = v;
    _layout.setWidth(v);
    changed();
}

void TextField::set_height(double v) {
    if (!(v >= 0) || !std::isfinite(v)) return;
    _h = v;
    _layout.setHeight(v);
    changed();
}

void TextField::set_type(const String& v) {
    if (v != "dynamic" && v != "input") ArgumentError::raise("Parameter type must be one of the accepted values.", 2008);
    _type = v;
}

void TextField::set_autoSize(const String& v) {
    if (v != "none" && v != "left" && v != "center" && v != "right")
        ArgumentError::raise("Parameter autoSize must be one of the accepted values.", 2008);
    _autoSize = v;
    changed();
}

void TextField::set_wordWrap(bool v) {
    _wordWrap = v;
    _layout.setWordWrap(v);
    changed();
}

void TextField::set_displayAsPassword(bool v) {
    _password = v;
    // The layout only handles the display; _password itself also stops copy and cut in
    // nativeKeyAction.
    _layout.setPassword(v);
    changed();
}

void TextField::set_background(bool v) { _background = v; markDisplayChanged(); }
void TextField::set_backgroundColor(uint32_t v) { _backgroundColor = v & 0xFFFFFF; markDisplayChanged(); }
void TextField::set_border(bool v) { _border = v; markDisplayChanged(); }
void TextField::set_borderColor(uint32_t v) { _borderColor = v & 0xFFFFFF; markDisplayChanged(); }

// Writes _w and _h directly, because set_width and set_height call changed(), which would come
// back here without end. A text height of 14.2 gives 15 plus a gutter above and below.
void TextField::autoSizeNow() {
    if (_autoSize == "none") return;
    double oldW = _w;
    double h = std::ceil(_layout.textHeight()) + 2 * TextLayout::GUTTER;
    // With wrapping on, the width decides where lines break, so it is kept and only the height
    // follows the text.
    if (!_wordWrap) {
        double w = std::ceil(_layout.textWidth()) + 2 * TextLayout::GUTTER;
        _w = w;
        _layout.setWidth(w);
        // Moves x so that the chosen side stays in place. When the width goes from 100 to 60,
        // "center" adds 20 to x and "right" adds 40; "left" needs no move.
        if (_autoSize == "center") set_x(get_x() + (oldW - w) / 2);
        else if (_autoSize == "right") set_x(get_x() + oldW - w);
    }
    _h = h;
    _layout.setHeight(h);
}

// ---- Measurements ----

double TextField::get_textWidth() { return _layout.textWidth(); }
double TextField::get_textHeight() { return _layout.textHeight(); }
int TextField::get_numLines() { return _layout.numLines(); }

static void checkLine(TextLayout& l, int i) {
    // With no lines laid out, every index is refused, so callers may index lines() directly after
    // this check.
    if (i < 0 || i >= l.numLines()) RangeError::raise("The supplied index is out of bounds.", 2006);
}

Ref<TextLineMetrics> TextField::getLineMetrics(int i) {
    checkLine(_layout, i);
    const auto& l = _layout.lines()[size_t(i)];
    return make<TextLineMetrics>(l.x, l.width, l.height, l.ascent, l.descent, l.leading);
}

int TextField::getLineOffset(int i) {
    checkLine(_layout, i);
    return _layout.lines()[size_t(i)].offset;
}

int TextField::getLineLength(int i) {
    checkLine(_layout, i);
    return _layout.lines()[size_t(i)].length;
}

String TextField::getLineText(int i) {
    checkLine(_layout, i);
    const auto& l = _layout.lines()[size_t(i)];
    // A line's length counts the "\r" that ends its paragraph, so the returned text can end in
    // one.
    return CodePoints::encode(_layout.chars().substr(size_t(l.offset), size_t(l.length)));
}

int TextField::getLineIndexOfChar(int c) {
    // Unlike the getters that take a line index, this one answers -1 rather than raising. An index
    // equal to the length is already outside.
    if (c < 0 || c >= _layout.length()) return -1;
    return _layout.lineOfChar(c);
}

int TextField::getCharIndexAtPoint(double x, double y) { return _layout.charIndexAtPoint(x, y, _scrollH, _scrollV); }

// ---- Scrolling ----

int TextField::get_maxScrollV() {
    const auto& lines = _layout.lines();
    double visible = _h - 2 * TextLayout::GUTTER;
    int n = int(lines.size());
    if (n == 0) return 1;
    double bottom = lines.back().y + lines.back().ascent + lines.back().descent;
    // The first line from which the rest of the text fits.
    auto it = std::lower_bound(lines.begin(), lines.end(), bottom - visible - 0.5,
                               [](const TextLayout::Line& l, double y) { return l.y < y; });
    // A last line taller than the box makes the search run off the end, giving n + 1; the limit
    // keeps the last line reachable.
    return std::min(n, int(it - lines.begin()) + 1);
}

int TextField::get_bottomScrollV() {
    const auto& lines = _layout.lines();
    if (lines.empty()) return 1;
    // The clamp keeps the index valid when the text has fewer lines than _scrollV.
    double top = lines[size_t(std::clamp(_scrollV - 1, 0, int(lines.size()) - 1))].y;
    double visible = _h - 2 * TextLayout::GUTTER;
    int last = _scrollV;
    for (int i = _scrollV - 1; i < int(lines.size()); ++i) {
        if (lines[size_t(i)].y - top > visible + 0.5) break;
        if (lines[size_t(i)].y + lines[size_t(i)].ascent + lines[size_t(i)].descent - top <= visible + 0.5) last = i + 1;
    }
    return last;
}

void TextField::set_scrollV(int v) { scrollTo(std::clamp(v, 1, get_maxScrollV()), _scrollH); }

void TextField::scrollTo(int v, double h) {
    // Without this test a listener that sets the same position again would trigger another event.
    // The fields are stored before the dispatch, so listeners read the new values.
    if (v == _scrollV && h == _scrollH) return;
    _scrollV = v;
    _scrollH = h;
    markDisplayChanged();
    dispatchEvent(make<Event>(Event::SCROLL, false, false));
}

double TextField::get_maxScrollH() {
    // A text 250.3 wide in a box of 100 with 96 visible leaves 154.3 hidden, rounded up to 155.
    // Text that fits gives 0.
    return std::max(0.0, std::ceil(_layout.textWidth() - (_w - 2 * TextLayout::GUTTER)));
}

void TextField::set_scrollH(double v) {
    // NaN would pass through std::clamp unchanged and never compare equal in scrollTo, so values
    // that are not finite become 0.
    scrollTo(_scrollV, std::clamp(std::isfinite(v) ? v : 0.0, 0.0, get_maxScrollH()));
}

void TextField::clampScroll() {
    // At the origin there is nothing to clamp: a new text is not laid out before its box is known.
    if (_scrollV == 1 && _scrollH == 0) return;
    // Both parts go in one call, so a text that shrinks both ways sends one event, not two.
    scrollTo(std::clamp(_scrollV, 1, get_maxScrollV()), std::clamp(_scrollH, 0.0, get_maxScrollH()));
}

void TextField::scrollToCaret() {
    if (_layout.numLines() == 0) return;
    int line = _layout.lineOfChar(_caret);
    if (line + 1 < _scrollV) set_scrollV(line + 1);
    else if (line + 1 > get_bottomScrollV()) set_scrollV(_scrollV + (line + 1 - get_bottomScrollV()));
    double box[4];
    if (_layout.charBox(_caret, box)) {
        double visible = _w - 2 * TextLayout::GUTTER;
        if (box[0] < _scrollH) set_scrollH(box[0]);
        else if (box[0] > _scrollH + visible) set_scrollH(box[0] - visible);
    }
}

// ---- Selection ----

void TextField::setSelection(int beginIndex, int endIndex) {
    int n = _layout.length();
    // The ends are not sorted: (5, 2) puts the anchor at 5 and the caret at 2, so a later shift
    // move continues from 2. The begin and end getters sort them when read.
    _selAnchor = std::clamp(beginIndex, 0, n);
    _caret = std::clamp(endIndex, 0, n);
    markDisplayChanged();
}

// ---- Mouse ----

void TextField::onMouseDown(Event* e) {
    if (!selectable && _type != "input") return;
    Stage* stage = get_stage();
    auto* me = dynamic_cast<MouseEvent*>(e);
    if (me) {
        int i = _layout.caretIndexAtPoint(me->localX, me->localY, _scrollH, _scrollV);
        _caret = i;
        // With shift held the old anchor stays, so the click extends the selection to the clicked
        // place.
        if (!me->shiftKey) _selAnchor = i;
        markDisplayChanged();
    }
    if (stage) {
        _dragging = true;
        // The moves are heard on the stage because the pointer may leave the box during a drag.
        // stage_onMouseUp must name the same object and method pairs to remove these listeners.
        stage->addEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &TextField::stage_onMouseMove));
        stage->addEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &TextField::stage_onMouseUp));
    }
}

void TextField::stage_onMouseMove(Event* e) {
    if (!_dragging || !get_stage()) return;
    // The pointer position is in stage coordinates and the layout wants local ones. The temporary
    // Point lives until the end of this statement, so passing its raw pointer is valid during the
    // call.
    Ref<Point> p = globalToLocal(make<Point>(Stage::pointerX(), Stage::pointerY()).get());
    int i = _layout.caretIndexAtPoint(p->x, p->y, _scrollH, _scrollV);
    if (i != _caret) {
        _caret = i;
        markDisplayChanged();
    }
    // Past an edge the caret lands on a hidden line or column: bring it in.
    scrollToCaret();
}

void TextField::stage_onMouseUp(Event* e) {
    _dragging = false;
    if (Stage* stage = get_stage()) {
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &TextField::stage_onMouseMove));
        stage->removeEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &TextField::stage_onMouseUp));
    }
}

void TextField::onFocusIn(Event*) {
    _focused = true;
    markDisplayChanged();
}

void TextField::onFocusOut(Event*) {
    _focused = false;
    markDisplayChanged();
}

bool TextField::canTakeFocus() { return _type == "input" || selectable; }

// ---- Editing by the user ----

String TextField::filterRestrict(const std::u32string& s) const {
    // Each character is tested against the whole pattern and the last range that contains it
    // decides. In "a-z^q" the letter q is first allowed, then excluded. A pattern that is not null
    // but has no characters lets nothing through.
    if (restrict.isNull()) return CodePoints::encode(s);
    std::u32string pattern = CodePoints::decode(restrict.toString());
    std::u32string out;
    for (char32_t c : s) {
        // Ranges after "^" exclude; a later plain range allows again.
        bool allowed = false, anyPositive = false, exclude = false;
        for (size_t i = 0; i < pattern.size(); ++i) {
            char32_t a = pattern[i];
            if (a == U'^') {
                exclude = !exclude;
                if (!exclude) continue;
                // A pattern that starts with "^" begins from everything allowed: "^0-9" accepts
                // all but digits. After a plain range, "^" only takes away from what was allowed.
                if (!anyPositive) allowed = true;
                continue;
            }
            // Runs after the "^" test, so "\\^" stands for the character itself.
            if (a == U'\\' && i + 1 < pattern.size()) a = pattern[++i];
            char32_t b = a;
            // A "-" makes a range only when something follows it; in "a-" it is taken as a plain
            // character on the next round.
            if (i + 2 < pattern.size() && pattern[i + 1] == U'-') {
                b = pattern[i + 2];
                if (b == U'\\' && i + 3 < pattern.size()) {
                    b = pattern[i + 3];
                    // One extra step for the escape, so that the index ends on the last character
                    // used and the loop moves on behind it.
                    ++i;
                }
                i += 2;
            }
            if (!exclude) anyPositive = true;
            if (c >= a && c <= b) allowed = !exclude;
        }
        if (allowed) out += c;
    }
    return CodePoints::encode(out);
}

// Sends no event; the caller announces the change once the edit is complete.
void TextField::userDeleteSelection() {
    int b = get_selectionBeginIndex(), e = get_selectionEndIndex();
    if (b == e) return;
    replaceText(b, e, "");
    _selAnchor = _caret = b;
}

void TextField::userInsert(const String& text) {
    std::u32string s = normalizeBreaks(CodePoints::decode(text));
    // A single-line field drops breaks instead of replacing them: "ab\ncd" goes in as "abcd".
    if (!_multiline) s.erase(std::remove(s.begin(), s.end(), U'\r'), s.end());
    String allowed = filterRestrict(s);
    std::u32string a = CodePoints::decode(allowed);
    int b = get_selectionBeginIndex(), e = get_selectionEndIndex();
    if (maxChars > 0) {
        // Selected characters are about to be replaced, so they don't count. With maxChars 10, 9
        // characters and 2 of them selected, room is 10 - 7 = 3, and a paste of 5 is cut to 3.
        // Text set by the program may already exceed the limit, which makes room negative.
        int room = maxChars - (_layout.length() - (e - b));
        if (room <= 0) return;
        if (int(a.size()) > room) a.resize(size_t(room));
    }
    if (a.empty() && b == e) return;
    replaceText(b, e, CodePoints::encode(a));
    _selAnchor = _caret = b + int(a.size());
    scrollToCaret();
    // Sent last, so that listeners find the text, caret and scroll already settled.
    dispatchEvent(make<Event>(Event::CHANGE, true, false));
}

void TextField::nativeTextInput(const String& text) {
    if (_type != "input") return;
    userInsert(text);
}

// At least one, so the page keys move even in a box too small for a line.
int TextField::visibleLines() { return std::max(1, get_bottomScrollV() - _scrollV + 1); }

int TextField::caretByLines(int lines) {
    const auto& all = _layout.lines();
    if (all.empty()) return _caret;
    int line = _layout.lineOfChar(_caret);
    int target = std::clamp(line + lines, 0, int(all.size()) - 1);
    if (target == line) return _caret;
    // Only the first vertical step measures the column. Later steps reuse it, so a caret that
    // passes a short line returns to its old column on a longer one.
    if (std::isnan(_goalX)) {
        double box[4];
        _goalX = _layout.charBox(_caret, box) ? box[0] + TextLayout::GUTTER : 0;
    }
    const auto& l = all[size_t(target)];
    return _layout.caretIndexAtPoint(_goalX, TextLayout::GUTTER + l.y + l.height / 2, 0, 1);
}

void TextField::nativeKeyAction(KeyboardEvent* e) {
    if (!e) return;
    int n = _layout.length();
    bool editable = _type == "input";
    bool shift = e->shiftKey;
    // The kept column is forgotten for every key; only the vertical keys put it back.
    double goal = _goalX;
    _goalX = NAN;
    auto moveTo = [&](int i) {
        _caret = std::clamp(i, 0, n);
        if (!shift) _selAnchor = _caret;
        scrollToCaret();
        markDisplayChanged();
    };
    auto lineEnds = [&](bool end) {
        if (_layout.numLines() == 0) return 0;
        const auto& l = _layout.lines()[size_t(_layout.lineOfChar(_caret))];
        if (!end) return l.offset;
        int e2 = l.offset + l.length;
        // End stops before the paragraph break, since an index behind it belongs to the next line.
        // For "abc\r" at offset 4 the result is 7, not 8.
        return e2 > l.offset && _layout.chars()[size_t(e2 - 1)] == U'\r' ? e2 - 1 : e2;
    };
    bool collapsed = get_selectionBeginIndex() == get_selectionEndIndex();
    switch (e->keyCode) {
    // Without shift, an arrow key collapses a selection to its near side instead of stepping: from
    // 3 to 7, Left gives 3 and Right gives 7. At the text's ends moveTo clamps the step.
    case 37: moveTo(shift || collapsed ? _caret - 1 : get_selectionBeginIndex()); return;
    case 39: moveTo(shift || collapsed ? _caret + 1 : get_selectionEndIndex()); return;
    case 36: moveTo(e->ctrlKey ? 0 : lineEnds(false)); return;
    case 35: moveTo(e->ctrlKey ? n : lineEnds(true)); return;
    case 38:  // up
    case 40:  // down
    case 33:  // page up
    case 34: {  // page down
        int step = e->keyCode == 38 || e->keyCode == 40 ? 1 : visibleLines();
        if (e->keyCode == 38 || e->keyCode == 33) step = -step;
        _goalX = goal;
        // The target is found before the page scroll, while step still reflects the lines that
        // were visible when the key was pressed.
        int to = caretByLines(step);
        double keep = _goalX;
        // A page also scrolls by the page, so the caret keeps its place in the box.
        if (e->keyCode == 33 || e->keyCode == 34) set_scrollV(_scrollV + step);
        moveTo(to);
        _goalX = keep;
        return;
    }
    default: break;
    }
    if (e->ctrlKey) {
        int b = get_selectionBeginIndex(), en = get_selectionEndIndex();
        if (e->keyCode == 65) {  // A
            setSelection(0, n);
        } else if ((e->keyCode == 67 || e->keyCode == 88) && b < en && !_password) {  // C, X
            // Reading is allowed in a field of either type, but deleting needs "input". The copy
            // has to come before the deletion, which removes these characters.
            setClipboardText(CodePoints::encode(_layout.chars().substr(size_t(b), size_t(en - b))));
            if (e->keyCode == 88 && editable) {
                userDeleteSelection();
                dispatchEvent(make<Event>(Event::CHANGE, true, false));
            }
        } else if (e->keyCode == 86 && editable) {  // V
            String pasted = clipboardText();
            if (pasted.empty()) return;
            // Pasted text passes the same gate as typed text.
            auto te = make<TextEvent>(TextEvent::TEXT_INPUT, true, true, pasted);
            // A listener can refuse the paste by cancelling the event, but the string inserted is
            // always the one read from the clipboard.
            if (dispatchEvent(te)) userInsert(pasted);
        }
        return;
    }
    if (!editable) return;
    if (e->keyCode == 8 || e->keyCode == 46) {  // backspace, delete
        int b = get_selectionBeginIndex(), en = get_selectionEndIndex();
        if (b == en) {
            // Without a selection the range grows by one code point: at caret 5, backspace removes
            // [4, 5) and delete removes [5, 6). At the matching end of the text nothing happens
            // and no event is sent.
            if (e->keyCode == 8 && b > 0) --b;
            else if (e->keyCode == 46 && en < n) ++en;
            else return;
        }
        replaceText(b, en, "");
        _selAnchor = _caret = b;
        scrollToCaret();
        dispatchEvent(make<Event>(Event::CHANGE, true, false));
    } else if (e->keyCode == 13 && _multiline) {
        auto te = make<TextEvent>(TextEvent::TEXT_INPUT, true, true, "\r");
        // Enter goes through userInsert like typed text, so maxChars and restrict apply to the
        // break as well.
        if (dispatchEvent(te)) userInsert("\r");
    }
}

// ---- Drawing ----

Bounds TextField::contentBounds(bool) {
    Bounds b;
    b.add(0, 0);
    b.add(_w, _h);
    return b;
}

// The whole box takes hits, with or without a background. The right and bottom edges are outside,
// so two boxes side by side never both claim a point.
bool TextField::contentHit(double x, double y) { return x >= 0 && y >= 0 && x < _w && y < _h; }

void TextField::renderContent(Painter painter, double alpha) {
    cairo_t* cr = painter.cr;
    if (_background) {
        // Each colour byte is scaled to the 0 to 1 range cairo expects: 0x3366CC gives 0.2, 0.4
        // and 0.8.
        cairo_set_source_rgba(cr, ((_backgroundColor >> 16) & 255) / 255.0, ((_backgroundColor >> 8) & 255) / 255.0,
                              (_backgroundColor & 255) / 255.0, alpha);
        cairo_rectangle(cr, 0, 0, _w, _h);
        cairo_fill(cr);
    }
    TextLayout::Paint p;
    p.alpha = alpha;
    p.scrollH = _scrollH;
    p.scrollV = _scrollV;
    p.selBegin = get_selectionBeginIndex();
    p.selEnd = get_selectionEndIndex();
    p.showSelection = _focused && (selectable || _type == "input");
    // The caret needs an editable field and an empty selection, while a selection is also shown in
    // a focused field that is merely selectable.
    p.showCaret = _focused && _type == "input" && p.selBegin == p.selEnd;
    p.caret = _caret;
    _layout.render(painter, p);
    if (_border) {
        cairo_set_source_rgba(cr, ((_borderColor >> 16) & 255) / 255.0, ((_borderColor >> 8) & 255) / 255.0,
                              (_borderColor & 255) / 255.0, alpha);
        cairo_set_line_width(cr, 1);
        // A stroke lies half on each side of its path, so the half-pixel inset keeps a 1-wide
        // border on whole pixels inside the box: for a width of 100 the path runs from 0.5 to
        // 99.5.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, _w - 1), std::max(0.0, _h - 1));
        cairo_stroke(cr);
    }
}

RT_REGISTER_CLASS(TextField, "kit.text.TextField", InteractiveObject) {
    RT_PROP_ONLY(text);
    RT_PROP_ONLY(htmlText);
    RT_PROP_ONLY_READONLY(length);
    RT_PROP_ONLY(defaultTextFormat);
    RT_PROP_ONLY(textColor);
    RT_PROP_ONLY(width);
    RT_PROP_ONLY(height);
    RT_PROP_ONLY(type);
    RT_PROP_ONLY(autoSize);
    RT_PROP_ONLY(wordWrap);
    RT_PROP_ONLY(multiline);
    RT_PROP_ONLY(displayAsPassword);
    RT_FIELD(selectable);
    RT_FIELD(embedFonts);
    RT_FIELD(condenseWhite);
    RT_FIELD(mouseWheelEnabled);
    RT_FIELD(antiAliasType);
    RT_FIELD(maxChars);
    RT_FIELD(restrict);
    RT_PROP_ONLY(background);
    RT_PROP_ONLY(backgroundColor);
    RT_PROP_ONLY(border);
    RT_PROP_ONLY(borderColor);
    RT_PROP_ONLY_READONLY(textWidth);
    RT_PROP_ONLY_READONLY(textHeight);
    RT_PROP_ONLY_READONLY(numLines);
    RT_PROP_ONLY(scrollV);
    RT_PROP_ONLY_READONLY(maxScrollV);
    RT_PROP_ONLY_READONLY(bottomScrollV);
    RT_PROP_ONLY(scrollH);
    RT_PROP_ONLY_READONLY(maxScrollH);
    RT_PROP_ONLY_READONLY(selectionBeginIndex);
    RT_PROP_ONLY_READONLY(selectionEndIndex);
    RT_PROP_ONLY_READONLY(caretIndex);
    RT_METHOD(appendText);
    RT_METHOD(replaceText);
    RT_METHOD(replaceSelectedText);
    RT_METHOD(insertXMLText, {Dynamic(false)});
    // These defaults repeat the ones in the class declaration and have to be changed together with
    // them.
    RT_METHOD(setTextFormat, {Dynamic(-1), Dynamic(-1)});
    RT_METHOD(getTextFormat, {Dynamic(-1), Dynamic(-1)});
    RT_METHOD(setSelection);
    RT_METHOD(getLineMetrics);
    RT_METHOD(getLineOffset);
    RT_METHOD(getLineLength);
    RT_METHOD(getLineText);
    RT_METHOD(getLineIndexOfChar);
    RT_METHOD(getCharIndexAtPoint);
    RT_METHOD(stage_onMouseMove);
    RT_METHOD(stage_onMouseUp);
}
