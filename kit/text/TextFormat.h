#pragma once
// Character and paragraph format of text. Every field may be null, meaning "not set":
// applied to a field's text, a null field leaves the text's own value alone.
#include "runtime/Dynamic.h"

class TextFormat : public Object {
    RT_CLASS(TextFormat)
public:
    TextFormat(Dynamic font = nullptr, Dynamic size = nullptr, Dynamic color = nullptr, Dynamic bold = nullptr,
               Dynamic italic = nullptr, Dynamic underline = nullptr, Dynamic url = nullptr,
               Dynamic target = nullptr, Dynamic align = nullptr, Dynamic leftMargin = nullptr,
               Dynamic rightMargin = nullptr, Dynamic indent = nullptr, Dynamic leading = nullptr);

    Dynamic font;
    Dynamic size;
    Dynamic color;
    Dynamic bold;
    Dynamic italic;
    Dynamic underline;
    Dynamic url;
    Dynamic target;
    Dynamic align;
    Dynamic leftMargin;
    Dynamic rightMargin;
    Dynamic indent;
    Dynamic leading;
    Dynamic blockIndent;
    Dynamic bullet;
    Dynamic kerning;
    Dynamic letterSpacing;
    Dynamic tabStops;

    Ref<TextFormat> clone() const;
    // Copies every non-null field of other into this one.
    void mergeFrom(const TextFormat& other);
    // Nulls every field that differs from other's (for getTextFormat over a range).
    void intersectWith(const TextFormat& other);
    // Field by field, values compared loosely.
    bool sameAs(const TextFormat& other) const;

    // ---- Typed reads with the fall-back used when a field is null ----
    String fontName(const String& fallback = "") const { return font.isNull() ? fallback : font.toString(); }
    double sizeOr(double fallback) const { return size.isNull() ? fallback : size.toNumber(); }
    uint32_t colorOr(uint32_t fallback) const { return color.isNull() ? fallback : uint32_t(int64_t(color.toNumber())); }
    bool flag(const Dynamic& f) const { return !f.isNull() && f.toBool(); }
    double number(const Dynamic& f) const { return f.isNull() ? 0 : f.toNumber(); }
};
