#pragma once
// The text field every text component owns. On top of the kit's field it announces
// public changes of text, format, width and height ("textChanged", "textFormatChanged",
// "widthChanged", "heightChanged"), keeps a line gap (`leading`) out of the heights it
// reports, widens the kit's text measurements by fixed gutters (5 on the width, 4 on the
// height), passes text set through set_text through one global translator, and selects
// everything on two presses within 500 ms. The DOLLAR_ operations reach the kit's own
// behaviour directly: no event and no translation. Editing by the user goes through the
// kit alone and announces nothing here.
#include "kit/text/TextField.h"

class UITextField : public TextField {
    RT_CLASS(UITextField)
public:
    UITextField();

    // ---- Double press ----
    // Closes the window of a first press; any other state stays.
    void resetCountingDoubleFlag();
    // Listener of the field's own "mouseDown", after the kit's.
    void onMouseDoubleClick(Event* event);
    void setSelectionAll();

    // ---- Size (heights exclude `leading`) ----
    void set_width(double value) override;
    double get_height() override;
    void set_height(double value) override;

    // ---- Text and formats, announced ----
    void setTextFormat(TextFormat* format, int beginIndex = -1, int endIndex = -1) override;
    void set_text(const String& value) override;
    void set_htmlText(const String& value) override;
    void insertXMLText(int beginIndex, int endIndex, const String& richText, bool pasting = false) override;
    void appendText(const String& text) override;
    void replaceSelectedText(const String& value) override;
    void replaceText(int beginIndex, int endIndex, const String& newText) override;

    // Line gap the owner sets; added to every height written, taken off every height read.
    int leading = 0;
    double get_textHeight() override;
    double get_textWidth() override;

    // ---- Raw operations: the kit's behaviour, no event ----
    double set_DOLLAR_width(double value);
    double set_DOLLAR_height(double value);
    String set_DOLLAR_htmlText(const String& value);
    String set_DOLLAR_text(const String& value);
    void DOLLAR_setTextFormat(TextFormat* format, int beginIndex = -1, int endIndex = -1);
    void DOLLAR_insertXMLText(int beginIndex, int endIndex, const String& richText, bool pasting = false);
    void DOLLAR_replaceText(int beginIndex, int endIndex, const String& newText);
    void DOLLAR_appendText(const String& newText);
    void DOLLAR_replaceSelectedText(const String& value);

    // ---- Translation hook, looked up once by the first field built ----
    static bool isFirstTextFiled;  // the name is spelt this way
    static Ref<Object> translator;  // an ITranslator, or null
    // The text to display for value: the translator's answer when one is set.
    static String translateWith(Object* translator, const String& value);

    // ---- Kit editing passes through here without announcing ----
    void nativeKeyAction(KeyboardEvent* event) override;
    void nativeTextInput(const String& text) override;

private:
    // 0 idle, 1 first press seen, 2 second press seen (inside the handler only).
    int _doubleFlag = 0;
    void announce(const char* type);
    // While above 0 the kit is changing the text itself: replaceText stays silent.
    int _kitEditing = 0;
};
