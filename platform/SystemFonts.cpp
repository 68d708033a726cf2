#include "platform/SystemFonts.h"
#include <dirent.h>
#include <algorithm>
#include <map>
#include <sys/stat.h>

namespace {

struct Face {
    const char* name;
    const char* files[4];  // regular, bold, italic, bold italic
    // Installed families standing in for the Windows files on this system.
    const char* substitutes;
    bool cjk;
};

const Face kFaces[] = {
    {"微软雅黑", {"msyh", "msyhbd", "msyhi", "msyhbi"},
     "Microsoft YaHei,WenQuanYi Micro Hei,Noto Sans CJK SC,Source Han Sans SC,Droid Sans Fallback", true},
    {"宋体", {"simsun", "simsunbd", "simsuni", "simsunbi"},
     "SimSun,NSimSun,Noto Serif CJK SC,AR PL UMing CN,WenQuanYi Micro Hei,Noto Sans CJK SC", true},
    {"仿宋", {"simfang", "simfangbd", "simfangi", "simfangbi"},
     "FangSong,SimSun,Noto Serif CJK SC,AR PL UMing CN,WenQuanYi Micro Hei,Noto Sans CJK SC", true},
    {"黑体", {"simhei", "simheibd", "simheii", "simheibi"},
     "SimHei,WenQuanYi Zen Hei,WenQuanYi Micro Hei,Noto Sans CJK SC", true},
    {"times", {"times", "timesbd", "timesi", "timesbi"}, "Times New Roman,Liberation Serif,DejaVu Serif,serif", false},
};

String gFolder;
// A present entry with a null font is a remembered failure.
std::map<String, Ref<Font>>& cache() {
    static std::map<String, Ref<Font>> c;
    return c;
}

std::vector<String> listFolder(const String& folder) {
    std::vector<String> names;
    if (folder.empty()) return names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    // readdir's order is arbitrary; a sorted listing keeps the first-match rule stable.
    std::sort(names.begin(), names.end());
    return names;
}

String lower(String s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool exists(const String& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int styleIndex(bool bold, bool italic) { return bold && italic ? 3 : bold ? 1 : italic ? 2 : 0; }

// Stores and returns.
Ref<Font> remember(const String& key, Ref<Font> f) {
    cache()[key] = f;
    return f;
}

}  // namespace

TextFormat* SystemFonts::defaultTextFormat() {
    static Ref<TextFormat> f = [] {
        Ref<TextFormat> t = make<TextFormat>(Dynamic("微软雅黑"), Dynamic(12), Dynamic(0), Dynamic(false),
                                             Dynamic(false), Dynamic(false), Dynamic(""), Dynamic(""),
                                             Dynamic("left"), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0));
        t->blockIndent = Dynamic(0);
        t->bullet = Dynamic(false);
        t->letterSpacing = Dynamic(0);
        t->kerning = Dynamic(false);
        return t;
    }();
    return f.get();
}

String SystemFonts::systemFontFolder() { return gFolder; }
void SystemFonts::setSystemFontFolder(const String& folder) { gFolder = folder; }
void SystemFonts::clearCache() { cache().clear(); }
size_t SystemFonts::cacheSize() { return cache().size(); }

String SystemFonts::cacheKey(const TextFormat* f) {
    auto flag = [&](const Dynamic& v) { return f->flag(v) ? "_true" : "_false"; };
    return f->fontName() + flag(f->bold) + flag(f->italic) + flag(f->underline);
}

std::vector<std::pair<String, std::vector<String>>> SystemFonts::resolvedFaceTable() {
    std::vector<String> listing = listFolder(gFolder);
    std::vector<std::pair<String, std::vector<String>>> table;
    for (const Face& face : kFaces) {
        std::vector<String> files;
        for (const char* name : face.files) {
            String ttf = String(name) + ".ttf", ttc = String(name) + ".ttc", found;
            for (const String& entry : listing) {
                String l = lower(entry);
                if (l == ttf || l == ttc) {
                    found = entry;
                    break;
                }
            }
            files.push_back(found);
        }
        table.emplace_back(face.name, std::move(files));
    }
    return table;
}

// 1. A cached entry answers at once (a font or a remembered failure).
// 2. A registered variant of the face is used as it is (not cached).
// 3. The face table picks the file: the styled file of a known face (its regular file
//    when there is no styled one), Arial or Courier for "_sans" and "_typewriter", none
//    for "_serif", the regular "宋体" for any other face. Without the Windows file, the
//    face's installed stand-in.
// 4. That file loaded is cached; else the serif device font is used (not cached).
// 5. Last resort, also for a format without a face: "msyhbd" when only bold, else
//    "msyh"; then a cached failure.
Ref<Font> SystemFonts::getFontInstance(const TextFormat* format) {
    if (!format) return nullptr;
    String key = cacheKey(format);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    bool bold = format->flag(format->bold), italic = format->flag(format->italic);

    if (!format->font.isNull()) {
        if (Ref<Font> v = Font::findFontVariant(format)) return v;
        String name = format->font.toString();
        auto table = resolvedFaceTable();
        String candidate;
        const Face* face = nullptr;
        if (name == "_sans" || name == "_typewriter") {
            static const char* arial[4] = {"/arial.ttf", "/arialbd.ttf", "/ariali.ttf", "/arialbi.ttf"};
            static const char* cour[4] = {"/cour.ttf", "/courbd.ttf", "/couri.ttf", "/courbi.ttf"};
            const char** files = name == "_sans" ? arial : cour;
            candidate = gFolder + files[styleIndex(bold, italic)];
            if (gFolder.empty() || !exists(candidate))
                candidate = Font::matchFile(name == "_sans" ? "sans-serif" : "monospace", bold, italic, false);
        } else if (name != "_serif") {
            size_t row = 1;  // "宋体" for any face outside the table
            int style = 0;
            for (size_t i = 0; i < std::size(kFaces); ++i)
                if (name == kFaces[i].name) {
                    row = i;
                    style = styleIndex(bold, italic);
                }
            face = &kFaces[row];
            String file = table[row].second[size_t(style)];
            if (file.empty()) file = table[row].second[0];
            if (!file.empty()) candidate = gFolder + "/" + file;
            else candidate = Font::matchFile(face->substitutes, bold, italic, face->cjk);
        }
        if (!candidate.empty())
            if (Ref<Font> f = Font::findFont(candidate)) return remember(key, f);
        if (Ref<Font> f = Font::findFont("_serif")) return f;
    }

    String last = gFolder + (bold && !italic ? "/msyhbd.ttf" : "/msyh.ttf");
    if (gFolder.empty() || !exists(last)) last = Font::matchFile(kFaces[0].substitutes, bold && !italic, false, true);
    if (!last.empty())
        if (Ref<Font> f = Font::findFont(last)) return remember(key, f);
    return remember(key, nullptr);
}
