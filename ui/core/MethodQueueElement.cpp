/*
 * Makes queue entries constructible by reflection, where method and args must be given and the
 * rest have defaults.
 */
#include "ui/core/MethodQueueElement.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(MethodQueueElement, "org.zavevuzo.kivUI.utils.MethodQueueElement", Object) {
    b.ctor<Ref<Function>, Ref<Array>, int, bool>({Dynamic(0), Dynamic(true)});
    RT_FIELD(method);
    RT_FIELD(args);
    RT_FIELD(delayFrames);
    RT_FIELD(onRender);
}
