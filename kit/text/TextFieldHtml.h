#pragma once
// The HTML form of a text field's content: the tags and entities it reads (P, FONT, B, I,
// U, A, BR) into characters with formats, and the P and FONT markup it writes back.
// Attributes are read as an HTML tokenizer reads them, their entities decoded once, and
// written escaped once: what write gives, parse reads back into the same markup.
#include <string>
#include <vector>
#include "kit/text/TextFormat.h"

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
    // One P per paragraph and one FONT per run whose markup reads alike; an empty paragraph
    // takes its break's format (the last one's, the break before it), or defaultFormat.
    static String write(TextLayout& layout, TextFormat* defaultFormat);
};
