#pragma once
// The makers' default text format and their system font lookup: a text format's face
// name and style turn into a font through a face table of Windows font files, with
// fall-backs and a process-wide cache that also remembers failures.
//
// Linux has no Windows fonts folder. The folder is settable (tests point it at a folder
// of their own); a face whose Windows file is not there resolves through fontconfig to
// an installed font of the same kind (a CJK face for the Chinese names), so that
// "微软雅黑" and "宋体" draw Chinese with a real CJK face. Main thread only.
#include "kit/text/Font.h"
#include "kit/text/TextFormat.h"

class SystemFonts {
public:
    // The format every new text field starts from; created on first use, never changed:
    // "微软雅黑", 12, black, left, no style, margins and spacing 0.
    static TextFormat* defaultTextFormat();

    // The font to draw a run of text in this format with, or null; see the .cpp for the
    // order of the look-ups. Results and failures are cached by cacheKey.
    static Ref<Font> getFontInstance(const TextFormat* format);
    // Face name followed by "_true"/"_false" for bold, italic and underline.
    static String cacheKey(const TextFormat* format);

    // Where the Windows font files would be; empty (the default) means there is none.
    static String systemFontFolder();
    static void setSystemFontFolder(const String& folder);

    // Face name -> its four file names (regular, bold, italic, bold italic) resolved
    // against the folder listing; a name without a file becomes "".
    static std::vector<std::pair<String, std::vector<String>>> resolvedFaceTable();

    // Tests: forgets every cached lookup.
    static void clearCache();
    static size_t cacheSize();
};
