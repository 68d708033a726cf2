/*
 * Registers the clip interface by name, event-dispatcher members included.
 */
#include "ui/display/IMovieClip.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IMovieClip, "org.zavevuzo.kivCore.IMovieClip", UI_MOVIE_CLIP_MEMBERS);
