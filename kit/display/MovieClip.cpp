/*
 * Keeps one shared list of playing clips, edited by setPlaying when a clip's flag flips, so the
 * per-frame advance visits only clips that run. Stepping, jumping and advancing all move the
 * playhead through enterFrame, which marks the display changed and runs the frame's script. Jumps
 * first turn a label or number into a frame with resolveFrame.
 */
#include "kit/display/MovieClip.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "runtime/Property.h"

namespace {
std::vector<MovieClip*>& playingClips() {
    static auto* l = new std::vector<MovieClip*>;  // outlives clips that die during exit
    return *l;
}
}  // namespace

MovieClip::MovieClip() = default;

// The list holds raw pointers, so a dying clip must take itself out.
MovieClip::~MovieClip() { setPlaying(false); }

void MovieClip::setPlaying(bool v) {
    // A repeated play() ends here, which keeps a clip from being listed twice.
    if (!assign(_playing, v)) return;
    auto& l = playingClips();
    if (v) l.push_back(this);
    else l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

String MovieClip::get_currentFrameLabel() const {
    auto it = _labels.find(_currentFrame);
    return it == _labels.end() ? String() : it->second;
}

Ref<Object> MovieClip::get_currentLabels() const {
    auto out = make<Array>();
    for (auto& [frame, name] : _labels)
        out->push(Dynamic(DynamicObject::of({{"name", Dynamic(name)}, {"frame", Dynamic(frame)}})));
    return out;
}

void MovieClip::play() {
    if (_totalFrames > 1) setPlaying(true);
}

void MovieClip::stop() { setPlaying(false); }

int MovieClip::resolveFrame(const Dynamic& frame) const {
    if (frame.isString()) {
        // The map runs in frame order, so if two frames share a name the lower one wins.
        for (auto& [f, name] : _labels)
            if (name == frame.asString()) return f;
        ArgumentError::raise("Frame label " + frame.asString() + " not found in scene.", 2109);
    }
    double n = frame.toNumber();
    if (std::isnan(n)) n = 1;
    // With 12 frames, 0 gives 1, 2.9 gives 2 and 99 gives 12.
    return std::clamp(int(n), 1, _totalFrames);
}

void MovieClip::enterFrame(int frame) {
    // Going to the current frame does not run its script again.
    if (frame == _currentFrame) return;
    _currentFrame = frame;
    markDisplayChanged();
    auto it = _scripts.find(frame - 1);
    if (it != _scripts.end()) {
        Ref<Function> fn = it->second;  // the script may replace itself
        fn->call({});
    }
}

void MovieClip::nextFrame() {
    stop();
    if (_currentFrame < _totalFrames) enterFrame(_currentFrame + 1);
}

void MovieClip::prevFrame() {
    stop();
    if (_currentFrame > 1) enterFrame(_currentFrame - 1);
}

void MovieClip::gotoAndPlay(const Dynamic& frame) {
    int f = resolveFrame(frame);
    // Resolved first, so an unknown label raises before the playing state changes; played before
    // entering, so a stop() in the target frame's script holds.
    play();
    enterFrame(f);
}

void MovieClip::gotoAndStop(const Dynamic& frame) {
    int f = resolveFrame(frame);
    stop();
    enterFrame(f);
}

void MovieClip::addFrameScript(const DynArgs& pairs) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        int index = pairs[i].toInt();
        if (index < 0) continue;
        Function* fn = pairs[i + 1].asFunction();
        if (fn) {
            _scripts[index] = Ref<Function>(fn);
            // Index 4 makes the timeline at least 5 frames long; removing a script does not
            // shorten it.
            if (index + 1 > _totalFrames) _totalFrames = index + 1;
        } else {
            _scripts.erase(index);
        }
    }
}

void MovieClip::setTotalFrames(int n) {
    _totalFrames = std::max(1, n);
    if (_currentFrame > _totalFrames) _currentFrame = _totalFrames;
}

void MovieClip::addFrameLabel(const String& name, int frame) {
    if (frame >= 1) _labels[frame] = name;
    if (frame > _totalFrames) _totalFrames = frame;
}

void MovieClip::advancePlayingClips() {
    // Scripts may start, stop or drop clips, so the loop runs on a snapshot of references.
    // tryRetain leaves out clips already being destroyed, and release gives back its extra count.
    std::vector<Ref<MovieClip>> clips;
    for (MovieClip* c : playingClips())
        if (c->tryRetain()) {
            clips.emplace_back(c);
            c->release();
        }
    for (auto& c : clips) {
        // An earlier clip's script may have stopped this one during the same pass.
        if (!c->_playing) continue;
        c->enterFrame(c->_currentFrame < c->_totalFrames ? c->_currentFrame + 1 : 1);
    }
}

bool MovieClip::hasPlayingClips() { return !playingClips().empty(); }

void MovieClip::stopAllClips() {
    // The flag is set directly because setPlaying would erase from the list being walked.
    for (MovieClip* c : playingClips()) c->_playing = false;
    playingClips().clear();
}

RT_REGISTER_CLASS(MovieClip, "kit.display.MovieClip", Sprite) {
    RT_PROP_ONLY_READONLY(currentFrame);
    RT_PROP_ONLY_READONLY(totalFrames);
    RT_PROP_ONLY_READONLY(framesLoaded);
    RT_PROP_ONLY_READONLY(isPlaying);
    RT_PROP_ONLY_READONLY(currentFrameLabel);
    RT_PROP_ONLY_READONLY(currentLabels);
    RT_METHOD(play);
    RT_METHOD(stop);
    RT_METHOD(nextFrame);
    RT_METHOD(prevFrame);
    RT_METHOD(gotoAndPlay);
    RT_METHOD(gotoAndStop);
    b.methodRaw("addFrameScript", [](MovieClip* self, const DynArgs& args) {
        self->addFrameScript(args);
        return Dynamic();
    });
}
