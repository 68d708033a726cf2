/*
 * Fetches one file of an update and stages it beside its target, leaving the installed file
 * untouched until a swap. The constructor derives the target, staged and old paths from the entry;
 * start or startCleared leads to begin, which refuses the entry, completes a deletion at once, or
 * starts a download. The loader's events end in one "complete" or "ioError" sent to this object's
 * own listeners. Results that arrive on a delay carry the _runId they were made under and are
 * dropped if another run has begun since. updateFile, reverse and clear then rename or remove the
 * copies on disk.
 */
#include "src/Updater.h"

#include "kit/app/Future.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/net/URLLoaderDataFormat.h"
#include "kit/net/URLRequest.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"
#include "src/DownloadDecoder.h"
#include "src/FileHelper.h"
#include "src/PathConst.h"
#include "src/VersionHelper.h"

namespace {
const char* const kUpdaterSource = "src/Updater";
void sayUpdater(int line, const String& message) { trace(kUpdaterSource, line, message); }

// An event made here has no target yet, so onLoadError finds no loader in it and skips the loader
// clean-up.
Ref<Event> newIOError() { return make<IOErrorEvent>(IOErrorEvent::IO_ERROR, true, true, "", 0); }

// A server path must stay inside the client folder, must name a file (not "x/" or "x/.",
// which would be staged as a folder) and must not name the file list or its staged
// copies, which the run swaps itself.
bool safeEntryPath(const Dynamic& path) {
    // A missing path arrives as null, is not a string and is refused here.
    if (!path.isString() || !FileHelper::isSafeRelativePath(path.asString())) return false;
    const String& p = path.asString();
    // Both slash styles count as separators. "x/" leaves an empty last part and "x/." leaves ".",
    // and either is refused.
    size_t cut = p.find_last_of("/\\");
    String last = cut == String::npos ? p : p.substr(cut + 1);
    if (last.empty() || last == ".") return false;
    // Compared in normalised form, so that another spelling of the list's path is caught too.
    String key = FileHelper::normalizeRelative(path.asString());
    String list = "assets/" + PathConst::VER_FILE_NAME_STR;
    return !key.empty() && key != list && key != list + Updater::NEW_FILE_ADDITION &&
           key != list + Updater::OLD_FILE_ADDITION;
}
}  // namespace

// Appended to the full file name, extension included: a.dll is staged as a.dll_temp and its
// predecessor kept as a.dll_old. With other suffixes, copies left by an interrupted run would no
// longer be found.
const String Updater::NEW_FILE_ADDITION = "_temp";
const String Updater::OLD_FILE_ADDITION = "_old";

Updater::Updater(const Ref<FastXML>& newConfig, const Ref<FastXML>& oldConfig, const String& domainUrl,
                 const String& downloadVer)
    : _oldConfig(oldConfig), _newConfig(newConfig), _domainUrl(domainUrl), _downloadVer(downloadVer) {
    _urlLoader = make<URLLoader>();
    // Binary format makes the loader deliver a ByteArray, the type onLoadComplete asks for.
    _urlLoader->dataFormat = URLLoaderDataFormat::BINARY;
    if (!_newConfig) return;
    _isDelete = VersionHelper::isDelete(_newConfig.get());
    Dynamic path = VersionHelper::getFilePath(_newConfig.get());
    // The paths below are filled in even for a refused entry, so they prove nothing by themselves.
    // Members that use them on disk test _safePath first.
    _safePath = safeEntryPath(path);
    _desPath = path.isNull() ? String() : path.toString();
    _localDesPath = PathConst::RUN_ORVANA_PARENT_PATH + _desPath;
    _oldTempPath = _localDesPath + OLD_FILE_ADDITION;
    _newTempPath = _localDesPath + NEW_FILE_ADDITION;
}

// ---- Run ----

void Updater::reset() { clear(); }

// For callers that have not removed leftovers themselves; startCleared is the same run without
// that step.
void Updater::start() {
    if (_safePath) clearFiles(_localDesPath);
    begin();
}

void Updater::startCleared() { begin(); }

void Updater::begin() {
    // Raised first, so that a decode job or posted failure of an earlier run no longer matches.
    ++_runId;
    if (!_safePath) {
        // Nothing is written or deleted for an entry that would leave the client folder.
        sayUpdater(__LINE__, "[Error] refused entry path: " + _desPath);
        failLater();
        return;
    }
    // A deletion needs no download and completes inside this call, so listeners must be attached
    // before the start. Only the path is recorded here; the file is left for the swap and
    // deleteFile.
    if (_isDelete) {
        // Inside the client folder only: by now the swap has moved the file away.
        _deletePath = FileHelper::absolutePath(_localDesPath);
        dispatchEvent(make<Event>(Event::COMPLETE, true, true));
        return;
    }
    // The parts are joined without adding a slash after the domain, so _domainUrl has to end with
    // its own.
    String url = _domainUrl + "update/" + _downloadVer + "/x86/" + VersionHelper::getDownUrl(_newConfig.get()).toString();
    // The body is decoded into the staged file on the transfer thread as it arrives.
    _decoder = std::make_shared<DownloadDecoder>(_newTempPath, int64_t(getFileSize()));
    // The sink and the listeners are in place before load(), so nothing of the transfer can arrive
    // ahead of them.
    _urlLoader->bodySink = _decoder;
    addEvent(_urlLoader.get());
    _urlLoader->load(make<URLRequest>(url).get());
}

void Updater::failLater() {
    // The failure is delivered after begin() has returned. The reference keeps this object alive
    // until the posted task has run.
    Ref<Updater> self(this);
    uint32_t run = _runId;
    MainThreadQueue::post([self, run] {
        if (self->_runId == run) self->onLoadError(newIOError().get());
    });
}

// _decoder is null until a download has begun, so a deletion reports false here.
bool Updater::stagedFlushed() const { return _decoder && _decoder->staged() && _decoder->flushed(); }

int Updater::getFileSize() { return VersionHelper::getFileSize(_newConfig.get()); }

Dynamic Updater::getFilePath() { return VersionHelper::getFilePath(_newConfig.get()); }

// ---- Swap of this one file ----

bool Updater::updateFile() {
    if (!_safePath) return false;
    // Removing a file that is already absent counts as success. For a replacement, the staged copy
    // is checked before the current file is moved, so a missing one changes nothing.
    bool hadFile = FileHelper::existsPath(_localDesPath);
    if (_isDelete) return !hadFile || FileHelper::renameFile(_localDesPath, _oldTempPath);
    if (!FileHelper::existsPath(_newTempPath)) return false;
    if (hadFile && !FileHelper::renameFile(_localDesPath, _oldTempPath)) return false;
    // If the second rename fails, the old file returns to its place, so the target is not left
    // without a file.
    if (!FileHelper::renameFile(_newTempPath, _localDesPath)) {
        if (hadFile) FileHelper::renameFile(_oldTempPath, _localDesPath);
        return false;
    }
    return true;
}

bool Updater::deleteFile() {
    // Set only by begin() for a deletion that passed the path check; empty for a download. The
    // result true means that a path was set, not that a file was removed.
    if (_deletePath.empty()) {
        sayUpdater(__LINE__, "deleteFile Fail: _deletePath is null");
        return false;
    }
    sayUpdater(__LINE__, "-----delete --");
    sayUpdater(__LINE__, "delete abs Path :" + _deletePath);
    FileHelper::deleteFile(_deletePath);
    return true;
}

void Updater::clear() {
    if (_safePath) clearFiles(_localDesPath);
}

void Updater::reverse() {
    if (_safePath) reverseFils(_localDesPath);
}

// ---- Listeners ----

void Updater::removeEvent(Event* event) {
    if (!event) return;
    auto* loader = dynamic_cast<URLLoader*>(event->target.get());
    if (!loader) return;
    // Detached on the first of the two events, since begin() attaches them again for the next run.
    loader->removeEventListener(Event::COMPLETE, bindMethod(this, &Updater::onLoadComplete));
    loader->removeEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Updater::onLoadError));
}

void Updater::addEvent(URLLoader* loader) {
    loader->addEventListener(Event::COMPLETE, bindMethod(this, &Updater::onLoadComplete));
    loader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Updater::onLoadError));
    loader->addEventListener("progress", bindMethod(this, &Updater::onLoadProgress));
}

void Updater::onLoadComplete(Event* event) {
    Ref<Event> keep(event);
    auto* loader = dynamic_cast<URLLoader*>(event->target.get());
    Ref<ByteArray> bytes = loader ? loader->data.asRef<ByteArray>() : nullptr;
    // Dropping the loader's reference lets the downloaded bytes go as soon as the last user here
    // has finished with them.
    if (loader) loader->data = Dynamic();  // the job owns the bytes now
    // Detached before anything is dispatched: a listener may start this updater again, and
    // detaching afterwards would strip the listeners of that new run.
    removeEvent(event);
    sayUpdater(__LINE__, "onLoadComplete: " + _newTempPath);
    // The sink still being this run's decoder means that the body was streamed into the staged
    // file. Otherwise the whole body is in bytes and goes to asyDecode.
    if (loader && loader->bodySink && loader->bodySink == _decoder) {
        // Decoded, checked and staged while it arrived; a failure came as "ioError".
        loader->bodySink = nullptr;
        if (_decoder->staged())
            dispatchEvent(keep);
        else
            onLoadError(newIOError().get());
        return;
    }
    asyDecode(keep, bytes);
}

void Updater::onLoadError(Event* event) {
    Ref<Event> keep(event);
    // Releases the decoder from the loader. Errors made by newIOError carry no loader and pass
    // straight on to the dispatch.
    if (auto* loader = dynamic_cast<URLLoader*>(event->target.get())) loader->bodySink = nullptr;
    sayUpdater(__LINE__, "URL = " + _newTempPath + " load error! type = " + event->type);
    removeEvent(event);
    dispatchEvent(keep);
}

void Updater::onLoadProgress(Event* event) { dispatchEvent(Ref<Event>(event)); }

void Updater::asyDecode(const Ref<Event>& event, const Ref<ByteArray>& bytes) {
    // A truncated or padded download is never staged.
    if (!bytes || (getFileSize() > 0 && !checkFileIntegrity(bytes.get()))) {
        onLoadError(newIOError().get());
        return;
    }
    // The callbacks hold this object until the job ends, while the job itself captures only the
    // bytes and the path and so shares no updater state with its thread.
    Ref<Updater> self(this);
    uint32_t run = _runId;
    String staged = _newTempPath;
    // The job touches only its bytes and its staged file. It inflates straight into the
    // file: a large download never has its plain content in memory as well.
    Ref<Future> job = Future::withWork([bytes, staged]() -> Dynamic {
        return Dynamic(FileHelper::decodeDataToFile(bytes, staged));
    });
    job->onComplete([self, run, event](const Dynamic& ok) {
        // The staged file may belong to a newer run by now, so an outdated result is dropped
        // without an event. Otherwise the load's own "complete" event is passed on.
        if (self->_runId != run) return;
        if (ok.toBool())
            self->dispatchEvent(event);
        else
            self->onLoadError(newIOError().get());
    });
    // Reached when the job fails with an error instead of returning false; both end as "ioError".
    job->onError([self, run, staged](const Dynamic& error) {
        if (self->_runId != run) return;
        sayUpdater(__LINE__, "[Error] decode failed for " + staged + ": " + error.toString());
        self->onLoadError(newIOError().get());
    });
}

// Compares the downloaded length, before decoding, with the listed one: 998 bytes against 1000
// fails, as does 1002. Null counts as 0 bytes.
bool Updater::checkFileIntegrity(ByteArray* bytes) {
    int expected = getFileSize();
    int64_t got = bytes ? int64_t(bytes->size()) : 0;
    if (got != expected) {
        trace(kUpdaterSource, __LINE__,
              "checkFileIntegrity: expected " + std::to_string(expected) + " bytes, got " + std::to_string(got));
        return false;
    }
    return true;
}

// Decodes in memory and returns the content, unlike the download path, which writes straight to
// the staged file.
Ref<ByteArray> Updater::decodeFile(const Ref<ByteArray>& bytes) { return FileHelper::decodeData(bytes); }

// ---- Statics ----

bool Updater::clearFiles(const String& path) {
    FileHelper::deleteFile(path + NEW_FILE_ADDITION);
    String old = path + OLD_FILE_ADDITION;
    // The old copy goes only while the current file exists. If a run stopped between the two
    // renames of a swap, the old copy is all that is left and must survive.
    if (FileHelper::existsPath(path))
        FileHelper::deleteFile(old);
    else if (FileHelper::existsPath(old))
        sayUpdater(__LINE__, "[Attention] keeping " + old + ": it is the only copy of " + path);
    return true;
}

bool Updater::reverseFils(const String& path) {
    // The current file steps aside to the staged name first, so restoring the old one does not
    // overwrite it. True is returned only when an old copy was put back; a file that had none is
    // still moved aside.
    if (FileHelper::existsPath(path)) FileHelper::renameFile(path, path + NEW_FILE_ADDITION);
    String old = path + OLD_FILE_ADDITION;
    if (FileHelper::existsPath(old)) return FileHelper::renameFile(old, path);
    return false;
}

// Same two renames as updateFile, but with nothing staged it returns true where updateFile returns
// false.
bool Updater::replaceFiles(const String& path) {
    String staged = path + NEW_FILE_ADDITION, old = path + OLD_FILE_ADDITION;
    // Without a staged file the current one stays where it is.
    if (!FileHelper::existsPath(staged)) return true;
    bool hadFile = FileHelper::existsPath(path);
    if (hadFile && !FileHelper::renameFile(path, old)) return false;
    if (!FileHelper::renameFile(staged, path)) {
        // Undoes the first rename so that the path has its file again.
        if (hadFile) FileHelper::renameFile(old, path);
        return false;
    }
    return true;
}

// Writes only the staged copy; the current file changes when replaceFiles is called.
bool Updater::saveNewFile(const String& path, const Dynamic& data, bool isBytes) {
    return FileHelper::createFile(path + NEW_FILE_ADDITION, data, isBytes);
}

RT_REGISTER_CLASS(Updater, "Updater", EventDispatcher) {
    b.ctor<Ref<FastXML>, Ref<FastXML>, String, String>({Dynamic(), Dynamic(), Dynamic(""), Dynamic("")});
    b.staticConst("NEW_FILE_ADDITION", &Updater::NEW_FILE_ADDITION);
    b.staticConst("OLD_FILE_ADDITION", &Updater::OLD_FILE_ADDITION);
    b.staticMethod("clearFiles", &Updater::clearFiles);
    b.staticMethod("reverseFils", &Updater::reverseFils);
    b.staticMethod("replaceFiles", &Updater::replaceFiles);
    // Registered raw to fill in defaults: with two arguments, or a null third one, isBytes is
    // true, while an explicit false is kept.
    b.staticMethodRaw("saveNewFile", [](const DynArgs& a) {
        bool isBytes = a.size() > 2 && !a[2].isNull() ? a[2].toBool() : true;
        return Dynamic(Updater::saveNewFile(a.size() > 0 ? a[0].toString() : String(), a.size() > 1 ? a[1] : Dynamic(), isBytes));
    });
    RT_FIELD(_oldConfig);
    RT_FIELD(_newConfig);
    RT_FIELD(_urlLoader);
    RT_FIELD(_isDelete);
    RT_FIELD(_desPath);
    RT_FIELD(_localDesPath);
    RT_FIELD(_oldTempPath);
    RT_FIELD(_newTempPath);
    RT_FIELD(_domainUrl);
    RT_FIELD(_downloadVer);
    RT_FIELD(_deletePath);
    RT_METHOD(reset);
    RT_METHOD(start);
    RT_METHOD(getFileSize);
    RT_METHOD(getFilePath);
    RT_METHOD(updateFile);
    RT_METHOD(deleteFile);
    RT_METHOD(clear);
    RT_METHOD(reverse);
    RT_METHOD(removeEvent);
    RT_METHOD(addEvent);
    RT_METHOD(onLoadComplete);
    RT_METHOD(onLoadError);
    RT_METHOD(onLoadProgress);
    RT_METHOD(asyDecode);
    RT_METHOD(checkFileIntegrity);
    RT_METHOD(decodeFile);
}
