/*
 * Registers the load options with the runtime; the constructor's flag defaults to false.
 */
#include "kit/system/LoaderContext.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(LoaderContext, "kit.system.LoaderContext", Object) {
    b.ctor<bool>({Dynamic(false)});
    RT_FIELD(checkPolicyFile);
    RT_FIELD(imageDecodingPolicy);
    RT_FIELD(allowCodeImport);
}
