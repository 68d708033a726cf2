/*
 * Plays a skin that is either a kit MovieClip or an IMovieClip, with frames counted from 0 in both
 * cases. Playback calls made before a clip arrives are queued, and attachMovieClip replays them.
 * Frame callbacks are kept in this component, not in the clip: the clip only receives one of two
 * shared functions per marked frame, and these look the callback up when the frame is reached. The
 * marks therefore outlive a skin change and are applied to the next clip.
 */
#include "ui/components/UIMovieClip.h"
#include <algorithm>
#include "kit/display/Error.h"
#include "kit/display/MovieClip.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"
#include "ui/events/UIEvent.h"

UIMovieClip::UIMovieClip() : actionCache(make<Array>()), _frameLabels(make<Array>()) {}

Dynamic UIMovieClip::clipCall(const String& name, const DynArgs& args) {
    // Called by name, so that one path serves both kinds of clip.
    return Dynamic(movieClip).callMethod(name, args);
}

void UIMovieClip::onGetSkin(const Dynamic& skin, const Dynamic& skinName) {
    UIAsset::onGetSkin(skin, skinName);
    // The old clip must be detached before the fields below change, since detaching works out the
    // scripted frames from the old frame count.
    if (movieClip) detachMovieClip(movieClip.get());
    Object* o = skin.asObject();
    isMovieClip = dynamic_cast<MovieClip*>(o) != nullptr;
    movieClip = isMovieClip || dynamic_cast<IMovieClip*>(o) ? Ref<Object>(o) : nullptr;
    _totalFrames = 0;
    _frameLabels = make<Array>();
    if (movieClip) attachMovieClip(movieClip.get());
    // Without a clip the queued calls are dropped.
    actionCache = make<Array>();
}

// Stores the call with its arguments as given; null arguments are replayed as an empty list.
void UIMovieClip::pushAction(const Ref<Function>& func, const Ref<Array>& args) {
    // Weak: the queue is this component's own, and the actions are its methods.
    actionCache->push(Dynamic(DynamicObject::of({{"args", Dynamic(args)}, {"func", Dynamic(func->weakened())}})));
}

// Lists the frames whose scripts are set on attaching and cleared on detaching; both must see the
// same marks and frame count. binary_search relies on the mark map iterating in ascending order.
std::vector<int> UIMovieClip::scriptedFrames() const {
    std::vector<int> frames;
    for (const auto& [frame, marked] : frameMarkList)
        if (marked) frames.push_back(frame);
    int last = _totalFrames - 1;
    // The clip's last frame joins in when it lies below the highest mark. With only frame 5
    // marked, _markLength is 6; a clip of 4 frames then adds frame 3, giving 3 and 5.
    if (last >= 0 && last < _markLength && !std::binary_search(frames.begin(), frames.end(), last)) {
        frames.push_back(last);
        std::sort(frames.begin(), frames.end());
    }
    return frames;
}

void UIMovieClip::attachMovieClip(Object* clip) {
    Dynamic c(clip);
    _totalFrames = ObjectOperation::getFieldByBracketInDynamic(c, Dynamic(String("totalFrames"))).toInt();
    Dynamic labels = ObjectOperation::getFieldByBracketInDynamic(
        c, Dynamic(String(isMovieClip ? "currentLabels" : "frameLabels")));
    // Labels that are not an array count as none.
    _frameLabels = labels.as<Array>() ? labels.asRef<Array>() : make<Array>();
    // Weak: the clip this component owns keeps its frame scripts.
    auto onFrame = bindMethod(this, &UIMovieClip::callBackFunction);
    auto onEnd = bindMethod(this, &UIMovieClip::endCallBackFunction);
    for (int i : scriptedFrames())
        clipCall("addFrameScript", {Dynamic(i), Dynamic(i == _totalFrames - 1 ? onEnd : onFrame)});
    // Marks the last frame even if nobody asked for a script there, so that the end of play is
    // noticed: a clip of 4 frames gets the end callback on frame 3. A single-frame clip is not
    // marked here.
    if (_totalFrames >= 2) addCallBackAtFrame(_totalFrames - 1);
    // An IMovieClip is told whether to repeat; for a kit clip endCallBackFunction stops the
    // playback instead.
    if (!isMovieClip) c.set("repeatPlay", Dynamic(_repeatPlay));
    // Replayed now that the clip is here, so the calls reach it. The queue is taken first:
    // a replayed call may not queue again.
    Ref<Array> queued = actionCache;
    actionCache = make<Array>();
    for (const Dynamic& record : queued->items) {
        Dynamic func = record.get("func");
        auto* args = record.get("args").as<Array>();
        func.call(args ? args->items : DynArgs{});
    }
}

void UIMovieClip::detachMovieClip(Object* clip) {
    Dynamic c(clip);
    // A null function clears the script, so the released clip no longer calls this component.
    for (int i : scriptedFrames()) c.callMethod("addFrameScript", {Dynamic(i), Dynamic()});
}

int UIMovieClip::get_currentFrame() {
    if (!movieClip) return 0;
    int frame = ObjectOperation::getFieldByBracketInDynamic(Dynamic(movieClip), Dynamic(String("currentFrame"))).toInt();
    // The kit's frame 1 is frame 0 here; an IMovieClip's number passes unchanged.
    return isMovieClip ? frame - 1 : frame;
}

// Hands out a new array, so callers cannot add or drop labels in the component's own list.
Ref<Array> UIMovieClip::get_frameLabels() { return make<Array>(_frameLabels->items); }

bool UIMovieClip::set_repeatPlay(bool value) {
    if (value == _repeatPlay) return value;
    _repeatPlay = value;
    if (movieClip && !isMovieClip) Dynamic(movieClip).set("repeatPlay", Dynamic(value));
    return value;
}

Dynamic UIMovieClip::clipFrame(const Dynamic& frame) const {
    // The kit counts from 1; labels pass as they are.
    if (!isMovieClip || !frame.isNumber()) return frame;
    // Frame 0 becomes the kit's frame 1, and a number keeps its integer or floating type.
    return frame.isInt() ? Dynamic(frame.asInt() + 1) : Dynamic(frame.asFloat() + 1);
}

void UIMovieClip::gotoAndPlay(const Dynamic& frame) {
    if (!movieClip) {
        // The frame is queued unconverted, because the kind of clip is not known yet. A queued 4
        // reaches a kit clip as 5 and an IMovieClip as 4.
        pushAction(bindMethod(this, &UIMovieClip::gotoAndPlay), Array::of({frame}));
        return;
    }
    clipCall("gotoAndPlay", {clipFrame(frame)});
}

void UIMovieClip::gotoAndStop(const Dynamic& frame) {
    if (!movieClip) {
        pushAction(bindMethod(this, &UIMovieClip::gotoAndStop), Array::of({frame}));
        return;
    }
    clipCall("gotoAndStop", {clipFrame(frame)});
}

void UIMovieClip::play() {
    if (!movieClip) return pushAction(bindMethod(this, &UIMovieClip::play), nullptr);
    clipCall("play", {});
}

void UIMovieClip::stop() {
    if (!movieClip) return pushAction(bindMethod(this, &UIMovieClip::stop), nullptr);
    clipCall("stop", {});
}

void UIMovieClip::addFrameScript(int frame, const Ref<Function>& callback) {
    // A negative frame would write before the lists.
    if (frame < 0) RangeError::raise("The supplied index is out of bounds.", 2006);
    // Null is stored too: removeCallBackAtFrame refuses to unhook a frame that still has a
    // callback, and it erases the empty entry itself.
    callBackList[frame] = callback;
    if (callback) addCallBackAtFrame(frame);
    else removeCallBackAtFrame(frame);
}

void UIMovieClip::addCallBackAtFrame(int frame) {
    auto mark = frameMarkList.find(frame);
    // A marked frame already has its shared function, which finds the callback at run time, so
    // replacing a callback needs no new registration.
    if (mark != frameMarkList.end() && mark->second) return;
    frameMarkList[frame] = true;
    // One past the highest frame marked so far; removing a mark does not lower it.
    _markLength = std::max(_markLength, frame + 1);
    if (!movieClip) return;
    auto fn = frame == _totalFrames - 1 ? bindMethod(this, &UIMovieClip::endCallBackFunction)
                                        : bindMethod(this, &UIMovieClip::callBackFunction);
    clipCall("addFrameScript", {Dynamic(frame), Dynamic(fn)});
}

void UIMovieClip::removeCallBackAtFrame(int frame) {
    auto mark = frameMarkList.find(frame);
    if (mark == frameMarkList.end() || !mark->second) return;
    // The last frame of a clip keeps its end callback.
    if (movieClip && frame == _totalFrames - 1) return;
    auto cb = callBackList.find(frame);
    // A frame with a callback on record stays hooked; the callback has to be cleared first, as
    // addFrameScript does with null.
    if (cb != callBackList.end() && cb->second) return;
    frameMarkList.erase(mark);
    if (cb != callBackList.end()) callBackList.erase(cb);
    if (movieClip) clipCall("addFrameScript", {Dynamic(frame), Dynamic()});
}

void UIMovieClip::callBackFunction() {
    // Serves all frames alike: the current frame, counted from 0, selects the callback, and a
    // frame without one does nothing.
    auto cb = callBackList.find(get_currentFrame());
    if (cb != callBackList.end() && cb->second) {
        Ref<Function> fn = cb->second;  // the callback may replace itself
        fn->call({});
    }
}

void UIMovieClip::endCallBackFunction() {
    // Stops before the callback runs, so that a callback which starts playback again is not
    // overruled.
    if (!_repeatPlay && isMovieClip) clipCall("stop", {});
    callBackFunction();
    // Sent each time the end callback runs, also when the clip repeats.
    if (hasEventListener(UIEvent::PLAY_COMPLETE)) dispatchEvent(make<UIEvent>(UIEvent::PLAY_COMPLETE, false, false));
}

// Builds a fresh map for reflection; changes made to it do not reach the component's marks.
Ref<IntMap> UIMovieClip::get_frameMarkList() const {
    auto m = make<IntMap>();
    for (const auto& [frame, marked] : frameMarkList) m->map.set(frame, Dynamic(marked));
    return m;
}

Ref<IntMap> UIMovieClip::get_callBackList() const {
    auto m = make<IntMap>();
    for (const auto& [frame, fn] : callBackList) m->map.set(frame, Dynamic(fn));
    return m;
}

RT_REGISTER_CLASS(UIMovieClip, "org.zavevuzo.kivUI.components.UIMovieClip", UIAsset) {
    b.implements(IMovieClip::staticClass());
    using C = UIMovieClip;
    RT_FIELD(movieClip);
    RT_FIELD(isMovieClip);
    RT_METHOD(onGetSkin);
    RT_FIELD(actionCache);
    RT_METHOD(pushAction);
    // Registered by hand around a raw object pointer: a missing or null argument is ignored
    // instead of being passed on.
    b.methodRaw("attachMovieClip", [](C* self, const DynArgs& a) {
        if (!a.empty() && a[0].asObject()) self->attachMovieClip(a[0].asObject());
        return Dynamic();
    });
    b.methodRaw("detachMovieClip", [](C* self, const DynArgs& a) {
        if (!a.empty() && a[0].asObject()) self->detachMovieClip(a[0].asObject());
        return Dynamic();
    });
    RT_GETTER(hasContent);
    RT_METHOD(get_hasContent);
    RT_GETTER(currentFrame);
    RT_METHOD(get_currentFrame);
    RT_PROP_READONLY(totalFrames);
    RT_METHOD(get_totalFrames);
    RT_PROP_READONLY(frameLabels);
    RT_METHOD(get_frameLabels);
    RT_FIELD(_repeatPlay);
    RT_PROP_ONLY(repeatPlay);
    RT_METHOD(get_repeatPlay);
    RT_METHOD(set_repeatPlay);
    RT_METHOD(gotoAndPlay);
    RT_METHOD(gotoAndStop);
    RT_METHOD(play);
    RT_METHOD(stop);
    RT_PROP_ONLY_READONLY(frameMarkList);
    RT_PROP_ONLY_READONLY(callBackList);
    RT_METHOD(addFrameScript);
    RT_METHOD(addCallBackAtFrame);
    RT_METHOD(removeCallBackAtFrame);
    RT_METHOD(callBackFunction);
    RT_METHOD(endCallBackFunction);
}
