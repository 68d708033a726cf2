#include "ui/core/IEffect.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IEffect, "org.zavevuzo.kivUI.core.IEffect");
static ClassRegistration describeIEffect([] {
    describeInterface(IEffect::staticClass(), {},
                      {"set_target", "get_target", "set_targets", "get_targets", "get_started", "get_isReverse",
                       "get_isPlaying", "get_isPaused", "set_duration", "get_duration", "play", "reverse", "end",
                       "stop", "pause", "resume", "reset"});
});
