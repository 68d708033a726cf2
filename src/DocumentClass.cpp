/*
 * Adds itself to the container, if given one, then dispatches ADDED_TO_STAGE itself, even when
 * there is none.
 */
#include "src/DocumentClass.h"
#include "runtime/ClassBuilder.h"

DocumentClass::DocumentClass(DisplayObjectContainer* container) {
    if (container) container->addChild(this);
    dispatchEvent(make<Event>(Event::ADDED_TO_STAGE, false, false));
}

RT_REGISTER_CLASS(DocumentClass, "DocumentClass", Main) {
    b.ctor<DisplayObjectContainer*>({Dynamic()});
}
