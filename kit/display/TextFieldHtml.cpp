/*
 * Converts between a small HTML subset and text with one format per character. Reading walks the
 * markup once: tags push and pop formats on a stack, and the text between them is decoded and
 * stored with the format on top. Writing goes through a TextLayout paragraph by paragraph, cuts
 * its format runs at the paragraph breaks and nests link and style tags inside FONT. Both
 * directions use a carriage return as the paragraph break, and the parsed characters and formats
 * must keep the same length.
 */
#include "kit/display/TextFieldHtml.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include "kit/display/CodePoints.h"
#include "kit/display/TextLayout.h"

namespace {

// Works one character at a time, so the ampersand of an entity it has just written is not escaped
// again.
String escapeHtml(const String& s) {
    String out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Changes ASCII letters only and keeps the byte count, so an offset found in the result also fits
// the source string; the attribute lookup relies on that.
String upper(String s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

String colorText(uint32_t c) {
    char buf[16];
    // The mask limits the value to six hex digits, so 255 becomes #0000FF and the text fits the
    // buffer.
    std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
    return buf;
}

String numText(const Dynamic& v) { return v.isNull() ? "0" : Dynamic(v.toNumber()).toString(); }

}  // namespace

TextFieldHtml::Parsed TextFieldHtml::parse(const String& html, const TextFormat& base, bool condenseWhite) {
    Parsed r;
    // stack has one entry more than tags: stack[0] is the copy of base, and stack[k + 1] is the
    // format that tags[k] opened.
    std::vector<Ref<TextFormat>> stack{base.clone()};
    std::vector<String> tags;
    bool paragraphOpen = false;
    auto emit = [&](const std::u32string& s) {
        for (char32_t c : s) {
            if (condenseWhite && (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r')) {
                // Looks at the stored output, not at s, so a run of white space split by a tag
                // still shrinks to one space.
                if (!r.chars.empty() && r.chars.back() == U' ') continue;
                c = U' ';
            }
            if (!condenseWhite && (c == U'\n')) c = U'\r';
            r.chars += c;
            r.formats.push_back(stack.back());
        }
    };
    auto breakLine = [&]() {
        r.chars += U'\r';
        r.formats.push_back(stack.back());
    };
    size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '<') {
            size_t end = html.find('>', i);
            if (end == String::npos) {
                // Without a closing bracket the rest is kept as literal text, entities undecoded,
                // and parsing ends.
                emit(CodePoints::decode(html.substr(i)));
                break;
            }
            String tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag = tag.substr(1);
            bool selfClosing = !tag.empty() && tag.back() == '/';
            if (selfClosing) tag.pop_back();
            size_t sp = tag.find_first_of(" \t\r\n");
            String name = upper(tag.substr(0, sp));
            // Attributes: NAME="value" or NAME='value'.
            auto attr = [&](const char* key) -> Dynamic {
                String up = upper(tag);
                size_t p = 0;
                String k = String(key) + "=";
                // A hit counts only at the start or after a space or tab, so SIZE= is not found at
                // the tail of a longer attribute name.
                while ((p = up.find(k, p)) != String::npos) {
                    if (p == 0 || up[p - 1] == ' ' || up[p - 1] == '\t') break;
                    ++p;
                }
                if (p == String::npos) return Dynamic();
                size_t v = p + k.size();
                if (v >= tag.size()) return Dynamic();
                char q = tag[v];
                if (q == '"' || q == '\'') {
                    size_t e = tag.find(q, v + 1);
                    return Dynamic(tag.substr(v + 1, e == String::npos ? String::npos : e - v - 1));
                }
                size_t e = tag.find(' ', v);
                return Dynamic(tag.substr(v, e == String::npos ? String::npos : e - v));
            };
            if (name == "BR" || (name == "BR" && selfClosing)) {
                breakLine();
                continue;
            }
            if (closing) {
                // The break is added before the stacks are cut, so it takes the format still in
                // force inside the paragraph.
                if (name == "P" && paragraphOpen) {
                    paragraphOpen = false;
                    breakLine();
                }
                for (size_t k = tags.size(); k-- > 0;)
                    if (tags[k] == name) {
                        tags.resize(k);
                        stack.resize(k + 1);
                        break;
                    }
                continue;
            }
            // A self-closed tag encloses no text; pushing it would leave its format on for what
            // follows.
            if (selfClosing) continue;
            // The clone inherits the outer format, so nested tags add up, and characters already
            // stored with the outer format are not altered.
            Ref<TextFormat> f = stack.back()->clone();
            if (name == "B") f->bold = Dynamic(true);
            else if (name == "I") f->italic = Dynamic(true);
            else if (name == "U") f->underline = Dynamic(true);
            else if (name == "P") {
                if (paragraphOpen) breakLine();
                paragraphOpen = true;
                Dynamic a = attr("ALIGN");
                if (!a.isNull()) {
                    String v = a.toString();
                    for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
                    f->align = Dynamic(v);
                }
            } else if (name == "FONT") {
                Dynamic face = attr("FACE"), size = attr("SIZE"), color = attr("COLOR"), ls = attr("LETTERSPACING"),
                        kern = attr("KERNING");
                if (!face.isNull()) f->font = face;
                if (!size.isNull()) f->size = Dynamic(int(size.toNumber()));
                if (!color.isNull()) {
                    String c = color.toString();
                    if (!c.empty() && c[0] == '#') c = c.substr(1);
                    // Read as hexadecimal and cut to 24 bits: #FF8000 gives 16744448.
                    f->color = Dynamic(int(std::strtoul(c.c_str(), nullptr, 16) & 0xFFFFFF));
                }
                if (!ls.isNull()) f->letterSpacing = Dynamic(ls.toNumber());
                if (!kern.isNull()) f->kerning = Dynamic(kern.toNumber() != 0);
            } else if (name == "A") {
                Dynamic href = attr("HREF"), target = attr("TARGET");
                if (!href.isNull()) f->url = href;
                if (!target.isNull()) f->target = target;
            }
            // Names without a branch above are pushed too, with an unchanged format, so their
            // closing tags find a partner.
            tags.push_back(name);
            stack.push_back(f);
            continue;
        }
        size_t next = html.find('<', i);
        String text = html.substr(i, next == String::npos ? String::npos : next - i);
        i = next == String::npos ? html.size() : next;
        // Entities.
        String plain;
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '&') {
                size_t semi = text.find(';', k);
                if (semi != String::npos && semi - k <= 8) {
                    String ent = text.substr(k + 1, semi - k - 1);
                    const char* rep = ent == "lt" ? "<" : ent == "gt" ? ">" : ent == "amp" ? "&"
                                    : ent == "quot" ? "\"" : ent == "apos" ? "'" : ent == "nbsp" ? "\xC2\xA0" : nullptr;
                    if (rep) {
                        plain += rep;
                        // Continues after the semicolon, so a replacement is not decoded a second
                        // time.
                        k = semi;
                        continue;
                    }
                }
            }
            plain += text[k];
        }
        emit(CodePoints::decode(plain));
    }
    // A closing paragraph adds no break at the very end.
    if (!r.chars.empty() && r.chars.back() == U'\r' && !paragraphOpen) {
        // Two closed paragraphs a and b give a, break, b, break; the last break goes, and its
        // format with it.
        r.chars.pop_back();
        r.formats.pop_back();
    }
    return r;
}

String TextFieldHtml::write(TextLayout& layout, TextFormat* defaultFormat) {
    String out;
    int n = layout.length();
    const auto& chars = layout.chars();
    auto runs = layout.runs();
    // start only grows, so a run that ends before one paragraph can be skipped for good, while a
    // run spanning several paragraphs is kept for each.
    size_t firstRun = 0;
    int start = 0;
    // The equal case gives empty text one paragraph, and text that ends in a break a last empty
    // one.
    while (start <= n) {
        int end = start;
        while (end < n && chars[size_t(end)] != U'\r') ++end;
        TextFormat* pf = layout.formatAt(start);
        // formatAt gives null for an empty layout, so defaultFormat must not be null then.
        if (!pf) pf = defaultFormat;
        out += "<P ALIGN=\"" + upper(pf->align.isNull() ? "left" : pf->align.toString()) + "\">";
        bool any = false;
        while (firstRun < runs.size() && runs[firstRun].end <= start) ++firstRun;
        for (size_t k = firstRun; k < runs.size() && runs[k].begin < end; ++k) {
            const auto& r = runs[k];
            // Clips the run to the paragraph: run 0 to 5 in paragraph 2 to 4 writes characters 2
            // and 3. An empty paragraph inside a run gives b equal to e.
            int b = std::max(r.begin, start), e = std::min(r.end, end);
            if (b >= e) continue;
            any = true;
            TextFormat* f = r.format;
            out += "<FONT FACE=\"" + escapeHtml(f->fontName()) + "\" SIZE=\"" + numText(f->size) + "\" COLOR=\"" +
                   colorText(f->colorOr(0)) + "\" LETTERSPACING=\"" + numText(f->letterSpacing) + "\" KERNING=\"" +
                   (f->flag(f->kerning) ? "1" : "0") + "\">";
            String open, close;
            if (!f->url.isNull() && !f->url.toString().empty()) {
                open += "<A HREF=\"" + escapeHtml(f->url.toString()) + "\" TARGET=\"" +
                        escapeHtml(f->target.isNull() ? "" : f->target.toString()) + "\">";
                close = "</A>" + close;
            }
            if (f->flag(f->bold)) { open += "<B>"; close = "</B>" + close; }
            if (f->flag(f->italic)) { open += "<I>"; close = "</I>" + close; }
            if (f->flag(f->underline)) { open += "<U>"; close = "</U>" + close; }
            out += open + escapeHtml(CodePoints::encode(chars.substr(size_t(b), size_t(e - b)))) + close + "</FONT>";
        }
        if (!any) {
            TextFormat* f = pf;
            out += "<FONT FACE=\"" + escapeHtml(f->fontName()) + "\" SIZE=\"" + numText(f->size) + "\" COLOR=\"" +
                   colorText(f->colorOr(0)) + "\" LETTERSPACING=\"" + numText(f->letterSpacing) + "\" KERNING=\"" +
                   (f->flag(f->kerning) ? "1" : "0") + "\"></FONT>";
        }
        out += "</P>";
        start = end + 1;
    }
    return out;
}
