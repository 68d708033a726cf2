#pragma once
// The data of one drag, offered in one or more formats: stored with addData or produced
// on demand by a handler. Drop targets ask hasFormat and fetch with dataForFormat.
#include "runtime/Containers.h"

class DragSource : public Object {
    RT_CLASS(DragSource)
public:
    DragSource();

    // One field per format, named by the format.
    Ref<DynamicObject> dataHolder;
    Ref<DynamicObject> formatHandlers;
    // Every format added, in order, repeats included; the list itself, not a copy.
    Ref<Array> get_formats() const { return _formats; }

    void addData(const Dynamic& data, const String& format);
    // The handler takes no argument and answers the data.
    void addHandler(const Dynamic& handler, const String& format);
    // Stored data wins over a handler; the handler runs on every call.
    Dynamic dataForFormat(const String& format);
    bool hasFormat(const String& format);

private:
    Ref<Array> _formats;
};
