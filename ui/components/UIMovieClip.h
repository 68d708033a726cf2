#pragma once
// A layout element that shows an animated clip as its skin and lets the program drive it
// before and after the clip exists. A skin that is a kit MovieClip or an IMovieClip becomes
// the clip; playback calls made while there is none are queued and replayed when one
// arrives. Frames count from 0 whatever the clip does. The last frame of a clip carries the
// end callback: it stops a kit clip when repetition is off and announces "playComplete"
// while somebody listens for it.
#include <map>
#include "runtime/Containers.h"
#include "ui/components/UIAsset.h"
#include "ui/display/IMovieClip.h"

class UIMovieClip : public UIAsset, public virtual IMovieClip {
    RT_CLASS(UIMovieClip)
public:
    UIMovieClip();

    // ---- The clip ----
    // A kit MovieClip or an IMovieClip, addressed by member names only.
    Ref<Object> movieClip;
    // The clip is a kit MovieClip: frames from 1, no repeatPlay of its own.
    bool isMovieClip = false;
    void onGetSkin(const Dynamic& skin, const Dynamic& skinName) override;

    // ---- Calls made without a clip: records {func, args} ----
    Ref<Array> actionCache;
    void pushAction(const Ref<Function>& func, const Ref<Array>& args);
    void attachMovieClip(Object* clip);
    // Takes the wrapper's frame scripts off clip; the marks stay.
    void detachMovieClip(Object* clip);
    bool get_hasContent() { return movieClip != nullptr; }

    // ---- Playback ----
    int get_currentFrame() override;
    int get_totalFrames() override { return _totalFrames; }
    // A new array each time.
    Ref<Array> get_frameLabels() override;
    bool get_repeatPlay() override { return _repeatPlay; }
    bool set_repeatPlay(bool value) override;
    // A frame number (from 0) or a label.
    void gotoAndPlay(const Dynamic& frame) override;
    void gotoAndStop(const Dynamic& frame) override;
    void play() override;
    void stop() override;

    // ---- Frame scripts ----
    // Kept by frame, sparsely: a script far out costs one entry, not one per frame before it.
    std::map<int, bool> frameMarkList;
    std::map<int, Ref<Function>> callBackList;
    // By name: the two tables as maps of frame to value.
    Ref<IntMap> get_frameMarkList() const;
    Ref<IntMap> get_callBackList() const;
    // A null callback removes the frame's script (the last frame keeps the end callback).
    // RangeError for a negative frame.
    void addFrameScript(int frame, const Ref<Function>& callback) override;
    void addCallBackAtFrame(int frame);
    void removeCallBackAtFrame(int frame);
    // Runs the callback of the current frame.
    void callBackFunction();
    void endCallBackFunction();

    // ---- The kit's event-dispatcher interface ----
    UI_EVENT_DISPATCHER_FORWARD_TO_BASE(UIAsset)

private:
    int _totalFrames = 0;
    Ref<Array> _frameLabels;
    bool _repeatPlay = true;

    Dynamic clipCall(const String& name, const DynArgs& args);
    Dynamic clipFrame(const Dynamic& frame) const;
    // The frames that hold (or held) the wrapper's scripts on the clip: every mark and the
    // clip's last frame when it lies among them.
    std::vector<int> scriptedFrames() const;
    // One past the highest frame ever marked.
    int _markLength = 0;
};
