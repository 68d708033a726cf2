/*
 * Lays out and draws formatted text with Pango, one engine layout per paragraph. The characters,
 * the format runs over them and the paragraph list change together in edit, which splits only the
 * touched paragraphs again and notes which lines went stale. Nothing is measured then: the queries
 * and render call ensure first, which lays out the dirty paragraphs and rebuilds or patches the
 * table of lines. Paragraphs keep their lines relative to themselves, so those after an edit are
 * moved without going through Pango. A font change reaches every layout through a shared
 * generation counter.
 */
#include "kit/text/TextLayout.h"
#include "kit/text/CodePoints.h"
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <algorithm>
#include <cmath>
#include "kit/text/Font.h"
#include "kit/display/Painter.h"
#include "platform/SystemFonts.h"

namespace {

// One font map for the whole process, made on first use and kept, so that all layouts share its
// font caches.
PangoFontMap* fontMap() {
    static PangoFontMap* fm = pango_cairo_font_map_new();
    return fm;
}

// The context shared by every paragraph's layout. Pango copies the font options, which is why they
// can be destroyed here.
PangoContext* context() {
    static PangoContext* ctx = [] {
        PangoContext* c = pango_font_map_create_context(fontMap());
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        return c;
    }();
    return ctx;
}

// The first is the Font::generation() last acted on, the second counts font changes for the
// layouts. Each TextLayout compares its own _generation with the second, so one layout noticing
// new fonts is enough to invalidate the others.
uint32_t gSeenGeneration = 0;
uint32_t gLayoutGeneration = 1;

// Pango measures in 1/1024 of a unit: 1536 becomes 1.5.
double units(int v) { return pango_units_to_double(v); }

String alignOf(const TextFormat* f) { return f && !f->align.isNull() ? f->align.toString() : "left"; }

}  // namespace

// The font map must drop what it knows of the configuration before the context tells its layouts
// to start over. The counter then makes each TextLayout invalidate its own lines at its next
// ensure.
void TextLayout::fontsChanged() {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap()));
    pango_context_changed(context());
    ++gLayoutGeneration;
}

// One paragraph: its range of the text and what the engine made of it. The line data holds only
// while dirty is false; firstLine and top are its place in the whole text, set by rebuildLines and
// patchLines.
struct TextLayout::Para {
    int offset = 0, length = 0;  // code points, the closing "\r" included
    bool dirty = true;
    PangoLayout* layout = nullptr;
    // Has one entry more than the characters laid out, the last being the end of the text. It
    // increases strictly, so a binary search turns a byte offset back into a character.
    std::vector<int> byteOf;  // local code point -> byte offset in the laid-out text
    // Borrowed from layout and valid only until its text or settings change; layoutPara collects
    // them anew each time.
    std::vector<PangoLayoutLine*> engineLines;
    std::vector<Line> lines;  // offsets and y relative to the paragraph
    double height = 0, width = 0, leading = 0;
    int firstLine = 0;
    double top = 0;
    // Characters laid out: the "\r" stays out, the paragraph break is ours.
    int contentLength(const std::u32string& chars) const {
        return length > 0 && chars[size_t(offset + length - 1)] == U'\r' ? length - 1 : length;
    }
};

// A paragraph that was never laid out has no engine layout to release.
void TextLayout::ParaDeleter::operator()(Para* p) const {
    if (p->layout) g_object_unref(p->layout);
    delete p;
}

// Even empty text has one paragraph, so paraAt has an entry to return and there is a line to hold
// the caret.
TextLayout::TextLayout() { _paras.push_back(newPara(0, 0)); }

TextLayout::~TextLayout() = default;

// Takes a spare paragraph with its engine layout when there is one. Its old lines and byte offsets
// are still in it, so it must be dirty until layoutPara replaces them.
TextLayout::ParaPtr TextLayout::newPara(int offset, int length) {
    ParaPtr p;
    if (!_spare.empty()) {
        p = std::move(_spare.back());
        _spare.pop_back();
    } else {
        p = ParaPtr(new Para);
    }
    p->offset = offset;
    p->length = length;
    p->dirty = true;
    return p;
}

namespace {
// Must choose the same sizes as writeUtf8, which writes without checking for room. U+20AC lies
// below 0x10000 and counts 3 bytes.
size_t utf8Length(const char32_t* c, size_t n) {
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i) bytes += c[i] < 0x80 ? 1 : c[i] < 0x800 ? 2 : c[i] < 0x10000 ? 3 : 4;
    return bytes;
}

// Writes the UTF-8 of c[0, n) at o, which has room for it.
void writeUtf8(const char32_t* c, size_t n, char* o) {
    // The top bits go into the lead byte and each later byte takes six more: U+20AC becomes E2 82
    // AC.
    for (size_t i = 0; i < n; ++i) {
        char32_t v = c[i];
        if (v < 0x80) {
            *o++ = char(v);
        } else if (v < 0x800) {
            *o++ = char(0xC0 | (v >> 6));
            *o++ = char(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
            *o++ = char(0xE0 | (v >> 12));
            *o++ = char(0x80 | ((v >> 6) & 0x3F));
            *o++ = char(0x80 | (v & 0x3F));
        } else {
            *o++ = char(0xF0 | (v >> 18));
            *o++ = char(0x80 | ((v >> 12) & 0x3F));
            *o++ = char(0x80 | ((v >> 6) & 0x3F));
            *o++ = char(0x80 | (v & 0x3F));
        }
    }
}

// The byte offset of the index-th character of a UTF-8 text at or after byte from, which
// starts a character; whole blocks are skipped by counting the bytes that start one.
size_t byteOfChar(const String& u, size_t from, size_t index) {
    const auto* p = reinterpret_cast<const unsigned char*>(u.data());
    size_t n = u.size(), at = from, seen = 0;
    while (at + 64 <= n) {
        size_t starts = 0;
        for (size_t k = 0; k < 64; ++k) starts += (p[at + k] & 0xC0) != 0x80;
        // The wanted character starts inside this block, so the byte loop below finds it. With 60
        // starts seen and 50 in the block, index 100 stops here. A character cut by a block's edge
        // is counted once, at its first byte.
        if (seen + starts > index) break;
        seen += starts;
        at += 64;
    }
    for (; at < n; ++at)
        if ((p[at] & 0xC0) != 0x80) {
            if (seen == index) return at;
            ++seen;
        }
    // An index equal to the number of characters gives the end of the text, as an edit at the end
    // needs.
    return n;
}
}  // namespace

// Replaces characters [begin, end) in _utf8, encoding only the new ones. Both positions count
// characters before the edit.
void TextLayout::patchUtf8(int begin, int end, const char32_t* s, size_t count) {
    // Edits come one after another at nearly the same place: counted from the last one's end.
    bool afterHint = begin >= _hintChar && _hintByte <= _utf8.size();
    size_t b = afterHint ? byteOfChar(_utf8, _hintByte, size_t(begin - _hintChar)) : byteOfChar(_utf8, 0, size_t(begin));
    size_t e = byteOfChar(_utf8, b, size_t(end - begin));
    size_t bytes = utf8Length(s, count);
    size_t need = _utf8.size() - (e - b) + bytes;
    // A quarter more than needed spares the next edits a reallocation: 1000 bytes needed reserves
    // 1250.
    if (need > _utf8.capacity()) _utf8.reserve(need + need / 4);
    // The bytes after the edit move once, to make a gap of the right size, and the new characters
    // are then written into it.
    _utf8.replace(b, e - b, bytes, '\0');
    writeUtf8(s, count, _utf8.data() + b);
    // Set on every edit, so the hint describes the text as it now stands. After typing one
    // character at 500 it points to 501, where the next keystroke starts with nothing to skip.
    _hintChar = begin + int(count);
    _hintByte = b + bytes;
}

// Everything is laid out again, so a pending patch has no more use and its line numbers must not
// be applied.
void TextLayout::invalidate() {
    for (auto& p : _paras) p->dirty = true;
    _linesDirty = true;
    _patch = false;
}

// Widens the pending patch by paragraphs [from, to), which are about to become added paragraphs.
// It reads their old line positions, so it must run before _paras changes. The changed range
// counts paragraphs after the edit, the stale range lines still in the old table.
void TextLayout::markChanged(int from, int to, int added) {
    if (_linesDirty) return;
    auto lineEnd = [&](int k) { return _paras[size_t(k)]->firstLine + int(_paras[size_t(k)]->lines.size()); };
    // Paragraphs outside a pending range are as the table has them: their lines are known.
    if (!_patch) {
        _patch = true;
        _changedFrom = from;
        _changedTo = to;
        _staleFrom = _paras[size_t(from)]->firstLine;
        _staleTo = lineEnd(to - 1);
    } else {
        if (from < _changedFrom) {
            _changedFrom = from;
            _staleFrom = _paras[size_t(from)]->firstLine;
        }
        if (to > _changedTo) {
            _staleTo = lineEnd(to - 1);
            _changedTo = to;
        }
    }
    // Splitting paragraph 3 in two passes 3, 4 and 2: the changed range becomes [3, 5), while the
    // stale lines remain those of the old paragraph 3.
    _changedTo += added - (to - from);
}

// True when a full rebuild is due, or when the pending patch spans all paragraphs and each of them
// is dirty.
bool TextLayout::nothingLaidOut() const {
    if (_linesDirty) return true;
    if (!_patch || _changedFrom > 0 || _changedTo < int(_paras.size())) return false;
    return std::all_of(_paras.begin(), _paras.end(), [](const ParaPtr& p) { return p->dirty; });
}

// The last run beginning at or before i. With runs at 0, 5 and 9, 4 gives run 0 and 5 gives run 1.
// It also gives 0 when there are no runs, so callers must know that there is text.
int TextLayout::runAt(int i) const {
    auto it = std::upper_bound(_runs.begin(), _runs.end(), i, [](int v, const FormatRun& r) { return v < r.begin; });
    return std::max(0, int(it - _runs.begin()) - 1);
}

// Makes a run begin at i. Both halves point to the same format object, so a change to one half
// must be made on a clone.
void TextLayout::splitRunAt(int i) {
    if (i <= 0 || i >= length()) return;
    int r = runAt(i);
    if (_runs[size_t(r)].begin == i) return;
    _runs.insert(_runs.begin() + r + 1, FormatRun{i, _runs[size_t(r)].format});
}

// Joins neighbours that share one format object; equal but separate objects stay apart here and
// are matched by sameAs in runs and layoutPara. Needs at least one run. Going backwards keeps the
// indices still to visit valid while runs are erased.
void TextLayout::joinRuns(size_t from, size_t to) {
    to = std::min(to, _runs.size() - 1);
    for (size_t k = to; k > from && k < _runs.size(); --k)
        if (_runs[k].format.get() == _runs[k - 1].format.get()) _runs.erase(_runs.begin() + long(k));
}

// Replaces the runs of characters [begin, end) by inserted, whose begins count from the insertion.
// With A at 0 and B at 5 in 10 characters, replacing [3, 7) by two of format C gives A at 0, C at
// 3 and B at 5.
void TextLayout::spliceRuns(int begin, int end, int oldLength, std::vector<FormatRun>& inserted, int count) {
    int delta = count - (end - begin);
    // The format that goes on after the replaced characters.
    bool tail = end < oldLength;
    Ref<TextFormat> tailFormat = tail ? _runs[size_t(runAt(end))].format : Ref<TextFormat>();
    auto first = std::lower_bound(_runs.begin(), _runs.end(), begin,
                                  [](const FormatRun& r, int v) { return r.begin < v; });
    // A run beginning exactly at end counts as replaced too. The tail run pushed below takes its
    // place, so no two runs begin at the same character.
    auto last = std::upper_bound(first, _runs.end(), end, [](int v, const FormatRun& r) { return v < r.begin; });
    for (FormatRun& r : inserted) r.begin += begin;
    if (tail) inserted.push_back(FormatRun{begin + count, tailFormat});
    for (auto it = last; it != _runs.end(); ++it) it->begin += delta;
    size_t at = size_t(first - _runs.begin());
    size_t replaced = size_t(last - first);
    // Moved into the slots of the replaced runs first, the rest inserted or erased.
    size_t common = std::min(replaced, inserted.size());
    for (size_t k = 0; k < common; ++k) _runs[at + k] = std::move(inserted[k]);
    if (inserted.size() > replaced)
        _runs.insert(_runs.begin() + long(at + common), std::make_move_iterator(inserted.begin() + long(common)),
                     std::make_move_iterator(inserted.end()));
    else
        _runs.erase(_runs.begin() + long(at + common), _runs.begin() + long(at + replaced));
    // Deleting what stood between two runs of one format makes them neighbours, so the seams on
    // both sides are tried.
    if (!_runs.empty()) joinRuns(at > 0 ? at - 1 : 0, at + inserted.size());
}

// A position just after a break belongs to the next paragraph: in "ab\rcd", 2 gives paragraph 0
// and 3 gives paragraph 1. The end of the text gives the last paragraph.
int TextLayout::paraAt(int i) const {
    auto it = std::upper_bound(_paras.begin(), _paras.end(), i,
                               [](int v, const ParaPtr& p) { return v < p->offset; });
    return std::max(0, int(it - _paras.begin()) - 1);
}

// The one path by which text changes; both forms of replace end here. formatOf gives the format of
// the k-th new character. Characters, runs, UTF-8 and paragraphs must all be brought to the same
// state before it returns.
template <class FormatOf>
void TextLayout::edit(int begin, int end, const std::u32string& s, size_t count, FormatOf formatOf) {
    int n = length();
    begin = std::clamp(begin, 0, n);
    end = std::clamp(end, begin, n);
    // The paragraph holding end is included, so deleting a break joins its two sides. In "ab\rcd",
    // deleting [2, 3) touches paragraphs 0 and 1 and splits "abcd" again as one.
    int pi = paraAt(begin), pj = paraAt(end);
    bool throughLast = pj == int(_paras.size()) - 1;
    int rangeBegin = _paras[size_t(pi)]->offset;
    int oldRangeEnd = _paras[size_t(pj)]->offset + _paras[size_t(pj)]->length;

    // Room to grow: typing into a large text would otherwise move and fault in the whole
    // character array on the keystroke that outgrows it.
    size_t need = _chars.size() - size_t(end - begin) + count;
    if (need > _chars.capacity()) _chars.reserve(need + need / 4);
    std::vector<FormatRun> inserted;
    for (size_t k = 0; k < count; ++k) {
        Ref<TextFormat> f = formatOf(k);
        // Neighbouring characters with the same format object make one run, counted from the
        // insertion until spliceRuns adds begin.
        if (inserted.empty() || inserted.back().format.get() != f.get()) inserted.push_back(FormatRun{int(k), f});
    }
    // The runs are spliced with the length from before the edit, since a tail run is needed only
    // if old text follows end.
    spliceRuns(begin, end, n, inserted, int(count));
    patchUtf8(begin, end, s.data(), count);
    _chars.replace(size_t(begin), size_t(end - begin), s.data(), count);
    int delta = int(count) - (end - begin);

    // Split the touched paragraphs again; those after them only move.
    int rangeEnd = oldRangeEnd + delta;
    std::vector<ParaPtr> fresh;
    int at = rangeBegin;
    for (int i = rangeBegin; i < rangeEnd; ++i)
        if (_chars[size_t(i)] == U'\r') {
            fresh.push_back(newPara(at, i + 1 - at));
            at = i + 1;
        }
    // Only the text's last paragraph goes without a break, and it may be empty.
    if (at < rangeEnd || (throughLast && (fresh.empty() || at == rangeEnd)))
        fresh.push_back(newPara(at, rangeEnd - at));
    // Called while the old paragraphs are still in place, as their line numbers mark the stale
    // part of the table.
    markChanged(pi, pj + 1, int(fresh.size()));
    for (int k = pi; k <= pj; ++k) _spare.push_back(std::move(_paras[size_t(k)]));
    _paras.erase(_paras.begin() + pi, _paras.begin() + pj + 1);
    size_t added = fresh.size();
    _paras.insert(_paras.begin() + pi, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    // These stay clean: their lines count from the paragraph's start, so a new offset needs no new
    // layout.
    for (size_t k = size_t(pi) + added; k < _paras.size(); ++k) _paras[k]->offset += delta;
    // A few spare engine layouts are enough for typing; a large edit lets the rest go.
    if (_spare.size() > 8) _spare.resize(8);
}

void TextLayout::replace(int begin, int end, const std::u32string& s, const Ref<TextFormat>& fmt) {
    edit(begin, end, s, s.size(), [&](size_t) { return fmt; });
}

// Characters beyond the last given format are not inserted: five characters with three formats
// insert three.
void TextLayout::replace(int begin, int end, const std::u32string& s, const std::vector<Ref<TextFormat>>& fmts) {
    size_t count = std::min(s.size(), fmts.size());
    edit(begin, end, s, count, [&](size_t k) { return fmts[k]; });
}

// Positions outside the text take the nearest character's format. The result is null for empty
// text, and the runs keep ownership of it.
TextFormat* TextLayout::formatAt(int i) const {
    if (_runs.empty()) return nullptr;
    return _runs[size_t(runAt(std::clamp(i, 0, length() - 1)))].format.get();
}

void TextLayout::applyFormat(int begin, int end, const TextFormat& f) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (begin < end) {
        splitRunAt(begin);
        // With both ends split, the runs beginning in [begin, end) cover exactly that range and no
        // character outside it is changed.
        splitRunAt(end);
        // Each run takes its own merged format: its characters shared one and still do.
        for (size_t r = size_t(runAt(begin)); r < _runs.size() && _runs[r].begin < end; ++r) {
            TextFormat* src = _runs[r].format.get();
            // Cloned because the object may also serve a run outside the range, such as the other
            // half of a split.
            Ref<TextFormat> merged = src ? src->clone() : make<TextFormat>();
            merged->mergeFrom(f);
            _runs[r].format = merged;
        }
    }
    // The paragraph after a changed break takes its look from it when empty.
    int from = paraAt(begin), to = from;
    while (to < int(_paras.size()) && _paras[size_t(to)]->offset <= end) _paras[size_t(to++)]->dirty = true;
    // No paragraph is added or removed, so the count passed equals the number marked.
    markChanged(from, to, to - from);
}

// Returns an object of its own, which the caller can change without touching the text. An empty
// range gives the format at begin, and empty text the fallback or a format with nothing set.
Ref<TextFormat> TextLayout::commonFormat(int begin, int end) const {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (begin == end) {
        TextFormat* f = formatAt(begin);
        return f ? f->clone() : (_fallback ? _fallback->clone() : make<TextFormat>());
    }
    size_t r = size_t(runAt(begin));
    TextFormat* first = _runs[r].format.get();
    Ref<TextFormat> common = first ? first->clone() : make<TextFormat>();
    for (++r; r < _runs.size() && _runs[r].begin < end; ++r)
        if (TextFormat* g = _runs[r].format.get()) common->intersectWith(*g);
    return common;
}

// Joins neighbours whose formats read alike even if they are separate objects, as applyFormat
// leaves them. The format pointers are borrowed from the layout.
std::vector<TextLayout::Run> TextLayout::runs() const {
    std::vector<Run> r;
    for (size_t k = 0; k < _runs.size(); ++k) {
        int end = k + 1 < _runs.size() ? _runs[k + 1].begin : length();
        TextFormat* f = _runs[k].format.get();
        if (!r.empty() && (r.back().format == f || (r.back().format && f && r.back().format->sameAs(*f))))
            r.back().end = end;
        else
            r.push_back({_runs[k].begin, end, f});
    }
    return r;
}

// The width decides both where lines break and where aligned lines start, so a new one invalidates
// every paragraph.
void TextLayout::setWidth(double w) {
    if (w != _w) {
        _w = w;
        invalidate();
    }
}
// The height only clips what render draws, so the lines stay as they are.
void TextLayout::setHeight(double h) { _h = h; }
void TextLayout::setWordWrap(bool on) {
    if (on != _wrap) {
        _wrap = on;
        invalidate();
    }
}
void TextLayout::setPassword(bool on) {
    if (on != _password) {
        _password = on;
        invalidate();
    }
}
// Runs without a format and empty text read the fallback, so it can affect any paragraph.
void TextLayout::setParagraphFallback(const Ref<TextFormat>& f) {
    _fallback = f;
    invalidate();
}

// A paragraph takes its margins, alignment and leading from its first character. The result can be
// null.
const TextFormat* TextLayout::paraFormat(int pi) const {
    const Para& p = *_paras[size_t(pi)];
    if (p.length > 0) return formatAt(p.offset);
    // The empty paragraph after a break looks like the break.
    if (p.offset > 0) return formatAt(p.offset - 1);
    return _fallback.get();
}

namespace {

// The caller must free the result, and f must not be null.
PangoFontDescription* describe(const TextFormat* f) {
    Ref<Font> font = SystemFonts::getFontInstance(f);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font ? font->fontName.c_str() : f->fontName("sans-serif").c_str());
    double size = f->sizeOr(12);
    // Written as a negated test so that NaN falls back to 12 along with zero and negative sizes.
    // Larger sizes are cut to 1000 below.
    if (!(size > 0) || !std::isfinite(size)) size = 12;
    pango_font_description_set_absolute_size(d, std::min(size, 1000.0) * PANGO_SCALE);
    pango_font_description_set_weight(d, f->flag(f->bold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, f->flag(f->italic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

}  // namespace

// Runs one paragraph through Pango: builds its UTF-8 text and byte offsets, turns the format runs
// into attributes over byte ranges, sets the paragraph's options, then reads the lines back.
// Offsets and y start at 0 for the paragraph, while x is already that in the field. index is its
// place in _paras, needed to find its format.
void TextLayout::layoutPara(Para& p, int index) {
    ++_paraLayouts;
    p.dirty = false;
    if (!p.layout) p.layout = pango_layout_new(context());
    int content = p.contentLength(_chars);
    String utf8;
    utf8.reserve(size_t(content) * 3);
    // For "a", U+20AC and "b" the offsets become 0, 1, 4 and the end, 5.
    p.byteOf.assign(size_t(content) + 1, 0);
    for (int i = 0; i < content; ++i) {
        p.byteOf[size_t(i)] = int(utf8.size());
        // Password text keeps one star per character, so byteOf still maps positions to the real
        // text.
        char32_t c = _password ? U'*' : _chars[size_t(p.offset + i)];
        // The engine ends its text at a NUL: that character is shown as U+FFFD.
        CodePoints::append(utf8, c ? c : char32_t(0xFFFD));
    }
    p.byteOf[size_t(content)] = int(utf8.size());

    PangoAttrList* attrs = pango_attr_list_new();
    size_t run = content > 0 ? size_t(runAt(p.offset)) : 0;
    // The run's end counted from the paragraph's start, cut at the content because a run may go on
    // into later paragraphs.
    auto runEnd = [&](size_t r) {
        return std::min(content, (r + 1 < _runs.size() ? _runs[r + 1].begin : length()) - p.offset);
    };
    for (int i = 0; i < content;) {
        TextFormat* rf = _runs[run].format.get();
        int j = runEnd(run);
        while (j < content) {
            // A next run exists here: the last run reaches the end of the text, so j would have
            // reached content.
            TextFormat* g = _runs[run + 1].format.get();
            if (g != rf && !(g && rf && g->sameAs(*rf))) break;
            j = runEnd(++run);
        }
        // run is the last one taken into this stretch. With runs at 0, 3 and 5 and the first two
        // alike, the first stretch is [0, 5) and the next starts with run 2.
        ++run;
        const TextFormat* f = rf ? rf : _fallback.get();
        if (f) {
            guint b = guint(p.byteOf[size_t(i)]), e = guint(p.byteOf[size_t(j)]);
            auto add = [&](PangoAttribute* a) {
                a->start_index = b;
                a->end_index = e;
                pango_attr_list_insert(attrs, a);
            };
            PangoFontDescription* d = describe(f);
            add(pango_attr_font_desc_new(d));
            pango_font_description_free(d);
            uint32_t c = f->colorOr(0);
            // Pango's colours have 16 bits per channel; 257 maps 255 to 65535 exactly.
            add(pango_attr_foreground_new(guint16(((c >> 16) & 255) * 257), guint16(((c >> 8) & 255) * 257),
                                          guint16((c & 255) * 257)));
            if (f->flag(f->underline)) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            double ls = f->number(f->letterSpacing);
            if (ls != 0 && std::isfinite(ls)) add(pango_attr_letter_spacing_new(int(ls * PANGO_SCALE)));
            // Only a kerning value that is set and false turns it off; null leaves Pango's
            // default.
            if (!f->kerning.isNull() && !f->kerning.toBool()) add(pango_attr_font_features_new("kern 0"));
        }
        i = j;
    }

    const TextFormat* para = paraFormat(index);
    if (!para) para = _fallback.get();
    double left = para ? para->number(para->leftMargin) + para->number(para->blockIndent) : 0;
    double right = para ? para->number(para->rightMargin) : 0;
    double indent = para ? para->number(para->indent) : 0;
    double leading = para ? para->number(para->leading) : 0;
    if (!std::isfinite(leading)) leading = 0;
    String align = alignOf(para);
    double originX = GUTTER + left;
    // Margins wider than the field would make this negative, and Pango takes a negative width as
    // no wrapping at all.
    double avail = std::max(1.0, _w - 2 * GUTTER - left - right);

    // An empty paragraph still takes its height from its format.
    if (para) {
        PangoFontDescription* d = describe(para);
        pango_layout_set_font_description(p.layout, d);
        pango_font_description_free(d);
    } else {
        pango_layout_set_font_description(p.layout, nullptr);
    }
    pango_layout_set_text(p.layout, utf8.c_str(), int(utf8.size()));
    pango_layout_set_attributes(p.layout, attrs);
    // The layout holds its own reference to the list.
    pango_attr_list_unref(attrs);
    // Pango aligns left throughout, since centre and right are applied below as a shift of our
    // own, which works without a wrap width as well.
    pango_layout_set_alignment(p.layout, PANGO_ALIGN_LEFT);
    pango_layout_set_indent(p.layout, int(indent * PANGO_SCALE));
    pango_layout_set_spacing(p.layout, int(leading * PANGO_SCALE));
    pango_layout_set_justify(p.layout, _wrap && align == "justify");
    if (_wrap) {
        pango_layout_set_width(p.layout, int(avail * PANGO_SCALE));
        pango_layout_set_wrap(p.layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(p.layout, -1);
    }

    p.lines.clear();
    p.engineLines.clear();
    p.width = 0;
    p.leading = leading;
    PangoLayoutIter* it = pango_layout_get_iter(p.layout);
    double firstTop = 0;
    do {
        PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
        PangoRectangle ink, logical;
        pango_layout_iter_get_line_extents(it, &ink, &logical);
        double baseline = units(pango_layout_iter_get_baseline(it));
        Line l;
        // The last character starting at or before the line's first byte: with offsets 0, 1, 4 and
        // 5, a line starting at byte 4 begins with character 2.
        l.offset = int(std::upper_bound(p.byteOf.begin(), p.byteOf.end(), pl->start_index) - p.byteOf.begin()) - 1;
        l.width = units(logical.width);
        l.ascent = baseline - units(logical.y);
        l.descent = units(logical.y + logical.height) - baseline;
        l.leading = leading;
        l.height = l.ascent + l.descent + leading;
        if (p.lines.empty()) firstTop = units(logical.y);
        // The first line's top is taken off, so a paragraph begins at y 0 and placing it means
        // adding its top.
        l.y = units(logical.y) - firstTop;
        double shift = 0;
        // A line of 150 in 200 available is shifted by 25 when centred and by 50 when set right.
        if (align == "center") shift = (avail - l.width) / 2;
        else if (align == "right" || align == "end") shift = avail - l.width;
        // A line wider than the space would be shifted left out of the field; held at 0, its
        // beginning stays in view.
        if (!_wrap || align != "justify") shift = std::max(0.0, shift);
        l.x = originX + units(logical.x) + shift;
        // The length depends on where the next line starts, so it is filled in after the loop.
        l.length = 0;
        l.indexInPara = int(p.lines.size());
        p.lines.push_back(l);
        p.engineLines.push_back(pl);
        p.width = std::max(p.width, l.width);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // The last line runs to the paragraph's full length and so owns the "\r": lines at 0 and 5 in
    // a paragraph of 8 get 5 and 3 characters.
    for (size_t i = 0; i < p.lines.size(); ++i)
        p.lines[i].length = (i + 1 < p.lines.size() ? p.lines[i + 1].offset : p.length) - p.lines[i].offset;
    // Pango gives one line even for empty text, so there is a last one. The height leaves out the
    // leading after it, which rebuildLines and patchLines add between paragraphs.
    const Line& last = p.lines.back();
    p.height = last.y + last.ascent + last.descent;
}

// Brings the line table up to date and must run before anything reads it. Fonts are checked first,
// since a new generation invalidates this layout and turns a pending patch into a full rebuild.
void TextLayout::ensure() {
    if (Font::generation() != gSeenGeneration) {
        gSeenGeneration = Font::generation();
        fontsChanged();
    }
    if (_generation != gLayoutGeneration) {
        _generation = gLayoutGeneration;
        invalidate();
    }
    if (_linesDirty) rebuildLines();
    else if (_patch) patchLines();
}

namespace {
// The paragraph's lines at its place in the text.
void placeLines(const std::vector<TextLayout::Line>& own, int offset, double top, int para,
                std::vector<TextLayout::Line>& out) {
    for (const TextLayout::Line& l : own) {
        // Works on a copy: the paragraph's own lines must stay relative to be placed again after a
        // move.
        TextLayout::Line g = l;
        g.offset += offset;
        g.y += top;
        g.para = para;
        out.push_back(g);
    }
}
}  // namespace

// Builds the whole table anew, but sends only dirty paragraphs through Pango. The others keep
// their lines and are placed again.
void TextLayout::rebuildLines() {
    _linesDirty = false;
    _patch = false;
    _lines.clear();
    double y = 0;
    for (size_t pi = 0; pi < _paras.size(); ++pi) {
        Para& p = *_paras[pi];
        if (p.dirty) layoutPara(p, int(pi));
        p.firstLine = int(_lines.size());
        p.top = y;
        placeLines(p.lines, p.offset, y, int(pi), _lines);
        y += p.height + p.leading;
    }
    measureText();
}

// Replaces only the stale lines of the table by those of the changed paragraphs and shifts the
// rest. Paragraphs before the range are untouched, so the last of them gives the starting y.
void TextLayout::patchLines() {
    _patch = false;
    int from = _changedFrom, to = _changedTo;
    double y = 0;
    if (from > 0) {
        const Para& before = *_paras[size_t(from - 1)];
        y = before.top + before.height + before.leading;
    }
    std::vector<Line> fresh;
    for (int pi = from; pi < to; ++pi) {
        Para& p = *_paras[size_t(pi)];
        if (p.dirty) layoutPara(p, pi);
        p.firstLine = _staleFrom + int(fresh.size());
        p.top = y;
        placeLines(p.lines, p.offset, y, pi, fresh);
        y += p.height + p.leading;
    }
    // What moves the paragraphs after the changed ones, read before their lines move.
    int lineShift = int(fresh.size()) - (_staleTo - _staleFrom);
    double yShift = 0;
    int charShift = 0, paraShift = 0;
    if (to < int(_paras.size())) {
        // The next paragraph's first line still has its old values in the table, while the
        // paragraph's offset moved with the edit; the difference is the shift. One character typed
        // before it gives 21 - 20 = 1. Its top is still the old one, so the new y minus it is the
        // vertical shift.
        const Para& next = *_paras[size_t(to)];
        const Line& old = _lines[size_t(_staleTo)];
        yShift = y - next.top;
        charShift = next.offset + next.lines.front().offset - old.offset;
        paraShift = to - old.para;
    }
    // The changed lines put in place of the stale ones, in one move of the table's tail.
    size_t common = std::min(fresh.size(), size_t(_staleTo - _staleFrom));
    // Stale lines are overwritten first, and only the difference is inserted or erased: two lines
    // becoming three overwrite two and insert one.
    std::copy(fresh.begin(), fresh.begin() + long(common), _lines.begin() + _staleFrom);
    if (fresh.size() > common)
        _lines.insert(_lines.begin() + _staleFrom + long(common), fresh.begin() + long(common), fresh.end());
    else
        _lines.erase(_lines.begin() + _staleFrom + long(common), _lines.begin() + _staleTo);
    // A format change that keeps the number and height of the lines moves nothing, and the rest of
    // the table is left alone.
    if (lineShift || yShift != 0 || charShift || paraShift) {
        for (size_t k = size_t(_staleFrom) + fresh.size(); k < _lines.size(); ++k) {
            Line& l = _lines[k];
            l.offset += charShift;
            l.y += yShift;
            l.para += paraShift;
        }
        for (size_t pi = size_t(to); pi < _paras.size(); ++pi) {
            _paras[pi]->firstLine += lineShift;
            _paras[pi]->top += yShift;
        }
    }
    measureText();
}

// Empty text measures 0 by 0 although it has a line for the caret. The height leaves out the
// leading after the last line.
void TextLayout::measureText() {
    _textW = 0;
    for (const ParaPtr& p : _paras) _textW = std::max(_textW, p->width);
    _textH = 0;
    if (!_chars.empty() && !_lines.empty()) {
        const Line& last = _lines.back();
        _textH = last.y + last.ascent + last.descent;
    }
    if (_chars.empty()) _textW = 0;
}

double TextLayout::textWidth() {
    ensure();
    return _textW;
}

double TextLayout::textHeight() {
    ensure();
    return _textH;
}

int TextLayout::numLines() {
    ensure();
    return int(_lines.size());
}

// The reference is to the live table, which the next edit and ensure may change.
const std::vector<TextLayout::Line>& TextLayout::lines() {
    ensure();
    return _lines;
}

int TextLayout::unknownGlyphs() {
    ensure();
    int n = 0;
    for (auto& p : _paras) n += pango_layout_get_unknown_glyphs_count(p->layout);
    return n;
}

// The last line starting at or before i, so a position past the end gives the last line.
int TextLayout::lineOfChar(int i) {
    ensure();
    if (_lines.empty()) return 0;
    auto it = std::upper_bound(_lines.begin(), _lines.end(), i, [](int v, const Line& l) { return v < l.offset; });
    return std::max(0, int(it - _lines.begin()) - 1);
}

// The first line whose bottom, leading included, lies below y. Below all lines it returns their
// number, which callers must check before indexing.
int TextLayout::lineAtY(double y) {
    ensure();
    auto it = std::upper_bound(_lines.begin(), _lines.end(), y,
                               [](double v, const Line& l) { return v < l.y + l.height; });
    return int(it - _lines.begin());
}

// scrollV counts lines from 1 and is held to the lines there are. It reads the table as it stands,
// so callers run ensure first.
double TextLayout::lineTop(int scrollV) {
    int i = std::clamp(scrollV - 1, 0, std::max(0, int(_lines.size()) - 1));
    return _lines.empty() ? 0 : _lines[size_t(i)].y;
}

// The character under a point, or -1 when the point is beside, above or below the text. Use
// caretIndexAtPoint for the nearest position instead.
int TextLayout::charIndexAtPoint(double x, double y, double scrollH, int scrollV) {
    ensure();
    if (_chars.empty()) return -1;
    double ty = y - GUTTER + lineTop(scrollV);
    size_t li = size_t(lineAtY(ty));
    if (li >= _lines.size() || ty < _lines[li].y) return -1;
    const Line& l = _lines[li];
    // Pango expects x from the line's own left edge, so the scroll is added and the line's
    // position taken off.
    double lx = x + scrollH - l.x;
    if (lx < 0 || lx >= l.width) return -1;
    const Para& p = *_paras[size_t(l.para)];
    int index = 0, trailing = 0;
    if (!pango_layout_line_x_to_index(p.engineLines[size_t(l.indexInPara)], int(lx * PANGO_SCALE), &index, &trailing))
        return -1;
    return p.offset + int(std::upper_bound(p.byteOf.begin(), p.byteOf.end(), index) - p.byteOf.begin()) - 1;
}

// Always finds a position: a point above the text uses the first line and one below it the last.
int TextLayout::caretIndexAtPoint(double x, double y, double scrollH, int scrollV) {
    ensure();
    if (_chars.empty() || _lines.empty()) return 0;
    double ty = y - GUTTER + lineTop(scrollV);
    auto it = std::upper_bound(_lines.begin(), _lines.end(), ty, [](double v, const Line& l) { return v < l.y; });
    size_t li = size_t(std::max(0, int(it - _lines.begin()) - 1));
    const Line& l = _lines[li];
    const Para& p = *_paras[size_t(l.para)];
    int index = 0, trailing = 0;
    // The result can be ignored: for an x outside the line Pango still sets index and trailing to
    // the nearest end.
    pango_layout_line_x_to_index(p.engineLines[size_t(l.indexInPara)], int((x + scrollH - l.x) * PANGO_SCALE), &index,
                                 &trailing);
    int ci = p.offset + int(std::upper_bound(p.byteOf.begin(), p.byteOf.end(), index) - p.byteOf.begin()) - 1;
    // A point on the far half of character 4 puts the caret at 5, after it.
    ci += trailing > 0 ? 1 : 0;
    // Never past the line's own break.
    int lineEnd = l.offset + l.length;
    if (lineEnd > l.offset && lineEnd <= length() && _chars[size_t(lineEnd - 1)] == U'\r') --lineEnd;
    return std::clamp(ci, l.offset, std::max(l.offset, lineEnd));
}

// The box of character i, without gutter or scrolling, which render adds for the caret. i may
// equal the length, for a caret at the end. The width can be negative in right-to-left text, as
// Pango reports it.
bool TextLayout::charBox(int i, double box[4]) {
    ensure();
    if (i < 0 || i > length() || _lines.empty()) return false;
    const Para& p = *_paras[size_t(paraAt(i))];
    // The "\r" has no place in the engine's text and falls on the end entry of byteOf.
    int local = std::clamp(i - p.offset, 0, int(p.byteOf.size()) - 1);
    PangoRectangle r;
    pango_layout_index_to_pos(p.layout, p.byteOf[size_t(local)], &r);
    int line = 0, xpos = 0;
    pango_layout_index_to_line_x(p.layout, p.byteOf[size_t(local)], 0, &line, &xpos);
    line = std::clamp(line, 0, int(p.lines.size()) - 1);
    const Line& l = _lines[size_t(p.firstLine + line)];
    // Pango's x is relative to the layout; move it onto the line's own shift.
    PangoRectangle ink, logical;
    pango_layout_line_get_extents(p.engineLines[size_t(line)], &ink, &logical);
    box[0] = units(r.x) - units(logical.x) + l.x - GUTTER;
    box[1] = l.y;
    box[2] = units(r.width);
    box[3] = l.ascent + l.descent;
    return true;
}

// Draws the visible lines clipped to the field, each selection behind its glyphs, then the caret
// on top.
void TextLayout::render(Painter painter, const Paint& p) {
    cairo_t* cr = painter.cr;
    ensure();
    // The negated test also stops at a NaN alpha.
    if (!(p.alpha > 0) || _w <= 0 || _h <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, _w, _h);
    cairo_clip(cr);
    // Drawn as a group, selection and glyphs fade together and do not show through each other.
    if (p.alpha < 1) cairo_push_group(cr);
    double top = lineTop(p.scrollV);
    // A selection made backwards has its begin after its end.
    int selB = std::min(p.selBegin, p.selEnd), selE = std::max(p.selBegin, p.selEnd);
    // Only the lines in the box are drawn.
    for (size_t i = size_t(lineAtY(top - GUTTER)); i < _lines.size(); ++i) {
        const Line& l = _lines[i];
        double y = GUTTER + l.y - top;
        // The lines are in order from top to bottom, so none after this one can be in the box.
        if (y >= _h) break;
        if (y + l.height <= 0) continue;
        double x = l.x - p.scrollH;
        const Para& para = *_paras[size_t(l.para)];
        PangoLayoutLine* pl = para.engineLines[size_t(l.indexInPara)];
        PangoRectangle ink, logical;
        pango_layout_line_get_extents(pl, &ink, &logical);
        double lx = x - units(logical.x);
        if (p.showSelection && selE > selB && selB < l.offset + l.length && selE > l.offset) {
            int last = int(para.byteOf.size()) - 1;
            // The selection is cut to this line and then counted from the paragraph's start: 3 to
            // 12 on a line holding 5 to 9 marks 5 to 9.
            int from = std::clamp(std::max(selB, l.offset) - para.offset, 0, last);
            int to = std::clamp(std::min(selE, l.offset + l.length) - para.offset, 0, last);
            int* ranges = nullptr;
            int n = 0;
            // Text of mixed direction can give several ranges. They come as pairs of start and end
            // in an array that must be freed.
            pango_layout_line_get_x_ranges(pl, para.byteOf[size_t(from)], para.byteOf[size_t(to)], &ranges, &n);
            cairo_set_source_rgb(cr, 0.2, 0.4, 0.9);
            for (int k = 0; k < n; ++k)
                cairo_rectangle(cr, lx + units(ranges[2 * k]), y, units(ranges[2 * k + 1] - ranges[2 * k]),
                                l.ascent + l.descent);
            cairo_fill(cr);
            g_free(ranges);
        }
        // Pango draws a line from its baseline, which lies the ascent below the line's top.
        cairo_move_to(cr, lx, y + l.ascent);
        pango_cairo_show_layout_line(cr, pl);
    }
    if (p.showCaret) {
        double box[4];
        if (charBox(std::clamp(p.caret, 0, length()), box)) {
            // The caret takes the colour of the character before it, or of the first one at the
            // start of the text.
            TextFormat* f = formatAt(p.caret > 0 ? p.caret - 1 : 0);
            if (!f) f = _fallback.get();
            uint32_t c = f ? f->colorOr(0) : 0;
            cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
            // Rounded down so that the one-unit bar starts on a whole position: 20.7 becomes 20.5
            // here and is drawn from 20.
            double cx = std::floor(box[0] + GUTTER - p.scrollH) + 0.5;
            // A line without height still shows a caret, of 1.2 times the font size: 14.4 for size
            // 12.
            double h = box[3] > 0 ? box[3] : (f ? f->sizeOr(12) : 12) * 1.2;
            cairo_rectangle(cr, cx - 0.5, GUTTER + box[1] - top, 1, h);
            cairo_fill(cr);
        }
    }
    if (p.alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, p.alpha);
    }
    cairo_restore(cr);
}
