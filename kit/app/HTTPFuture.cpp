/*
 * Registers the future's two state queries for use through reflection.
 */
#include "kit/app/HTTPFuture.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(HTTPFuture, "kit.app.HTTPFuture", Object) {
    RT_METHOD(isComplete);
    RT_METHOD(isFailed);
}
