#pragma once
// An archive has read one entry completely; carries that entry.
#include "kit/events/Event.h"
#include "zip/FZipFile.h"

class FZipEvent : public Event {
    RT_CLASS(FZipEvent)
public:
    static const String FILE_LOADED;  // "fileLoaded"

    explicit FZipEvent(String type = "", Ref<FZipFile> file = nullptr, bool bubbles = false, bool cancelable = false);

    Ref<FZipFile> file;

    // Same type, entry (the same object), bubbles and cancelable.
    Ref<Event> clone() override;
    // `[FZipEvent type="fileLoaded" filename="a.txt" bubbles=false cancelable=false eventPhase=2]`
    String toString() override;

    // By name, anything that is not an entry stores null.
    Ref<FZipFile> get_file() { return file; }
    void set_file(const Dynamic& value) { file = value.asRef<FZipFile>(); }
};
