/*
 * Keeps a process-wide list of fonts and asks fontconfig about installed fonts and font files.
 * Lookups search the list first; a file not yet listed is read for its family name, added to
 * fontconfig's current configuration and then listed, and the generation counter rises. The list
 * and the counter are shared without locking.
 */
#include "kit/text/Font.h"
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include "kit/text/TextFormat.h"
#include "runtime/ClassBuilder.h"

namespace {
std::vector<Ref<Font>>& registry() {
    static std::vector<Ref<Font>> r;
    return r;
}
uint32_t gGeneration = 0;

// Follows symbolic links, as stat does, and rejects directories and the empty path.
bool isFile(const String& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

String Font::styleName(bool bold, bool italic) {
    return bold && italic ? "boldItalic" : bold ? "bold" : italic ? "italic" : "regular";
}

void Font::registerFont(const Ref<Font>& font) {
    // Null is ignored; duplicates are kept, and lookups return the earliest match.
    if (font) registry().push_back(font);
}

// Leaves the generation counter and the files added to fontconfig as they are.
void Font::resetRegistry() { registry().clear(); }

uint32_t Font::generation() { return gGeneration; }

Ref<Array> Font::enumerateFonts(bool enumerateDeviceFonts) {
    Ref<Array> a = make<Array>();
    for (auto& f : registry()) a->push(Dynamic(f));
    if (enumerateDeviceFonts) {
        FcPattern* pat = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = FcFontList(nullptr, pat, os);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* fam = nullptr;
            // The name belongs to the font set, so the Font must have its own copy before the set
            // is destroyed.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch)
                a->push(Dynamic(make<Font>(reinterpret_cast<const char*>(fam), "regular", "device")));
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
    }
    return a;
}

String Font::familyOfFile(const String& path) {
    if (!isFile(path)) return "";
    int count = 0;
    // Reads face 0 only, so a collection file is known by its first font's family.
    FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!p) return "";
    FcChar8* fam = nullptr;
    String r;
    if (FcPatternGetString(p, FC_FAMILY, 0, &fam) == FcResultMatch) r = reinterpret_cast<const char*>(fam);
    FcPatternDestroy(p);
    return r;
}

String Font::matchFile(const String& families, bool bold, bool italic, bool cjk) {
    FcPattern* p = FcPatternCreate();
    size_t start = 0;
    // Empty names are skipped: "Arial,,Serif" adds two families, in list order, which is their
    // order of preference.
    while (start <= families.size()) {
        size_t comma = families.find(',', start);
        String fam = families.substr(start, comma == String::npos ? String::npos : comma - start);
        if (!fam.empty()) FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
        if (comma == String::npos) break;
        start = comma + 1;
    }
    if (cjk) {
        FcLangSet* ls = FcLangSetCreate();
        FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcPatternAddLangSet(p, FC_LANG, ls);
        // The pattern keeps its own copy of the language set.
        FcLangSetDestroy(ls);
    }
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions before a match: the configured rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res;
    // The match is the nearest font, not necessarily a fitting one, hence the language test below.
    FcPattern* m = FcFontMatch(nullptr, p, &res);
    String file;
    if (m) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<const char*>(f);
        if (cjk) {
            // Only a font that really covers Chinese counts.
            FcLangSet* ls = nullptr;
            if (FcPatternGetLangSet(m, FC_LANG, 0, &ls) != FcResultMatch ||
                FcLangSetHasLang(ls, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangDifferentLang)
                file.clear();
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    return file;
}

Ref<Font> Font::findFont(const String& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    // A listed font wins over the reserved names and over a file on disk.
    for (auto& f : registry())
        if (f->fontName == nameOrPath || (!f->path.empty() && f->path == nameOrPath)) return f;
    if (nameOrPath == "_sans" || nameOrPath == "_serif" || nameOrPath == "_typewriter") {
        const char* generic = nameOrPath == "_sans" ? "sans-serif" : nameOrPath == "_serif" ? "serif" : "monospace";
        String file = matchFile(generic, false, false, false);
        String fam = familyOfFile(file);
        if (fam.empty()) return nullptr;
        Ref<Font> f = make<Font>(fam, "regular", "device", file);
        registerFont(f);
        return f;
    }
    if (!isFile(nameOrPath)) return nullptr;
    String fam = familyOfFile(nameOrPath);
    // A file that is no font is turned away before fontconfig or the registry changes.
    if (fam.empty()) return nullptr;
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(nameOrPath.c_str()))) return nullptr;
    // Raised only after fontconfig accepted the file, since a failed addition brings no new font.
    ++gGeneration;
    Ref<Font> f = make<Font>(fam, "regular", "device", nameOrPath);
    registerFont(f);
    return f;
}

Ref<Font> Font::findFontVariant(const TextFormat* format) {
    if (!format || format->font.isNull()) return nullptr;
    String name = format->font.toString();
    // The style must match exactly: a bold request does not fall back to the regular font.
    String style = styleName(format->flag(format->bold), format->flag(format->italic));
    for (auto& f : registry())
        if (f->fontName == name && f->fontStyle == style) return f;
    // A path is loaded whatever style was asked for; findFont lists a newly loaded file as
    // regular.
    if (name.find('/') != String::npos && isFile(name)) return findFont(name);
    return nullptr;
}

RT_REGISTER_CLASS(Font, "kit.text.Font", Object) {
    RT_FIELD(fontName);
    RT_FIELD(fontStyle);
    RT_FIELD(fontType);
    b.staticMethod("registerFont", &Font::registerFont);
    b.staticMethod("enumerateFonts", &Font::enumerateFonts, {Dynamic(false)});
}
