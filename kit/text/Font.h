#pragma once
// A font the text engine can draw with, and the kit's font registry. Fonts are found by
// name among the registered ones or loaded from a font file, which then registers the
// file with fontconfig so that Pango finds its family. Main thread only.
#include "runtime/Containers.h"

class TextFormat;

class Font : public Object {
    RT_CLASS(Font)
public:
    Font() = default;
    Font(String name, String style, String type, String path = "")
        : fontName(std::move(name)), fontStyle(std::move(style)), fontType(std::move(type)), path(std::move(path)) {}

    // The family name the text engine asks Pango for.
    String fontName;
    // "regular", "bold", "italic" or "boldItalic".
    String fontStyle = "regular";
    // "device" or "embedded".
    String fontType = "device";
    // The file the font came from; empty for a generic device font.
    String path;

    // ---- Registry ----
    static void registerFont(const Ref<Font>& font);
    static Ref<Array> enumerateFonts(bool enumerateDeviceFonts = false);
    // Registered fonts first (by name or file path); else a font file at that path is
    // loaded and registered; the device names "_sans", "_serif" and "_typewriter" map to
    // the system's generic families. Null when nothing fits.
    static Ref<Font> findFont(const String& nameOrPath);
    // A registered font under the format's face name in the format's style (or a face
    // name that is a font file path, loaded); null when there is none.
    static Ref<Font> findFontVariant(const TextFormat* format);
    // Empties the registry (tests).
    static void resetRegistry();

    // ---- fontconfig ----
    // The installed file that best matches a comma-separated family list and style;
    // with cjk, fonts covering Chinese are preferred. Empty when nothing is installed.
    static String matchFile(const String& families, bool bold, bool italic, bool cjk);
    // The family name stored in a font file; empty when it is no font.
    static String familyOfFile(const String& path);
    // Counts additions of font files, so that the text engine can refresh its font map.
    static uint32_t generation();

    static String styleName(bool bold, bool italic);
};
