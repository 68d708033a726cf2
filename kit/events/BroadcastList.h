#pragma once
// Display objects that listen to a broadcast event ("enterFrame", "exitFrame", "render",
// "activate", "deactivate"), on or off the display list, in the order they started to
// listen. The list does not own them: an object leaves it when it dies.
#include <vector>
#include "runtime/Dynamic.h"

class DisplayObject;

class BroadcastList {
public:
    static bool isBroadcastType(const String& type);
    static void add(const String& type, DisplayObject* o);
    static void remove(const String& type, DisplayObject* o);
    static void removeAll(DisplayObject* o);
    // The current listeners, retained, for one dispatch round.
    static void snapshot(const String& type, std::vector<Ref<DisplayObject>>& out);
    static size_t count(const String& type);
    // Forgets every listener (the kit's reset); they come back when they listen again.
    static void clear();
};
