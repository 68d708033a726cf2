#include "ui/events/RendererExistenceEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

RendererExistenceEvent::RendererExistenceEvent(String type, bool bubbles, bool cancelable, Ref<Object> renderer, int index, const Dynamic& data)
    : Event(std::move(type), bubbles, cancelable) {
    this->renderer = renderer;
    this->index = index;
    this->data = data;
}

const String RendererExistenceEvent::RENDERER_ADD = "rendererAdd";
const String RendererExistenceEvent::RENDERER_REMOVE = "rendererRemove";

Ref<Event> RendererExistenceEvent::clone() {
    return make<RendererExistenceEvent>(type, bubbles, cancelable, renderer, index, data);
}

RT_REGISTER_CLASS(RendererExistenceEvent, "org.zavevuzo.kivUI.events.RendererExistenceEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new RendererExistenceEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false), argutil::objOr(a, 3), argutil::intOr(a, 4, -1), argutil::at(a, 5)));
    });
    b.field("data", &RendererExistenceEvent::data);
    b.field("index", &RendererExistenceEvent::index);
    b.field("renderer", &RendererExistenceEvent::renderer);
    b.method("clone", &RendererExistenceEvent::clone);
    b.staticConst("RENDERER_ADD", &RendererExistenceEvent::RENDERER_ADD);
    b.staticConst("RENDERER_REMOVE", &RendererExistenceEvent::RENDERER_REMOVE);
}
