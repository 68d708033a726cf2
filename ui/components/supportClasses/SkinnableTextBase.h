#pragma once
// The base of the skinned text controls. The text lives in the skin part textDisplay (an
// editable text element); the control presents the element's settings as its own, keeps
// what is set while no element is there in textDisplayProperties and applies it when one
// arrives, and reads the values it set back when the element leaves, so they survive a
// change of skin. A prompt shows through the promptDisplay part in the two prompt states
// while the text is empty and the focus is elsewhere.
#include "runtime/Containers.h"
#include "ui/components/SkinnableComponent.h"

class IEditableText;

class SkinnableTextBase : public SkinnableComponent {
    RT_CLASS(SkinnableTextBase)
public:
    SkinnableTextBase();

    // ---- Focus ----
    virtual void focusInHandler(Event* event);
    virtual void focusOutHandler(Event* event);

    // ---- Parts and pending values ----
    // An IEditableText.
    Ref<Object> textDisplay;
    // Pending values while textDisplay is missing; true marks of applied ones while it exists.
    Ref<DynamicObject> textDisplayProperties;
    // An IDisplayText.
    Ref<Object> promptDisplay;
    Dynamic get_prompt() { return _prompt; }
    Dynamic set_prompt(const Dynamic& value);

    // ---- The element's settings ----
    double get_maxWidth() override;
    double set_maxWidth(double value) override;
    unsigned get_textColor();
    virtual unsigned set_textColor(unsigned value);
    bool get_displayAsPassword();
    bool set_displayAsPassword(bool value);
    bool get_editable();
    bool set_editable(bool value);
    int get_maxChars();
    int set_maxChars(int value);
    Dynamic get_restrict();
    Dynamic set_restrict(const Dynamic& value);
    bool get_selectable();
    bool set_selectable(bool value);
    int get_selectionBeginIndex();
    int get_selectionEndIndex();
    int get_caretIndex();
    void setSelection(int beginIndex, int endIndex);
    void selectAll();
    String get_text();
    virtual String set_text(const String& value);
    double getWidthInChars();
    void setWidthInChars(double value);
    double getHeightInLines();
    void setHeightInLines(double value);

    // The element is disabled with the control, so a disabled control takes no typing.
    bool set_enabled(bool value) override;

    // ---- Skin ----
    String getCurrentSkinState() override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    void setFocus() override;
    void createTextDisplay() {}
    void removeSkinParts() override;
    void textDisplayAdded();
    void textDisplayRemoved();
    void textDisplay_changeHandler(Event* event);
    void textDisplay_changingHandler(Event* event);

protected:
    IEditableText* element() const;
    // The pending scheme: through to the element with a mark, or kept; then invalidated.
    template <class Apply>
    void setThrough(const char* key, const Dynamic& value, Apply apply);
    Dynamic pending(const char* key);

private:
    // Null or a text.
    Dynamic _prompt;
};
