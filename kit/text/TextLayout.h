#pragma once
// The text engine behind TextField: the characters (Unicode code points) with their formats
// kept as runs, laid out with Pango over fontconfig and FreeType. Faces resolve through
// the system font lookup. Positions are in field pixels, with the 2-pixel gutter on each
// side that text fields keep around their text. Main thread only.
// Each paragraph (up to and with its "\r") is laid out on its own and only again when its
// characters, formats or the box change, so an edit in a long text costs one paragraph; the
// line table is patched where those paragraphs lie, the lines after them only moved.
#include <memory>
#include <string>
#include <vector>
#include "kit/text/TextFormat.h"

struct Painter;

class TextLayout {
public:
    static constexpr double GUTTER = 2;

    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // ---- Content ----
    int length() const { return int(_chars.size()); }
    const std::u32string& chars() const { return _chars; }
    // The characters as UTF-8 (kept in step with every edit: text components read the
    // whole text after each keystroke).
    const String& text() const { return _utf8; }
    // Replaces [begin, end) (clamped) with s, whose characters take format fmt.
    void replace(int begin, int end, const std::u32string& s, const Ref<TextFormat>& fmt);
    // The same with one format per character of s (fmts.size() == s.size()).
    void replace(int begin, int end, const std::u32string& s, const std::vector<Ref<TextFormat>>& fmts);
    // The format of character i (the last one past the end; null when empty).
    TextFormat* formatAt(int i) const;
    // Merges the non-null fields of f into the characters of [begin, end).
    void applyFormat(int begin, int end, const TextFormat& f);
    // The fields common to every character of [begin, end); null fields where they differ.
    Ref<TextFormat> commonFormat(int begin, int end) const;
    // Runs of equal format: (begin, end, format).
    struct Run {
        int begin, end;
        TextFormat* format;
    };
    std::vector<Run> runs() const;

    // ---- Box and options ----
    void setWidth(double w);
    void setHeight(double h);
    double width() const { return _w; }
    double height() const { return _h; }
    void setWordWrap(bool on);
    void setPassword(bool on);
    // Format that decides alignment, margins and leading when the text is empty.
    void setParagraphFallback(const Ref<TextFormat>& f);

    // ---- Measurements (laid out on demand) ----
    double textWidth();
    double textHeight();
    int numLines();
    struct Line {
        int offset, length;  // code points, line break included
        double x, y, width, height, ascent, descent, leading;
        int para = 0, indexInPara = 0;  // where the engine keeps the line
    };
    const std::vector<Line>& lines();
    // The line that holds character i (the last line for i at or past the end).
    int lineOfChar(int i);
    // The first line whose bottom lies below y (text coordinates); numLines() when none.
    int lineAtY(double y);
    // Paragraphs laid out since construction (a measure of the work edits cost).
    uint64_t paragraphLayouts() const { return _paraLayouts; }
    // No paragraph is laid out for the text and box as they are: the next measurement lays
    // out all of them (a new text, width or font).
    bool nothingLaidOut() const;
    // Character at a field point (the gutter and scroll offsets taken into account),
    // -1 when the point is over no character.
    int charIndexAtPoint(double x, double y, double scrollH, int scrollV);
    // Nearest caret position (0..length) for a field point.
    int caretIndexAtPoint(double x, double y, double scrollH, int scrollV);
    // Box of character i in text coordinates (without gutter); false when out of range.
    bool charBox(int i, double box[4]);
    // Glyphs drawn as "unknown" boxes (no font had them).
    int unknownGlyphs();

    // ---- Drawing ----
    struct Paint {
        double alpha = 1;
        double scrollH = 0;
        int scrollV = 1;  // first shown line, 1-based
        int selBegin = 0, selEnd = 0;
        bool showSelection = false;
        bool showCaret = false;
        int caret = 0;
    };
    // Draws the text into the box (0, 0, width, height) of the painter's user space, clipped to it.
    void render(Painter painter, const Paint& p);

    // The font map changed (fonts added): every layout rebuilds on next use.
    static void fontsChanged();

private:
    // Every paragraph is laid out again (box, options or fonts changed).
    void invalidate();
    void ensure();
    // The whole line table built again, laying out the paragraphs that changed.
    void rebuildLines();
    // The line table patched for the paragraphs that changed since it was built.
    void patchLines();
    // The text's width and height from the laid-out paragraphs and the table.
    void measureText();
    // Paragraphs [from, to) are to be replaced by `added` (as many when only re-laid out).
    void markChanged(int from, int to, int added);
    double lineTop(int scrollV);
    template <class FormatOf>
    void edit(int begin, int end, const std::u32string& s, size_t count, FormatOf formatOf);
    int paraAt(int i) const;
    // The format that decides a paragraph's alignment, margins and leading.
    const TextFormat* paraFormat(int p) const;

    // A format from `begin` up to the next run's begin; neighbours never share a format object.
    struct FormatRun {
        int begin;
        Ref<TextFormat> format;
    };
    int runAt(int i) const;
    // A run begins at i (0 < i < length()), splitting the one that covered it.
    void splitRunAt(int i);
    // Neighbouring runs in [from, to] that share a format object become one.
    void joinRuns(size_t from, size_t to);
    // [begin, end) of the old characters now holds `inserted` (begins from 0) over count.
    void spliceRuns(int begin, int end, int oldLength, std::vector<FormatRun>& inserted, int count);

    std::u32string _chars;
    std::vector<FormatRun> _runs;  // empty exactly when the text is
    Ref<TextFormat> _fallback;
    double _w = 100, _h = 100;
    bool _wrap = false, _password = false;
    // Every line to be built again; else, when _patch, lines [_staleFrom, _staleTo) of the
    // table belong to what paragraphs [_changedFrom, _changedTo) replaced.
    bool _linesDirty = true;
    bool _patch = false;
    int _changedFrom = 0, _changedTo = 0, _staleFrom = 0, _staleTo = 0;
    uint32_t _generation = 0;
    uint64_t _paraLayouts = 0;
    // One paragraph and its engine layout; the engine's types stay inside the kit.
    struct Para;
    struct ParaDeleter {
        void operator()(Para* p) const;
    };
    using ParaPtr = std::unique_ptr<Para, ParaDeleter>;
    std::vector<ParaPtr> _paras;
    std::vector<ParaPtr> _spare;  // laid-out objects kept for reuse
    ParaPtr newPara(int offset, int length);
    void layoutPara(Para& p, int index);
    std::vector<Line> _lines;
    double _textW = 0, _textH = 0;
    String _utf8;
    // Where the last edit ended, as a character index and the byte offset of that character.
    int _hintChar = 0;
    size_t _hintByte = 0;
    void patchUtf8(int begin, int end, const char32_t* s, size_t count);
};
