#pragma once
// The HTML form of a text field's content: the tags and entities it reads (P, FONT, B, I,
// U, A, BR) into characters with formats, and the P and FONT markup it writes back.
#include <string>
#include <vector>
#include "kit/display/TextFormat.h"

class TextLayout;

class TextFieldHtml {
public:
    // The text and per-character formats of an HTML fragment.
    struct Parsed {
        std::u32string chars;
        std::vector<Ref<TextFormat>> formats;
    };
    // Unknown tags are dropped and their text kept; formats start from base.
    static Parsed parse(const String& html, const TextFormat& base, bool condenseWhite);
    // One P per paragraph and one FONT per run of equal format; an empty paragraph takes
    // its first character's format, or defaultFormat.
    static String write(TextLayout& layout, TextFormat* defaultFormat);
};
