/*
 * Declares the kind strings as static members; their values are set in the source file, which also
 * registers them.
 */
#pragma once
// Kind constants; no instance state.
#include "runtime/Dynamic.h"

class CollectionEventKind : public Object {
    RT_CLASS(CollectionEventKind)
public:
    static const String ADD;
    static const String MOVE;
    static const String REFRESH;
    static const String REMOVE;
    static const String REPLACE;
    static const String RESET;
    static const String UPDATE;
    static const String OPEN;
    static const String CLOSE;
};
