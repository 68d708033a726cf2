#include "kit/app/HTTPFuture.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(HTTPFuture, "kit.app.HTTPFuture", Object) {
    b.method("isComplete", &HTTPFuture::isComplete);
    b.method("isFailed", &HTTPFuture::isFailed);
}
