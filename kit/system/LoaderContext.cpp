#include "kit/system/LoaderContext.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(LoaderContext, "kit.system.LoaderContext", Object) {
    b.ctor<bool>({Dynamic(false)});
    b.field("checkPolicyFile", &LoaderContext::checkPolicyFile);
    b.field("imageDecodingPolicy", &LoaderContext::imageDecodingPolicy);
    b.field("allowCodeImport", &LoaderContext::allowCodeImport);
}
