#pragma once
// What the updater's window shows during a run: the title with a close button, one line
// of stage text, the progress bar with its percentage, and an inactive "确 定" beside a
// "取 消" that quits. After an update it turns into the finish prompt (400 × 200) whose
// "确 定" runs the caller's listener.
#include "kit/display/SimpleButton.h"
#include "kit/display/Sprite.h"
#include "kit/text/TextField.h"
#include "ui/display/Scale9GridBitmap.h"

class UpdateProgressView : public Sprite {
    RT_CLASS(UpdateProgressView)
public:
    static constexpr int PROGRESS_FG_WIDTH = 360;
    static String fontName;

    UpdateProgressView();

    // Stage text by path and percent, the bar and the percentage; three trace lines.
    void showPercent(int pathIndex, double percent);
    void setLoadInfoText(const String& stageText);
    double getPercent() { return _targetPercent; }
    // p × 0.8 + (1 − 0.8) × 100, truncated.
    int getPercentPoint(int p);
    void initPerCentPoint();
    void initView();
    // Turns the view into the finish prompt; listener runs on each click of "确 定".
    void FinishMsgBox(const Ref<Function>& listener);

    // ---- Image completions ----
    void onBarLoaded(BitmapData* image);
    void onCloseLoaded(BitmapData* image);

private:
    // Fields, in declaration order; tests reach them by name.
    Ref<Scale9GridBitmap> _progressFg;  // null until "assets/pro_bg.png" has loaded
    Ref<Sprite> _progressBg;
    Ref<TextField> _loadPercentLabel;
    Ref<TextField> _loadInfoLabel;
    Ref<SimpleButton> _okBtn;
    Ref<SimpleButton> _cancelBtn;
    double _percent = 0;
    double _targetPercent = 0;
    int _5PercentPoint = 0;
    int _74PercentPoint = 0;
    double _50PercentPoint = 0;

    void onExitClick(Event* event);
};
