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
    Ref<Sprite> _loginWindow;
    double _loginW = 0;
    double _loginH = 0;
    Ref<ButtonWithLable> _leftBtn;
    Ref<ButtonWithLable> _rightBtn;
    Ref<ButtonWithLable> _closeBtn;
    Ref<Label> _conformLabel;
    Ref<Function> leftBtnCallBack;
    Ref<Function> rightBtnCallBack;
    Ref<Function> closeBtnCallBack;
    Dynamic _downloadUrl;
    int _windType = 0;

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

private:
    void setMessage(const String& text);
};
