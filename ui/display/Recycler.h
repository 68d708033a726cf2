#pragma once
// An unbounded pool of objects for reuse.
#include "kit/utils/Dictionary.h"

class Recycler : public Object {
    RT_CLASS(Recycler)
public:
    Recycler();
    // The pooled objects are its keys.
    Ref<Dictionary> cache;
    // An object already pooled stays once.
    void push(const Dynamic& object);
    // Some pooled object, taken out of the pool; null when empty.
    Dynamic get();
    void reset();
};
