#pragma once
// Turns the entries of ZIP archives into bitmaps and display objects by name. Entry names
// are matched against the declared extensions; each match is decoded by the kit's loader,
// one entry at a time, and kept under its name. "complete" follows whenever every archive
// handed over has been worked through; archives still streaming in are followed entry by
// entry. Main thread only.
#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/events/EventDispatcher.h"
#include "kit/display/Loader.h"
#include "runtime/Containers.h"
#include "runtime/RegExp.h"
#include "zip/FZip.h"

class FZipEvent;

class FZipLibrary : public EventDispatcher {
    RT_CLASS(FZipLibrary)
public:
    FZipLibrary();

    // ---- Fields, in declaration order ----
    Ref<Array> pendingFiles;  // FZipFile; work is taken from the end
    Ref<Array> pendingZips;   // FZip; new ones go to the front, work is taken from the end
    int currentState = 0;     // format bits of the entry being loaded, 0 when idle
    String currentFilename;
    Ref<FZip> currentZip;     // the streaming archive being followed
    Ref<Loader> currentLoader;
    Ref<RegExp> bitmapDataFormat;
    Ref<RegExp> displayObjectFormat;
    Ref<DynamicObject> bitmapDataList;     // entry name -> BitmapData
    Ref<DynamicObject> displayObjectList;  // entry name -> DisplayObject

    // ---- Format bits (set on first read) ----
    static int get_FORMAT_BITMAPDATA();
    static int get_FORMAT_DISPLAYOBJECT();
    static Dynamic _ajc_FORMAT_BITMAPDATA;
    static Dynamic _ajc_FORMAT_DISPLAYOBJECT;

    // ---- Work ----
    void addZip(const Ref<FZip>& zip);
    // Names ending in the extension (".png") load as bitmap data / as display objects.
    void formatAsBitmapData(const String& extension);
    void formatAsDisplayObject(const String& extension);
    // A new global expression: the escaped extension anchored at the end, then "|" and
    // the given expression's pattern.
    Ref<RegExp> addExtension(const Ref<RegExp>& regExp, const String& extension);

    // ---- Results; a name without a result throws a kit error ----
    Ref<BitmapData> getBitmapData(const String& filename);
    Ref<DisplayObject> getDisplayObject(const String& filename);
    // The class registered under definitionName, asked through a loaded display object.
    Dynamic getDefinition(const String& filename, const String& definitionName);

    // ---- Steps and listeners ----
    void processNext(Ref<Event> event = nullptr);
    void loaderCompleteHandler(Ref<Event> event);
    void fileCompleteHandler(Ref<FZipEvent> event);
    void zipCompleteHandler(Ref<Event> event);

private:
    // Stores or traces what the current entry gave (null: nothing) and goes idle.
    void finishEntry(DisplayObject* content);
    void followZip(FZip* zip, bool follow);
};
