#pragma once
// The text engine behind TextField: the characters (Unicode code points) with one format
// per character, laid out with Pango over fontconfig and FreeType. Faces resolve through
// the system font lookup. Positions are in field pixels, with the 2-pixel gutter on each
// side that text fields keep around their text. Main thread only.
#include <memory>
#include <string>
#include <vector>
#include "kit/display/TextFormat.h"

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
    String text() const;
    // Replaces [begin, end) (clamped) with s, whose characters take format fmt.
    void replace(int begin, int end, const std::u32string& s, const Ref<TextFormat>& fmt);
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
    };
    const std::vector<Line>& lines();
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
    void invalidate() { _dirty = true; }
    void ensure();
    double lineTop(int scrollV);

    std::u32string _chars;
    std::vector<Ref<TextFormat>> _fmts;
    Ref<TextFormat> _fallback;
    double _w = 100, _h = 100;
    bool _wrap = false, _password = false;
    bool _dirty = true;
    uint32_t _generation = 0;
    // The text engine's layout object; its type stays inside the kit.
    struct Engine;
    std::unique_ptr<Engine> _engine;
    std::vector<int> _byteOf;  // code point index -> byte offset in the laid-out text
    std::vector<Line> _lines;
    double _textW = 0, _textH = 0;
    double _originX = 0;  // x offset of the layout inside the gutter (left margin)
};
