/*
 * Passes each static call on to the single DelayCall queue, which getInstance creates on first
 * use.
 */
#include "ui/core/CallLater.h"
#include "runtime/ClassBuilder.h"

void CallLater::callLater(const Ref<Function>& method, const Ref<Array>& args, int delayFrames) {
    DelayCall::getInstance()->callLater(method, args, delayFrames);
}

RT_REGISTER_CLASS(CallLater, "org.zavevuzo.kivUI.utils.CallLater", Object) {
    b.staticMethod("callLater", &CallLater::callLater, {Dynamic(), Dynamic(0)});
}
