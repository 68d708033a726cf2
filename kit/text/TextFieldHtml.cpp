#include "kit/text/TextFieldHtml.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include "kit/text/CodePoints.h"
#include "kit/text/TextLayout.h"

namespace {

String escapeHtml(const String& s) {
    String out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// An attribute value as written: well-formed (a format's strings may come from anywhere)
// and escaped once.
String attrText(const String& s) { return escapeHtml(CodePoints::wellFormed(s)); }

// The entities the field knows, each decoded once; anything else stays as written.
String decodeEntities(const String& text) {
    if (text.find('&') == String::npos) return text;
    String plain;
    plain.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '&') {
            size_t semi = text.find(';', k);
            if (semi != String::npos && semi - k <= 8) {
                String ent = text.substr(k + 1, semi - k - 1);
                const char* rep = ent == "lt" ? "<" : ent == "gt" ? ">" : ent == "amp" ? "&"
                                : ent == "quot" ? "\"" : ent == "apos" ? "'" : ent == "nbsp" ? "\xC2\xA0" : nullptr;
                if (rep) {
                    plain += rep;
                    k = semi;
                    continue;
                }
            }
        }
        plain += text[k];
    }
    return plain;
}

String upper(String s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

String colorText(uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
    return buf;
}

String numText(const Dynamic& v) { return v.isNull() ? "0" : Dynamic(v.toNumber()).toString(); }

String fontTag(const TextFormat& f) {
    return "<FONT FACE=\"" + attrText(f.fontName()) + "\" SIZE=\"" + numText(f.size) + "\" COLOR=\"" +
           colorText(f.colorOr(0)) + "\" LETTERSPACING=\"" + numText(f.letterSpacing) + "\" KERNING=\"" +
           (f.flag(f.kerning) ? "1" : "0") + "\">";
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A tag as an HTML tokenizer reads it: its name, then attributes, each a name and, after
// "=", a value in double or single quotes (which may hold blanks and ">") or up to the
// next blank. Names compare without case; of two equal names the first counts; values
// have their entities decoded once.
struct Tag {
    String name;  // upper case
    bool closing = false, selfClosing = false;
    std::vector<std::pair<String, String>> attrs;

    Dynamic attr(const char* key) const {
        for (const auto& a : attrs)
            if (a.first == key) return Dynamic(a.second);
        return Dynamic();
    }
};

// Reads the tag whose "<" is at html[i], no further than limit (html.size(), or the index
// of a ">" that ends the tag whatever its quotes say). Returns the index after the tag,
// or npos when it does not end before limit.
size_t readTag(const String& html, size_t i, size_t limit, Tag& tag) {
    tag = Tag();
    size_t p = i + 1;
    auto atEnd = [&] { return p >= limit; };
    if (!atEnd() && html[p] == '/') {
        tag.closing = true;
        ++p;
    }
    size_t b = p;
    while (!atEnd() && !isBlank(html[p]) && html[p] != '/' && html[p] != '>') ++p;
    tag.name = upper(html.substr(b, p - b));
    while (true) {
        while (!atEnd() && (isBlank(html[p]) || html[p] == '/')) {
            tag.selfClosing = html[p] == '/';
            ++p;
        }
        if (atEnd()) return limit < html.size() ? limit + 1 : String::npos;
        if (html[p] == '>') return p + 1;
        tag.selfClosing = false;
        b = p++;  // a name may start with "="
        while (!atEnd() && !isBlank(html[p]) && html[p] != '/' && html[p] != '>' && html[p] != '=') ++p;
        String name = upper(html.substr(b, p - b));
        size_t q = p;
        while (q < limit && isBlank(html[q])) ++q;
        if (q >= limit || html[q] != '=') continue;  // no value: nothing to read from it
        p = q + 1;
        while (!atEnd() && isBlank(html[p])) ++p;
        String value;
        if (!atEnd() && (html[p] == '"' || html[p] == '\'')) {
            char quote = html[p++];
            b = p;
            while (!atEnd() && html[p] != quote) ++p;
            if (atEnd() && limit == html.size()) return String::npos;
            value = html.substr(b, p - b);
            if (!atEnd()) ++p;
        } else {
            b = p;
            while (!atEnd() && !isBlank(html[p]) && html[p] != '>') ++p;
            value = html.substr(b, p - b);
        }
        bool seen = std::any_of(tag.attrs.begin(), tag.attrs.end(), [&](const auto& a) { return a.first == name; });
        if (!seen) tag.attrs.emplace_back(std::move(name), decodeEntities(value));
    }
}

}  // namespace

TextFieldHtml::Parsed TextFieldHtml::parse(const String& input, const TextFormat& base, bool condenseWhite) {
    // Attribute values are kept as they are: the whole markup is made well-formed first.
    String repaired;
    if (!CodePoints::isValid(input)) repaired = CodePoints::wellFormed(input);
    const String& html = repaired.empty() ? input : repaired;

    Parsed r;
    std::vector<Ref<TextFormat>> stack{base.clone()};
    std::vector<String> tags;
    bool paragraphOpen = false;
    // The format of the last tag opened since the last break: an empty paragraph is written
    // as a FONT with nothing in it, so that is the look its break takes.
    Ref<TextFormat> look;
    auto emit = [&](const std::u32string& s) {
        for (char32_t c : s) {
            if (condenseWhite && (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r')) {
                if (!r.chars.empty() && r.chars.back() == U' ') continue;
                c = U' ';
            }
            if (!condenseWhite && (c == U'\n')) c = U'\r';
            r.chars += c;
            r.formats.push_back(stack.back());
        }
    };
    auto breakLine = [&](const Ref<TextFormat>& f) {
        r.chars += U'\r';
        r.formats.push_back(f);
        look = nullptr;
    };
    auto paragraphBreak = [&] {
        bool empty = r.chars.empty() || r.chars.back() == U'\r';
        breakLine(empty && look ? look : stack.back());
    };
    size_t i = 0;
    Tag tag;
    while (i < html.size()) {
        if (html[i] == '<') {
            size_t end = readTag(html, i, html.size(), tag);
            if (end == String::npos) {
                // An open quote runs to the end: the first ">" ends the tag after all.
                size_t gt = html.find('>', i);
                if (gt == String::npos) {
                    emit(CodePoints::decode(html.substr(i)));
                    break;
                }
                end = readTag(html, i, gt, tag);
            }
            i = end;
            const String& name = tag.name;
            if (name == "BR") {
                breakLine(stack.back());
                continue;
            }
            if (tag.closing) {
                if (name == "P" && paragraphOpen) {
                    paragraphOpen = false;
                    paragraphBreak();
                }
                for (size_t k = tags.size(); k-- > 0;)
                    if (tags[k] == name) {
                        tags.resize(k);
                        stack.resize(k + 1);
                        break;
                    }
                continue;
            }
            if (tag.selfClosing) continue;
            Ref<TextFormat> f = stack.back()->clone();
            if (name == "B") f->bold = Dynamic(true);
            else if (name == "I") f->italic = Dynamic(true);
            else if (name == "U") f->underline = Dynamic(true);
            else if (name == "P") {
                if (paragraphOpen) paragraphBreak();
                paragraphOpen = true;
                Dynamic a = tag.attr("ALIGN");
                if (!a.isNull()) {
                    String v = a.toString();
                    for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
                    f->align = Dynamic(v);
                }
            } else if (name == "FONT") {
                Dynamic face = tag.attr("FACE"), size = tag.attr("SIZE"), color = tag.attr("COLOR"),
                        ls = tag.attr("LETTERSPACING"), kern = tag.attr("KERNING");
                if (!face.isNull()) f->font = face;
                // A size that is no number, or none an int holds, leaves the size alone.
                double sz = size.isNull() ? NAN : size.toNumber();
                if (std::isfinite(sz) && std::fabs(sz) < 2147483648.0) f->size = Dynamic(int(sz));
                if (!color.isNull()) {
                    String c = color.toString();
                    if (!c.empty() && c[0] == '#') c = c.substr(1);
                    f->color = Dynamic(int(std::strtoul(c.c_str(), nullptr, 16) & 0xFFFFFF));
                }
                if (!ls.isNull()) f->letterSpacing = Dynamic(ls.toNumber());
                if (!kern.isNull()) f->kerning = Dynamic(kern.toNumber() != 0);
            } else if (name == "A") {
                Dynamic href = tag.attr("HREF"), target = tag.attr("TARGET");
                if (!href.isNull()) f->url = href;
                if (!target.isNull()) f->target = target;
            }
            tags.push_back(name);
            stack.push_back(f);
            look = f;
            continue;
        }
        size_t next = html.find('<', i);
        String text = html.substr(i, next == String::npos ? String::npos : next - i);
        i = next == String::npos ? html.size() : next;
        emit(CodePoints::decode(decodeEntities(text)));
    }
    // A closing paragraph adds no break at the very end. When the paragraph it closed was
    // empty, the text now ends in an empty paragraph, which looks like the break before
    // it: that break takes the dropped one's look.
    if (!r.chars.empty() && r.chars.back() == U'\r' && !paragraphOpen) {
        Ref<TextFormat> last = r.formats.back();
        r.chars.pop_back();
        r.formats.pop_back();
        if (!r.chars.empty() && r.chars.back() == U'\r') r.formats.back() = last;
    }
    return r;
}

String TextFieldHtml::write(TextLayout& layout, TextFormat* defaultFormat) {
    String out;
    int n = layout.length();
    const auto& chars = layout.chars();
    auto runs = layout.runs();
    size_t firstRun = 0;
    int start = 0;
    while (start <= n) {
        int end = start;
        while (end < n && chars[size_t(end)] != U'\r') ++end;
        TextFormat* pf = layout.formatAt(start);
        if (!pf) pf = defaultFormat;
        out += "<P ALIGN=\"" + attrText(upper(pf->align.isNull() ? "left" : pf->align.toString())) + "\">";
        // Neighbouring runs whose markup reads the same are written as one, so that what is
        // written reads back into the same runs.
        String head, close;
        bool any = false;
        while (firstRun < runs.size() && runs[firstRun].end <= start) ++firstRun;
        for (size_t k = firstRun; k < runs.size() && runs[k].begin < end; ++k) {
            const auto& r = runs[k];
            int b = std::max(r.begin, start), e = std::min(r.end, end);
            if (b >= e) continue;
            const TextFormat& f = *r.format;
            String open = fontTag(f), shut;
            if (!f.url.isNull() && !f.url.toString().empty()) {
                open += "<A HREF=\"" + attrText(f.url.toString()) + "\" TARGET=\"" +
                        attrText(f.target.isNull() ? "" : f.target.toString()) + "\">";
                shut = "</A>" + shut;
            }
            if (f.flag(f.bold)) { open += "<B>"; shut = "</B>" + shut; }
            if (f.flag(f.italic)) { open += "<I>"; shut = "</I>" + shut; }
            if (f.flag(f.underline)) { open += "<U>"; shut = "</U>" + shut; }
            if (!any || open != head) {
                if (any) out += close + "</FONT>";
                out += open;
                head = std::move(open);
                close = std::move(shut);
                any = true;
            }
            out += escapeHtml(CodePoints::encode(chars.substr(size_t(b), size_t(e - b))));
        }
        if (any) out += close + "</FONT>";
        else out += fontTag(*pf) + "</FONT>";
        out += "</P>";
        start = end + 1;
    }
    return out;
}
