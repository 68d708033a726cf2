#pragma once
// A sprite with a timeline: frames counted from 1, labels, and scripts run when a
// frame is entered. A playing clip advances one frame per stage frame and loops.
#include <map>
#include "kit/display/Sprite.h"

class MovieClip : public Sprite {
    RT_CLASS(MovieClip)
public:
    MovieClip();
    ~MovieClip() override;

    int get_currentFrame() const { return _currentFrame; }
    int get_totalFrames() const { return _totalFrames; }
    int get_framesLoaded() const { return _totalFrames; }
    bool get_isPlaying() const { return _playing; }
    // The label of the current frame, or "" (null) when none.
    String get_currentFrameLabel() const;
    // Array of {name, frame} objects in frame order.
    Ref<Object> get_currentLabels() const;

    void play();
    void stop();
    void nextFrame();
    void prevFrame();
    // frame: a 1-based number or a label; numbers are clamped to the timeline.
    void gotoAndPlay(const Dynamic& frame);
    void gotoAndStop(const Dynamic& frame);
    // Pairs of (0-based frame index, function); a null function removes the script.
    void addFrameScript(const DynArgs& pairs);

    // ---- Timeline building (content makers) ----
    void setTotalFrames(int n);
    void addFrameLabel(const String& name, int frame);

    // Called once per stage frame for every playing clip.
    static void advancePlayingClips();
    static bool hasPlayingClips();
    // Every playing clip stops where it is (the kit's reset).
    static void stopAllClips();

private:
    int resolveFrame(const Dynamic& frame) const;
    void enterFrame(int frame);
    void setPlaying(bool v);

    int _currentFrame = 1, _totalFrames = 1;
    bool _playing = false;
    std::map<int, Ref<Function>> _scripts;  // by 0-based index
    std::map<int, String> _labels;          // by 1-based frame
};
