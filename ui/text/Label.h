#pragma once
// The framework's read-only text component: a TextBase whose field wraps words over
// several lines, with padding, vertical alignment in its box (top, middle, bottom, or
// "justify", which spreads the lines over the height), a limit on the lines shown, and
// truncation with "..." plus an automatic tool tip that holds the whole text. Ranges of
// the text can carry their own formats. Every plain text passes through the optional
// translator, and new labels take the class-wide default colour.
#include "runtime/Containers.h"
#include "ui/text/TextBase.h"

class Label : public TextBase {
    RT_CLASS(Label)
public:
    Label();

    // ---- Font ----
    // Sets embedFonts by the registered fonts; with showEmbedFontsOnly an unknown name is ignored.
    String set_fontFamily(const String& value) override;

    // ---- Tool tip ----
    // A tool tip set from outside; the automatic truncation tip then leaves it alone.
    bool toolTipSet = false;
    Dynamic set_toolTip(const Dynamic& value) override;
    void updateCompleteHandler(Event* event);

    // ---- Vertical alignment ----
    RT_PROPERTY(String, verticalAlign, "top");
    // 0 under "justify", where the spread replaces the leading.
    int get_realLeading() override;
    Ref<TextFormat> get_defaultTextFormat() override;
    void copyDefaultFormatFrom(TextBase* source) override;

    // ---- Lines ----
    UI_PROPERTY(int, maxDisplayedLines, 0, Invalidate::Size | Invalidate::DisplayList);

    // ---- Text (translated; range formats dropped) ----
    String set_text(const String& value) override;
    String set_htmlText(const String& value) override;

    // Width of the last layout pass, kept for one validation round.
    double lastUnscaledWidth = NAN;

    // ---- Padding (NaN sides take `padding`) ----
    UI_PROPERTY(double, padding, 0, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingLeft, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingRight, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingTop, NAN, Invalidate::Size | Invalidate::DisplayList);
    UI_PROPERTY(double, paddingBottom, NAN, Invalidate::Size | Invalidate::DisplayList);

    // ---- Validation ----
    void commitProperties() override;
    void measure() override;
    // The container decides the width and the text the height.
    bool isSpecialCase();
    void measureUsingWidth(double w);

    // ---- Range formats: begin index -> (end index -> TextFormat) ----
    Ref<IntMap> rangeFormatDic;
    void setFormatOfRange(TextFormat* format, int beginIndex = -1, int endIndex = -1);
    // expLeading, when not null, replaces each format's leading while it is applied.
    void applyRangeFormat(const Dynamic& expLeading = Dynamic());

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    // ---- Truncation ----
    bool get_isTruncated() { return _isTruncated; }
    UI_PROPERTY(bool, truncateToFit, true, Invalidate::DisplayList);
    // Cuts the shown text to the lines that fit, ending it with "..."; true when cut.
    bool truncateTextToFit();

    void createTextField() override;
    void textField_textModifiedHandler(Event* event) override;

    // ---- Class-wide ----
    static int _ajc_defaultColor;  // 0x7FFFFFFF: not set yet
    static int get_defaultColor();
    static int set_defaultColor(int value);
    static bool showEmbedFontsOnly;
    static bool isFirstLabel;
    static Ref<Object> translator;  // an ITranslator, or null
    // A copy of the character and paragraph fields (size as a whole number).
    static Ref<TextFormat> cloneTextFormat(TextFormat* format);

private:
    bool rangeFormatChanged = false;
    bool _isTruncated = false;

    struct Padding {
        double left, right, top, bottom;
    };
    Padding effectivePadding() const;
    // The number of lines the shown text takes with kept + "..." in the field.
    int linesWithCut(const String& kept, const Dynamic& expLeading);
};
