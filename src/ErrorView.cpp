/*
 * Builds a small failure dialog out of display objects and passes its clicks on to the creator.
 * The constructor only stores its arguments; init draws the overlay and panel, has initContents
 * create the label and buttons, and then picks the texts by the view's type. The order matters,
 * because the texts are set on objects that initContents makes. A click runs the matching callback
 * and changes nothing in the view.
 */
#include "src/ErrorView.h"
#include "kit/display/Shape.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "src/ShareShape.h"

// Read each time a text is formatted, so a change affects only labels set afterwards.
String ErrorView::fontName = "微软雅黑";

ErrorView::ErrorView(int type, const Ref<Function>& left, const Ref<Function>& right, const Ref<Function>& close,
                     const Dynamic& downloadUrl)
    : leftBtnCallBack(left), rightBtnCallBack(right), closeBtnCallBack(close), _downloadUrl(downloadUrl),
      _windType(type) {}

void ErrorView::init() {
    _loginW = 300;
    _loginH = 140;
    Graphics* g = get_graphics();
    g->beginFill(0xEEEEEE, 0.8);
    g->drawRect(0, 0, 400, 274);
    _loginWindow = make<Sprite>();
    // Centres the panel across the overlay, (400 - 300) * 0.5 = 50, while the extra 10 below puts
    // it at y = 77, slightly under the middle.
    _loginWindow->set_x((400 - _loginW) * 0.5);
    _loginWindow->set_y((274 - _loginH) * 0.5 + 10);
    addChild(_loginWindow.get());
    initContents();
    switch (_windType) {
        case 0: showBackupsFailState(); break;
        case 1: showUpdateFailState(); break;
        case 2: showDecodeFailState(); break;
        case 3: showReadiIMFILFailState(); break;
        // An unknown type still shows the panel, with no message and the placeholder labels
        // "leftBtn" and "rightBtn".
        default: trace("src/ErrorView", 94, "[Error] _windType: " + std::to_string(_windType) + " NOT support!");
    }
}

// Needs the panel and its size from init, so it cannot be the first call on a new view.
void ErrorView::initContents() {
    Graphics* g = _loginWindow->get_graphics();
    g->beginFill(0xFFFFFF, 1);
    g->drawRoundRect(0, 0, _loginW, _loginH, 6);

    _conformLabel = make<Label>();
    _conformLabel->set_x(50);
    _conformLabel->set_y(40);
    _conformLabel->set_bold(true);
    _conformLabel->set_size(12);
    _conformLabel->set_fontFamily(fontName);
    _loginWindow->addChild(_conformLabel.get());

    _leftBtn = createButton("leftBtn", 0x1790FF);
    _loginWindow->addChild(_leftBtn.get());
    _leftBtn->set_y(_loginH - 32 - 20);
    // With the panel 300 wide and the skins 100, the left button covers x 40 to 140 and the right
    // one 160 to 260, which leaves margins of 40 and a gap of 20.
    _leftBtn->set_x(_loginW * 0.25 - 35);
    _leftBtn->addEventListener("click", bindMethod(this, &ErrorView::onLeftClick));

    _rightBtn = createButton("rightBtn", 0x1790FF);
    _loginWindow->addChild(_rightBtn.get());
    _rightBtn->set_y(_loginH - 32 - 20);
    _rightBtn->set_x(_loginW * 0.65 - 35);
    _rightBtn->addEventListener("click", bindMethod(this, &ErrorView::onRightClick));

    // The empty text makes setBtnLbl return early, so this button has no label. The black skin
    // from createButton gives way to the two drawn below.
    _closeBtn = createButton("", 0x000000);
    _loginWindow->addChild(_closeBtn.get());
    _closeBtn->setUI(ShareShape::drawCloseBtnSetBackground(0xAAAAAA, 0xFFFFFF, 2, 8),
                     ShareShape::drawCloseBtnSetBackground(0xBBBBBB, 0xFFFFFF, 2, 8));
    _closeBtn->set_x(_loginW - 18);
    _closeBtn->set_y(2);
    _closeBtn->addEventListener("click", bindMethod(this, &ErrorView::onClose));
}

// Does nothing before initContents has made the label.
void ErrorView::setMessage(const String& text) {
    if (_conformLabel) _conformLabel->set_text(text);
}

// The left button offers to back up again, the right one to exit. The texts only name the actions;
// what happens depends on the callbacks given by the creator.
void ErrorView::showBackupsFailState() {
    setMessage("备份失败，请重新备份或者退出！");
    setBtnLbl(_leftBtn.get(), "重新备份");
    setBtnLbl(_rightBtn.get(), "退出");
}

// Here the right button offers a new download instead of an exit, so the creator must pass a right
// callback that fits this type.
void ErrorView::showUpdateFailState() {
    setMessage("更新失败，请重新更新或者下载！");
    setBtnLbl(_leftBtn.get(), "重新更新");
    setBtnLbl(_rightBtn.get(), "重新下载");
}

void ErrorView::showDecodeFailState() {
    setMessage("解压失败，请重新解压或者退出！");
    setBtnLbl(_leftBtn.get(), "重新解压");
    setBtnLbl(_rightBtn.get(), "退出");
}

void ErrorView::showReadiIMFILFailState() {
    setMessage("读取文件，请重新登录或者退出！");
    setBtnLbl(_leftBtn.get(), "重新登录");
    setBtnLbl(_rightBtn.get(), "退出");
}

// The skin is always 100 by 30, which the positions in initContents count on.
Ref<ButtonWithLable> ErrorView::createButton(const String& labelText, int color) {
    Ref<ButtonWithLable> btn = make<ButtonWithLable>();
    setBtnLbl(btn.get(), labelText);
    Ref<Shape> skin = make<Shape>();
    Graphics* g = skin->get_graphics();
    g->beginFill(color, 1);
    g->drawRoundRect(0, 0, 100, 30, 5);
    btn->setUI(skin);
    btn->set_buttonMode(true);
    btn->set_useHandCursor(true);
    return btn;
}

void ErrorView::setBtnLbl(ButtonWithLable* btn, const Dynamic& lbl, int color) {
    if (!btn) {
        trace("src/ErrorView", 207, "[Error] ErrorView setBtnLbl() btn is Null!");
        return;
    }
    // A null or empty text keeps the label the button already has.
    if (lbl.isNull() || lbl.toString().empty()) return;
    btn->setLable(lbl.toString(), make<TextFormat>(Dynamic(fontName), Dynamic(12), Dynamic(color)));
}

// Without a callback the click is ignored; the same holds for the other two handlers.
void ErrorView::onLeftClick(Event*) {
    if (leftBtnCallBack) leftBtnCallBack->call({});
}

void ErrorView::onRightClick(Event*) {
    if (rightBtnCallBack) rightBtnCallBack->call({});
}

void ErrorView::onClose(Event*) {
    if (closeBtnCallBack) closeBtnCallBack->call({});
}

// Drops only this view's own reference to the panel. Children, listeners and callbacks stay as
// they are, and initContents needs another init before it can run again.
void ErrorView::dispose() { _loginWindow = nullptr; }

RT_REGISTER_CLASS(ErrorView, "ErrorView", Sprite) {
    b.ctor<int, Ref<Function>, Ref<Function>, Ref<Function>, Dynamic>(
        {Dynamic(0), Dynamic(), Dynamic(), Dynamic(), Dynamic()});
    b.staticField("fontName", &ErrorView::fontName);
    RT_FIELD(_loginWindow);
    RT_FIELD(_loginW);
    RT_FIELD(_loginH);
    RT_FIELD(_leftBtn);
    RT_FIELD(_rightBtn);
    RT_FIELD(_closeBtn);
    RT_FIELD(_conformLabel);
    RT_FIELD(leftBtnCallBack);
    RT_FIELD(rightBtnCallBack);
    RT_FIELD(closeBtnCallBack);
    RT_FIELD(_downloadUrl);
    RT_FIELD(_windType);
    RT_METHOD(init);
    RT_METHOD(initContents);
    RT_METHOD(showBackupsFailState);
    RT_METHOD(showUpdateFailState);
    RT_METHOD(showDecodeFailState);
    RT_METHOD(showReadiIMFILFailState);
    RT_METHOD(createButton);
    // Repeats the white default of the header, since calls made by name do not see C++ default
    // arguments.
    RT_METHOD(setBtnLbl, {Dynamic(0xFFFFFF)});
    RT_METHOD(onLeftClick);
    RT_METHOD(onRightClick);
    RT_METHOD(onClose);
    RT_METHOD(dispose);
}
