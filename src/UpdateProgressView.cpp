/*
 * Builds and drives the content of the updater's window. The constructor creates the controls and
 * initView lays them out; the bar and the close button are added later, when their images have
 * loaded. showPercent then moves the bar, its label and the stage text with each report, and copes
 * with the bar still being absent. FinishMsgBox turns the same view into the closing prompt: it
 * removes the progress parts, shrinks the window and gives the confirm button its active skins and
 * the caller's listener.
 */
#include "src/UpdateProgressView.h"
#include <algorithm>
#include <cmath>
#include "kit/app/Application.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Loader.h"
#include "kit/geom/Rectangle.h"
#include "kit/display/Shape.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "src/Main.h"
#include "src/PathConst.h"

// Read each time format() builds a text format, so a change reaches only the formats made
// afterwards.
String UpdateProgressView::fontName = "微软雅黑";

namespace {

Ref<TextFormat> format(double size, int color, bool bold = false) {
    // When bold is not wanted, null is passed instead of false, which leaves the attribute
    // unspecified.
    return make<TextFormat>(Dynamic(UpdateProgressView::fontName), Dynamic(size), Dynamic(color),
                            bold ? Dynamic(true) : Dynamic());
}

// A button skin: the rounded rectangle (0, 0, 68, 32, 8), an optional 1-pixel border, the
// scaling grid (5, 5, 30, 30) and its own label field at (18, 6).
Ref<Sprite> buttonSkin(int fill, int border, const String& label, int labelColor) {
    Ref<Sprite> skin = make<Sprite>();
    Graphics* g = skin->get_graphics();
    // A negative border means no outline, which FinishMsgBox asks for with -1. Zero cannot serve
    // for that, being the colour black.
    if (border >= 0) g->lineStyle(1, border);
    g->beginFill(fill, 1);
    g->drawRoundRect(0, 0, 68, 32, 8);
    g->endFill();
    skin->set_scale9Grid(make<Rectangle>(5, 5, 30, 30).get());
    Ref<TextField> text = make<TextField>();
    text->set_defaultTextFormat(format(12, labelColor).get());
    text->set_text(label);
    // The label takes no mouse input, so the pointer meets the button and not the text lying on
    // it.
    text->selectable = false;
    text->set_mouseEnabled(false);
    text->set_x(18);
    text->set_y(6);
    skin->addChild(text.get());
    return skin;
}

}  // namespace

// The controls must exist before initView, which configures and adds them. _progressFg is not
// created here; onBarLoaded sets it.
UpdateProgressView::UpdateProgressView() {
    _okBtn = make<SimpleButton>();
    _cancelBtn = make<SimpleButton>();
    _loadPercentLabel = make<TextField>();
    _loadInfoLabel = make<TextField>();
    _progressBg = make<Sprite>();
    initView();
    initPerCentPoint();
}

void UpdateProgressView::initView() {
    Ref<TextField> title = make<TextField>();
    title->set_defaultTextFormat(format(16, 0x303030, true).get());
    title->set_textColor(0x303030);
    title->set_x(20);
    title->set_y(10);
    title->set_text("检查更新");
    title->selectable = false;
    addChild(title.get());

    _loadInfoLabel->set_defaultTextFormat(format(14, 0x303030).get());
    _loadInfoLabel->set_x(20);
    _loadInfoLabel->set_y(80);
    _loadInfoLabel->set_width(350);
    _loadInfoLabel->selectable = false;
    addChild(_loadInfoLabel.get());

    // Two one-pixel lines, below the title and above the buttons, drawn on the view's own surface
    // and therefore beneath its children.
    Graphics* g = get_graphics();
    g->beginFill(0xEEEEEE, 1);
    g->drawRect(0, 44, 400, 1);
    g->beginFill(0xEEEEEE, 1);
    g->drawRect(0, 222, 400, 1);
    g->endFill();

    Graphics* track = _progressBg->get_graphics();
    track->beginFill(0xEEEEEE, 1);
    track->drawRoundRect(21, 132, 360, 24, 24);
    track->endFill();
    // Index 0 puts the track behind everything added so far, and leaves index 1 for the bar that
    // belongs directly above it.
    addChildAt(_progressBg.get(), 0);

    // The image callbacks hold the view weakly: a load still pending does not keep it alive, and
    // one that finishes after the view is gone does nothing.
    WeakRef<UpdateProgressView> self(this);
    Loader::loadBitmapData("assets/pro_bg.png", [self](BitmapData* image) {
        if (Ref<UpdateProgressView> v = self.lock()) v->onBarLoaded(image);
    });

    _loadPercentLabel->set_defaultTextFormat(format(14, 0xFFFFFF).get());
    _loadPercentLabel->set_text("0%");
    _loadPercentLabel->selectable = false;
    _loadPercentLabel->set_x(20);
    _loadPercentLabel->set_y(132);
    // The order is now track, title, percentage, stage text. When onBarLoaded inserts the bar at
    // 1, the percentage moves up to 3 and stays in front of it. Had the bar been inserted first,
    // index 2 would still lie in front of it.
    addChildAt(_loadPercentLabel.get(), 2);

    Loader::loadBitmapData("assets/close.png", [self](BitmapData* image) {
        if (Ref<UpdateProgressView> v = self.lock()) v->onCloseLoaded(image);
    });

    // This button gets only an up state and no listener, so it does nothing yet; FinishMsgBox
    // supplies the other states and the click handler.
    Ref<Sprite> okSkin = buttonSkin(0xFAFAFA, 0xE0E0E0, "确 定", 0xC0C0C0);
    _okBtn->set_x(232);
    _okBtn->set_y(232);
    _okBtn->upState = okSkin;
    addChild(_okBtn.get());

    Ref<Sprite> cancelUp = buttonSkin(0xFFFFFF, 0xE0E0E0, "取 消", 0x303030);
    Ref<Sprite> cancelOver = buttonSkin(0xF3F3F3, 0xDDDDDD, "取 消", 0x303030);
    _cancelBtn->set_x(312);
    _cancelBtn->set_y(232);
    // The up skin doubles as the hit area, and the hover skin also serves as the pressed one.
    _cancelBtn->upState = cancelUp;
    _cancelBtn->hitTestState = cancelUp;
    _cancelBtn->overState = cancelOver;
    _cancelBtn->downState = cancelOver;
    addChild(_cancelBtn.get());
    _cancelBtn->addEventListener("click", bindMethod(this, &UpdateProgressView::onExitClick));
}

void UpdateProgressView::onBarLoaded(BitmapData* image) {
    // Placed exactly over the track, at 21, 132 and 24 high. The scaling grid keeps the outer 12
    // pixels of the left and top edges unstretched, so the rounded end holds its shape as the
    // width grows. The width stays 0 until the next showPercent.
    Ref<Scale9GridBitmap> bar = make<Scale9GridBitmap>(image, nullptr);
    bar->set_scale9Grid(make<Rectangle>(12, 12, 12, 12).get());
    bar->set_x(21);
    bar->set_y(132);
    bar->set_width(0);
    bar->set_height(24);
    _progressFg = bar;
    addChildAt(bar.get(), 1);
}

void UpdateProgressView::onCloseLoaded(BitmapData* image) {
    // Both faces show the same image over a filled 20 × 20 square; only the square's colour
    // differs between the normal and the hover state.
    auto face = [image](int color) {
        Ref<Sprite> s = make<Sprite>();
        Graphics* g = s->get_graphics();
        g->beginFill(color, 1);
        g->drawRect(0, 0, 20, 20);
        g->endFill();
        s->addChild(make<Bitmap>(image).get());
        return s;
    };
    Ref<Sprite> up = face(0xFFFFFF), over = face(0xEEEEEE);
    Ref<SimpleButton> close = make<SimpleButton>(up, over, over, up);
    close->set_x(364);
    close->set_y(14);
    addChild(close.get());
    close->addEventListener("click", bindMethod(this, &UpdateProgressView::onExitClick));
}

// Shared by the cancel and the close button; it ends the process at once, without asking.
void UpdateProgressView::onExitClick(Event*) { Main::endProcess(0); }

void UpdateProgressView::showPercent(int pathIndex, double percent) {
    // Only the bar and its label use the capped figure. The stage text below is chosen from the
    // percent as passed.
    _targetPercent = std::min(100.0, percent);
    const char* text = nullptr;
    // The bounds are tried in turn and the first one above percent decides, so each bound itself
    // belongs to the next stage. Past the last bound, or with another path index, text stays null
    // and the previous line remains. From 100 on, the start-up message replaces whatever was
    // chosen.
    if (pathIndex == PathConst::PATH_DECODE_INDEX) {
        if (percent < PathConst::STEP_BACKUP_MAX_PERCENT) text = "正在备份，请稍后！";
        else if (percent < PathConst::STEP_DECODEING_MAX_PERCENT) text = "正在解压文件，请稍后！";
        else if (percent < PathConst::STEP_DECODE_REPLACE_MAX_PERCENT) text = "正在替换文件，请稍后！";
    } else if (pathIndex == PathConst::PATH_UPDATE_INDEX) {
        if (percent < PathConst::STEP_BACKUP_MAX_PERCENT) text = "正在备份，请稍后！";
        else if (percent < PathConst::STEP_UPDATE_CHECK_MAX_PERCENT) text = "正在检查更新，请稍后！";
        else if (percent < PathConst::STEP_UPDATE_DOWNLOAD_MAX_PERCENT) text = "软件更新安装包下载中...";
        else if (percent < PathConst::STEP_UPDATE_REPLACE_MAX_PERCENT) text = "正在替换文件，请稍后！";
    }
    if (percent >= 100) text = "正在启动客户端，请稍后！";
    if (text) setLoadInfoText(text);
    if (_progressFg && _loadPercentLabel) {
        // At 50 percent the bar is 0.5 × 360 = 180 wide and the label goes to x = 160, near the
        // bar's right end.
        _progressFg->set_width(_targetPercent / 100 * PROGRESS_FG_WIDTH);
        double w = _progressFg->get_width();
        _loadPercentLabel->set_x(w > 20 ? w - 20 : 20);
        // Laying text out is the costly part of a frame: only a changed text is set.
        String label = floatToText(_targetPercent) + "%";
        if (_loadPercentLabel->get_text() != label) _loadPercentLabel->set_text(label);
    }
    trace("src/UpdateProgressView", 289, "-----------------");
    trace("src/UpdateProgressView", 290, "percent: " + floatToText(percent));
    trace("src/UpdateProgressView", 291, "_targetPercent: " + floatToText(_targetPercent));
}

void UpdateProgressView::setLoadInfoText(const String& stageText) {
    if (_loadInfoLabel && _loadInfoLabel->get_text() != stageText) _loadInfoLabel->set_text(stageText);
}

// Squeezes p into the upper four fifths of the scale: 50 becomes 40 + 20 = 60.
int UpdateProgressView::getPercentPoint(int p) {
    double point = p * 0.8 + (1 - 0.8) * 100;
    trace("src/UpdateProgressView", 77, "getPercentPoint: " + floatToText(p * 0.8));
    return truncateToInt(point);
}

// The results are 32 (12.8 + 20 = 32.8, truncated), 100 (80 + 20) and a fixed 50.
void UpdateProgressView::initPerCentPoint() {
    _5PercentPoint = getPercentPoint(16);
    _74PercentPoint = getPercentPoint(100);
    _50PercentPoint = 50;
}

void UpdateProgressView::FinishMsgBox(const Ref<Function>& listener) {
    if (Application* app = Application::current()) app->resizeWindow(400, 200);
    setLoadInfoText("更新完成！是否打开3D软件？");
    // The parent checks make the removal skip parts that are not on the view. The bar may also be
    // null, if its image has not loaded.
    if (_progressFg && _progressFg->get_parent() == this) removeChild(_progressFg.get());
    if (_progressBg && _progressBg->get_parent() == this) removeChild(_progressBg.get());
    if (_loadPercentLabel && _loadPercentLabel->get_parent() == this) removeChild(_loadPercentLabel.get());
    // The new line and the buttons move up to fit the 200-pixel height. The earlier line at y =
    // 222 is not erased, but now lies below the window's edge.
    Graphics* g = get_graphics();
    g->beginFill(0xEEEEEE, 1);
    g->drawRect(0, 144, 400, 1);
    g->endFill();
    _okBtn->set_y(158);
    _cancelBtn->set_y(158);
    Ref<Sprite> up = buttonSkin(0x1790FF, -1, "确 定", 0xFFFFFF);
    Ref<Sprite> over = buttonSkin(0x45A6FF, -1, "确 定", 0xFFFFFF);
    _okBtn->upState = up;
    _okBtn->hitTestState = up;
    _okBtn->overState = over;
    _okBtn->downState = over;
    // The skins of a button already on display have just been exchanged, so the change is
    // announced explicitly.
    markDisplayChanged();
    _okBtn->addEventListener("click", listener);
}

RT_REGISTER_CLASS(UpdateProgressView, "UpdateProgressView", Sprite) {
    // Registration takes a pointer, so the value needs storage that outlives this block.
    static const int progressFgWidth = UpdateProgressView::PROGRESS_FG_WIDTH;
    b.staticConst("PROGRESS_FG_WIDTH", &progressFgWidth);
    b.staticField("fontName", &UpdateProgressView::fontName);
    RT_FIELD(_progressFg);
    RT_FIELD(_progressBg);
    RT_FIELD(_loadPercentLabel);
    RT_FIELD(_loadInfoLabel);
    RT_FIELD(_okBtn);
    RT_FIELD(_cancelBtn);
    RT_FIELD(_percent);
    RT_FIELD(_targetPercent);
    RT_FIELD(_5PercentPoint);
    RT_FIELD(_74PercentPoint);
    RT_FIELD(_50PercentPoint);
    RT_METHOD(showPercent);
    RT_METHOD(setLoadInfoText);
    RT_METHOD(getPercent);
    RT_METHOD(getPercentPoint);
    RT_METHOD(initPerCentPoint);
    RT_METHOD(initView);
    RT_METHOD(FinishMsgBox);
}
