#pragma once
// The playback contract of an animated clip, frames counted from 0: what the movie-clip
// wrapper offers and what a clip object other than the kit's own must offer to be wrapped.
// Extends the kit's event-dispatcher interface.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "kit/events/Event.h"
#include "runtime/Function.h"
#include "ui/core/InterfaceTable.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_MOVIE_CLIP_MEMBERS(X)                                   \
    UI_EVENT_DISPATCHER_MEMBERS(X)                                 \
    X(int, get_totalFrames, ())                                    \
    X(int, get_currentFrame, ())                                   \
    X(bool, set_repeatPlay, (bool value))                          \
    X(bool, get_repeatPlay, ())                                    \
    X(Ref<Array>, get_frameLabels, ())                             \
    /* A frame number or a label. */                               \
    X(void, gotoAndPlay, (const Dynamic& frame))                   \
    X(void, gotoAndStop, (const Dynamic& frame))                   \
    X(void, play, ())                                              \
    X(void, stop, ())                                              \
    /* A null callback removes the frame's script. */              \
    X(void, addFrameScript, (int frame, const Ref<Function>& callback))

class Array;

class IMovieClip {
    RT_INTERFACE_MEMBERS(UI_MOVIE_CLIP_MEMBERS)
    virtual ~IMovieClip() = default;
};
