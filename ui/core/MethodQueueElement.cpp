#include "ui/core/MethodQueueElement.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(MethodQueueElement, "org.zavevuzo.kivUI.utils.MethodQueueElement", Object) {
    b.ctor<Ref<Function>, Ref<Array>, int, bool>({Dynamic(0), Dynamic(true)});
    b.field("method", &MethodQueueElement::method);
    b.field("args", &MethodQueueElement::args);
    b.field("delayFrames", &MethodQueueElement::delayFrames);
    b.field("onRender", &MethodQueueElement::onRender);
}
