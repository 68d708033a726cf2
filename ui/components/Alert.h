#pragma once
// A message box: a title window popped up with a text, one or two buttons, an optional
// "don't show again" check box and style flags its skin reads. Alert::show builds a fresh
// one of the class the injector's Alert rule names and pops it up. A click on one of its
// buttons takes it down and tells the close handler which button it was.
#include <optional>
#include "ui/components/CheckBox.h"
#include "ui/components/TitleWindow.h"

class Alert : public TitleWindow {
    RT_CLASS(Alert)
public:
    Alert();

    // The details the close handler receives.
    static const String FIRST_BUTTON;
    static const String SECOND_BUTTON;
    static const String CLOSE_BUTTON;

    bool get_dontShowAgain() const { return _dontShowAgain; }
    Dynamic get_hostComponentKey() override;

    String get_firstButtonLabel() const { return _firstButtonLabel; }
    virtual String set_firstButtonLabel(const String& value);
    String get_secondButtonLabel() const { return _secondButtonLabel; }
    virtual String set_secondButtonLabel(const String& value);
    String get_contentText() const { return _contentText; }
    String set_contentText(const String& value);

    // Called with a CloseEvent when a button closes the box; may be null.
    Ref<Function> closeHandler;
    // The first or second button's click.
    void onClose(Event* event);
    void closeButton_clickHandler(Event* event) override;

    // Skin parts.
    IRef<IDisplayText> contentDisplay;
    Ref<Button> firstButton;
    Ref<Button> secondButton;
    Ref<CheckBox> dontShowAgainCheckBox;

    void partAdded(const String& partName, const Dynamic& instance) override;
    void onDontShowAgainChanged(Event* event);
    void partRemoved(const String& partName, const Dynamic& instance) override;

    String get_icon() const { return _icon; }
    virtual String set_icon(const String& value);
    bool get_isLargerFirstButton() const { return _isLargerFirstButton; }
    bool set_isLargerFirstButton(bool value) { return _isLargerFirstButton = value; }
    bool get_isLargerSecondButton() const { return _isLargerSecondButton; }
    bool set_isLargerSecondButton(bool value) { return _isLargerSecondButton = value; }
    bool get_isDelete() const { return _isDelete; }
    bool set_isDelete(bool value) { return _isDelete = value; }

    // Only a null text takes its default: message "", first button "确定", second button ""
    // (none). A maximum height of 0 leaves the component's own. Throws the injector's
    // error when no Alert rule exists; nothing is shown then.
    static Ref<Alert> show(const std::optional<String>& message = std::nullopt,
                           const std::optional<String>& title = std::nullopt, const Ref<Function>& closeHandler = nullptr,
                           const std::optional<String>& firstButtonLabel = std::nullopt,
                           const std::optional<String>& secondButtonLabel = std::nullopt, bool modal = true,
                           bool centered = true, double maxHeight = 0,
                           const std::optional<String>& dontShowAgainText = std::nullopt,
                           const std::optional<String>& icon = std::nullopt, bool isDelete = false);

private:
    // The check box's label; also whether it shows (by the runtime's truthiness of text).
    String _dontShowAgainText;
    bool _dontShowAgain = false;
    // The rest only style the skin.
    String _icon;
    bool _isLargerFirstButton = true;
    bool _isLargerSecondButton = true;
    bool _isDelete = false;
    String _firstButtonLabel;
    // Empty: no second button.
    String _secondButtonLabel;
    String _contentText;
};
