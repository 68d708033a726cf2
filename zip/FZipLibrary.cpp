/*
 * Turns entries of queued archives into bitmaps and display objects that are fetched by filename.
 * addZip queues an archive; processNext takes one entry at a time, picks those whose names match a
 * format pattern and hands their content to a Loader. The loader's event leads through
 * finishEntry, which stores the results and resets currentState, back to processNext. An archive
 * still streaming is followed through listeners that queue its new entries. Formats must be
 * registered before the entries they concern are examined, as an entry that matches nothing is
 * dropped.
 */
#include "zip/FZipLibrary.h"

#include "kit/display/Bitmap.h"
#include "kit/display/Error.h"
#include "kit/display/LoaderInfo.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "compat/avatar/ObjectOperation.h"
#include "zip/FZipEvent.h"

namespace {

const char* const kFZipLibrarySource = "zip/FZipLibrary";

String quoted(const String& s) { return "\"" + s + "\""; }

String libraryMessageOf(const DynamicException& e) {
    Error* err = asError(e.value());
    return err ? err->message : e.value().toString();
}

// Asked before a result is fetched, so that a missing file raises a clear error instead of giving
// null.
bool hasResult(DynamicObject* list, const String& name) {
    return ObjectOperation::hasField(Dynamic(list), Dynamic(name));
}

Dynamic resultOf(DynamicObject* list, const String& name) {
    return ObjectOperation::getFieldByBracketInDynamic(Dynamic(list), Dynamic(name));
}

void storeResult(DynamicObject* list, const String& name, const Dynamic& value) {
    ObjectOperation::setFieldByBracketInDynamic(Dynamic(list), Dynamic(name), value);
}

}  // namespace

Dynamic FZipLibrary::_ajc_FORMAT_BITMAPDATA;
Dynamic FZipLibrary::_ajc_FORMAT_DISPLAYOBJECT;

// The value is set on first use. The two formats are separate bits, 1 and 2, so currentState can
// hold both as 3, and 0 means that no entry is in hand.
int FZipLibrary::get_FORMAT_BITMAPDATA() {
    if (_ajc_FORMAT_BITMAPDATA.isNull()) _ajc_FORMAT_BITMAPDATA = Dynamic(1);
    return _ajc_FORMAT_BITMAPDATA.toInt();
}

int FZipLibrary::get_FORMAT_DISPLAYOBJECT() {
    if (_ajc_FORMAT_DISPLAYOBJECT.isNull()) _ajc_FORMAT_DISPLAYOBJECT = Dynamic(2);
    return _ajc_FORMAT_DISPLAYOBJECT.toInt();
}

// Both starting patterns match a literal "[]", so until an extension is added only names
// containing those two characters are picked.
FZipLibrary::FZipLibrary()
    : EventDispatcher(nullptr),
      pendingFiles(make<Array>()),
      pendingZips(make<Array>()),
      bitmapDataFormat(make<RegExp>("\\[\\]")),
      displayObjectFormat(make<RegExp>("\\[\\]")),
      bitmapDataList(make<DynamicObject>()),
      displayObjectList(make<DynamicObject>()) {}

// ---- Work ----

void FZipLibrary::addZip(const Ref<FZip>& zip) {
    // Put in at the front and popped from the back, so archives are handled in the order they were
    // added.
    pendingZips->items.insert(pendingZips->items.begin(), Dynamic(zip));
    processNext();
}

void FZipLibrary::formatAsBitmapData(const String& extension) {
    bitmapDataFormat = addExtension(bitmapDataFormat, extension);
}

void FZipLibrary::formatAsDisplayObject(const String& extension) {
    displayObjectFormat = addExtension(displayObjectFormat, extension);
}

// Puts the escaped extension, tied to the end of the name, in front of the old pattern. ".png" on
// a new library gives \.png$|\[\]. Without the escape the dot would match any character. Case
// counts: "A.PNG" does not match.
Ref<RegExp> FZipLibrary::addExtension(const Ref<RegExp>& regExp, const String& extension) {
    String pattern;
    for (char c : extension) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) pattern += '\\';
        pattern += c;
    }
    pattern += "$|";
    if (regExp) pattern += regExp->pattern();
    return make<RegExp>(pattern, "g");
}

// ---- Results ----

Ref<BitmapData> FZipLibrary::getBitmapData(const String& filename) {
    if (!hasResult(bitmapDataList.get(), filename))
        Error::raise("File " + quoted(filename) + " was not found as a BitmapData");
    return resultOf(bitmapDataList.get(), filename).asRef<BitmapData>();
}

Ref<DisplayObject> FZipLibrary::getDisplayObject(const String& filename) {
    if (!hasResult(displayObjectList.get(), filename))
        Error::raise("File " + quoted(filename) + " was not found as a DisplayObject");
    return resultOf(displayObjectList.get(), filename).asRef<DisplayObject>();
}

// The file must have been stored as a display object, but the name is then looked up among the
// registered classes, so the result does not depend on the file's content.
Dynamic FZipLibrary::getDefinition(const String& filename, const String& definitionName) {
    if (!hasResult(displayObjectList.get(), filename))
        Error::raise("File " + quoted(filename) + " was not found as a DisplayObject, ");
    try {
        if (!resultOf(displayObjectList.get(), filename).as<DisplayObject>()) throwFault(Fault::NullObjectReference);
        // Loaded files bring no code here: their definitions are the program's own classes.
        ClassInfo* definition = ClassRegistry::find(definitionName);
        // Raised inside the try, so the caller gets it wrapped in the message below, with the
        // definition and the file named.
        if (!definition) Error::raise("Variable " + definitionName + " is not defined.", 1065);
        return Dynamic(definition);
    } catch (const DynamicException& e) {
        Error::raise("Definition " + quoted(definitionName) + " in file " + quoted(filename) +
                     " could not be retrieved: " + libraryMessageOf(e));
    }
}

// ---- Steps ----

void FZipLibrary::processNext(Ref<Event>) {
    // Runs until it has to wait for an event or nothing is left: queued entries first, then the
    // next archive, then the complete event. The loop passes over unwanted entries without nesting
    // calls.
    for (;;) {
        // An entry is still being loaded. Callers such as addZip have only queued their work, and
        // loaderCompleteHandler resumes it.
        if (currentState != 0) return;
        if (!pendingFiles->items.empty()) {
            Ref<FZipFile> file = pendingFiles->pop().asRef<FZipFile>();
            if (!file) continue;
            String name = file->get_filename();
            // The patterns are tested separately, so one entry can be wanted in both formats.
            if (bitmapDataFormat && bitmapDataFormat->match(name)) currentState |= get_FORMAT_BITMAPDATA();
            if (displayObjectFormat && displayObjectFormat->match(name)) currentState |= get_FORMAT_DISPLAYOBJECT();
            if (currentState == 0) continue;
            currentFilename = name;
            // Unreadable data (damaged, encrypted) counts as a failed load of this entry
            // instead of leaving the library waiting for a loader that never started.
            Ref<ByteArray> content;
            try {
                content = file->get_content();
            } catch (const DynamicException& e) {
                trace(kFZipLibrarySource, __LINE__, "File " + quoted(name) + " could not be read: " + libraryMessageOf(e));
                // No loader exists yet for this entry. The call logs the failure and sets
                // currentState back to 0; without that the next pass would return and nothing
                // would resume the work.
                finishEntry(nullptr);
                continue;
            }
            currentLoader = make<Loader>();
            LoaderInfo* info = currentLoader->get_contentLoaderInfo();
            // Listeners are added before loadBytes so that no result can be missed. Success and
            // failure share one handler, and finishEntry decides by the content it finds.
            info->addEventListener(Event::COMPLETE, bindMethod(this, &FZipLibrary::loaderCompleteHandler));
            info->addEventListener("ioError", bindMethod(this, &FZipLibrary::loaderCompleteHandler));
            content->set_position(0);
            currentLoader->loadBytes(content.get(), nullptr);
            return;
        }
        // An archive is still streaming, so its next event continues the work.
        if (currentZip) return;
        if (pendingZips->items.empty()) {
            // Sent whenever the queues run empty, so an archive added later can lead to another
            // complete event.
            dispatchEvent(make<Event>(Event::COMPLETE));
            return;
        }
        Ref<FZip> zip = pendingZips->pop().asRef<FZip>();
        if (!zip) continue;
        currentZip = zip;
        // Pushed last to first and popped from the back, so entries 0, 1, 2 come out in that
        // order. pendingFiles is empty at this point.
        for (int i = zip->getFileCount() - 1; i >= 0; --i) pendingFiles->push(Dynamic(zip->getFileAt(i)));
        // Only a running stream brings more entries; an archive left active by a failed
        // whole read never sends another event, so waiting for it would stall everything.
        if (zip->get_active() && zip->urlStream) {
            // currentZip stays set while the archive streams. The entries queued above wait for
            // the next call of processNext, such as the one made by a followed event.
            followZip(zip.get(), true);
            return;
        }
        // The archive brings no further entries, so it is released and the next pass takes up its
        // files.
        currentZip = nullptr;
    }
}

// Stores the entry in hand in each format its state bits ask for, then clears the state. Null
// content means that loading failed: it is logged for each wanted format and nothing is stored.
void FZipLibrary::finishEntry(DisplayObject* content) {
    if (currentState & get_FORMAT_BITMAPDATA()) {
        auto* bitmap = dynamic_cast<Bitmap*>(content);
        bool stored = false;
        if (bitmap && bitmap->get_bitmapData()) {
            // A copy is stored, because the loader may be unloaded below and the display object
            // may be handed out as well.
            storeResult(bitmapDataList.get(), currentFilename, Dynamic(bitmap->get_bitmapData()->clone()));
            stored = true;
        } else if (content) {
            // Other content is drawn into a transparent bitmap of its size. The size is cut to
            // whole pixels, so a width of 0.5 becomes 0 and counts as not convertible.
            int w = int(content->get_width()), h = int(content->get_height());
            if (w != 0 && h != 0 && BitmapData::sizeAllowed(w, h)) {
                Ref<BitmapData> picture = make<BitmapData>(w, h, true, 0u);
                picture->draw(currentLoader ? static_cast<DisplayObject*>(currentLoader.get()) : content);
                storeResult(bitmapDataList.get(), currentFilename, Dynamic(picture));
                stored = true;
            }
        }
        if (!stored) trace(kFZipLibrarySource, __LINE__, "File " + quoted(currentFilename) + " could not be converted to BitmapData");
    }
    if (currentState & get_FORMAT_DISPLAYOBJECT()) {
        if (content) {
            storeResult(displayObjectList.get(), currentFilename, Dynamic(content));
        } else {
            if (currentLoader) currentLoader->unload();
            trace(kFZipLibrarySource, __LINE__, "File " + quoted(currentFilename) + " could not be loaded as a DisplayObject");
        }
    } else if (currentLoader) {
        // Only the bitmap was wanted and it is already stored, so the loaded content can go. A
        // stored display object must stay loaded.
        currentLoader->unload();
    }
    currentLoader = nullptr;
    currentFilename = "";
    // Opens the way for the next entry; it comes last because the steps above test these bits.
    currentState &= ~(get_FORMAT_BITMAPDATA() | get_FORMAT_DISPLAYOBJECT());
}

void FZipLibrary::loaderCompleteHandler(Ref<Event> event) {
    // Only the loader of the entry in hand reports here.
    if (!currentLoader || !event || event->target.get() != currentLoader->get_contentLoaderInfo()) return;
    Ref<Loader> loader = currentLoader;  // holds the content while it is stored
    finishEntry(loader->get_content());
    processNext();
}

// Put in at the front, so a streamed entry is taken after those already waiting.
void FZipLibrary::fileCompleteHandler(Ref<FZipEvent> event) {
    if (!event || !event->file) return;
    pendingFiles->items.insert(pendingFiles->items.begin(), Dynamic(event->file));
    processNext();
}

// Handles the end of a stream, good or bad. The listeners are removed while currentZip still
// points to the archive. Entries still queued are kept and processed.
void FZipLibrary::zipCompleteHandler(Ref<Event>) {
    if (currentZip) followZip(currentZip.get(), false);
    currentZip = nullptr;
    processNext();
}

// Adds or removes the same set of listeners, so both directions must name the same events. Removal
// relies on bindMethod giving a listener equal to the one added.
void FZipLibrary::followZip(FZip* zip, bool follow) {
    // A stream failure ends the archive as a parse error does; it sends no "complete".
    for (const char* type : {"complete", "parseError", "ioError", "securityError"}) {
        if (follow) zip->addEventListener(type, bindMethod(this, &FZipLibrary::zipCompleteHandler));
        else zip->removeEventListener(type, bindMethod(this, &FZipLibrary::zipCompleteHandler));
    }
    if (follow) zip->addEventListener("fileLoaded", bindMethod(this, &FZipLibrary::fileCompleteHandler));
    else zip->removeEventListener("fileLoaded", bindMethod(this, &FZipLibrary::fileCompleteHandler));
}

RT_REGISTER_CLASS(FZipLibrary, "nosk.fzip.FZipLibrary", EventDispatcher) {
    RT_FIELD(pendingFiles);
    RT_FIELD(pendingZips);
    RT_FIELD(currentState);
    RT_FIELD(currentFilename);
    RT_FIELD(currentZip);
    RT_FIELD(currentLoader);
    RT_FIELD(bitmapDataFormat);
    RT_FIELD(displayObjectFormat);
    RT_FIELD(bitmapDataList);
    RT_FIELD(displayObjectList);
    RT_METHOD(addZip);
    RT_METHOD(formatAsBitmapData);
    RT_METHOD(formatAsDisplayObject);
    RT_METHOD(addExtension);
    RT_METHOD(getBitmapData);
    RT_METHOD(getDisplayObject);
    RT_METHOD(getDefinition);
    // The null default lets it be called by name without an event.
    RT_METHOD(processNext, {Dynamic()});
    RT_METHOD(loaderCompleteHandler);
    RT_METHOD(fileCompleteHandler);
    RT_METHOD(zipCompleteHandler);
    // No setter is given, so by name the format bits are read-only.
    b.staticProperty("FORMAT_BITMAPDATA", &FZipLibrary::get_FORMAT_BITMAPDATA, nullptr);
    b.staticProperty("FORMAT_DISPLAYOBJECT", &FZipLibrary::get_FORMAT_DISPLAYOBJECT, nullptr);
    b.staticField("_ajc_FORMAT_BITMAPDATA", &FZipLibrary::_ajc_FORMAT_BITMAPDATA);
    b.staticField("_ajc_FORMAT_DISPLAYOBJECT", &FZipLibrary::_ajc_FORMAT_DISPLAYOBJECT);
}
