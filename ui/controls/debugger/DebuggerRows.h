#pragma once
// The debugger's rows: an object described one level deep as XML rows, and a row followed
// back to its object. A row is <item key="name" value="text"/>; a value that can open holds
// one <child/> placeholder until it is described in its turn.
#include "runtime/Containers.h"

class FastXML;

class DebuggerRows {
public:
    // A "root" element: a display container's children first, then its parent, then the
    // other members grouped under one row, then the layout members (those named in
    // layoutProps). Values of the classes named in basicTypes show as text, other objects as
    // "[class]" to open. Every row is guarded: a failing read leaves the row as it was.
    static Ref<FastXML> describe(const Dynamic& target, Array* layoutProps, Array* basicTypes);
    // The object a row stands for, followed from root; null when the path no longer leads anywhere.
    static Dynamic targetOf(const Dynamic& row, Object* root);
    // "key : value", or the key alone.
    static String label(const Dynamic& row);
    // The qualified class name, and the part after "::" ("Group" for a framework group).
    static String qualifiedName(const Dynamic& value);
    static String className(const Dynamic& value);
};
