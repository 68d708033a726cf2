#pragma once
// The modal message over the updater's window when a step fails: a translucent grey
// overlay and a white panel with the message of the failure's kind, two blue buttons and
// a round close button. Each button runs a callback of its creator; the view never hides
// or removes itself.
#include "kit/display/Sprite.h"
#include "src/ButtonWithLable.h"
#include "ui/text/Label.h"

class ErrorView : public Sprite {
    RT_CLASS(ErrorView)
public:
    static String fontName;

    // type: a PathConst error-view type; each callback may be null.
    ErrorView(int type = 0, const Ref<Function>& left = nullptr, const Ref<Function>& right = nullptr,
              const Ref<Function>& close = nullptr, const Dynamic& downloadUrl = Dynamic());

    // ---- Fields, in declaration order ----
    Ref<Function> leftBtnCallBack;
    Ref<Function> rightBtnCallBack;
    Ref<Function> closeBtnCallBack;

    // Draws the overlay and a new panel filled for the view's kind. Calling it again
    // draws over what is there.
    void init();
    void initContents();
    void showBackupsFailState();
    void showUpdateFailState();
    void showDecodeFailState();
    void showReadiIMFILFailState();
    Ref<ButtonWithLable> createButton(const String& labelText, int color);
    void setBtnLbl(ButtonWithLable* btn, const Dynamic& lbl, int color = 0xFFFFFF);
    void onLeftClick(Event* event);
    void onRightClick(Event* event);
    void onClose(Event* event);
    void dispose();
    // The message line (null before init), read for the run's trace.
    Label* get_conformLabel() const { return _conformLabel.get(); }

private:
    // Fields, in declaration order; tests reach them by name.
    Ref<Sprite> _loginWindow;
    double _loginW = 0;
    double _loginH = 0;
    Ref<ButtonWithLable> _leftBtn;
    Ref<ButtonWithLable> _rightBtn;
    Ref<ButtonWithLable> _closeBtn;
    Ref<Label> _conformLabel;
    Dynamic _downloadUrl;
    int _windType = 0;

    void setMessage(const String& text);
};
