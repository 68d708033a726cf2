/*
 * Carries a renderer, its index and its data item to listeners when the renderer comes or goes,
 * and registers the event with the runtime.
 */
#include "ui/events/RendererExistenceEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

RendererExistenceEvent::RendererExistenceEvent(String type, bool bubbles, bool cancelable, Ref<Object> renderer, int index, const Dynamic& data)
    : Event(std::move(type), bubbles, cancelable) {
    this->renderer = renderer;
    this->index = index;
    this->data = data;
}

const String RendererExistenceEvent::RENDERER_ADD = "rendererAdd";
const String RendererExistenceEvent::RENDERER_REMOVE = "rendererRemove";

Ref<Event> RendererExistenceEvent::clone() {
    // The arguments follow the constructor's order, not the alphabetical order of the fields.
    return make<RendererExistenceEvent>(type, bubbles, cancelable, renderer, index, data);
}

RT_REGISTER_CLASS(RendererExistenceEvent, "org.zavevuzo.kivUI.events.RendererExistenceEvent", Event) {
    // An index not given becomes -1, which no real item can have; the field's own initial 0 is
    // overwritten by the constructor.
    b.ctor<String, bool, bool, Ref<Object>, int, Dynamic>({Dynamic(false), Dynamic(false), Dynamic(), Dynamic(-1), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(data);
    RT_FIELD(index);
    RT_FIELD(renderer);
    RT_METHOD(clone);
    b.staticConst("RENDERER_ADD", &RendererExistenceEvent::RENDERER_ADD);
    b.staticConst("RENDERER_REMOVE", &RendererExistenceEvent::RENDERER_REMOVE);
}
