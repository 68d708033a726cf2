/*
 * Keeps reusable objects as dictionary keys with null values, so pushing one twice stores it once.
 * get removes and returns a key, or gives null when none is left.
 */
#include "ui/display/Recycler.h"
#include "runtime/ClassBuilder.h"

Recycler::Recycler() : cache(make<Dictionary>(true)) {}

void Recycler::push(const Dynamic& object) { cache->set(object, Dynamic()); }

Dynamic Recycler::get() {
    Ref<Array> keys = cache->keys();
    if (keys->length() == 0) return Dynamic();
    Dynamic first = keys->get(0);
    cache->remove(first);
    return first;
}

void Recycler::reset() { cache = make<Dictionary>(true); }

RT_REGISTER_CLASS(Recycler, "org.zavevuzo.kivUtils.Recycler", Object) {
    RT_FIELD(cache);
    RT_METHOD(push);
    RT_METHOD(get);
    RT_METHOD(reset);
}
