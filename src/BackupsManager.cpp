/*
 * Runs one backup as a chain of asynchronous steps: start loads the installed list, its completion
 * handler works out the archive path and queues the compression, and the job's handlers report the
 * result. A missing folder, an unreadable list, a refused version text and an archive that is
 * already there all end the chain early through the success callback, so the caller can carry on.
 * The paths and callbacks are members shared by all the steps, so one run must end before the next
 * start.
 */
#include "src/BackupsManager.h"

#include <cmath>

#include "kit/app/Future.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/net/URLRequest.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "src/FileHelper.h"
#include "src/PathConst.h"
#include "src/VersionLoader.h"

namespace {
const char* const kBackupsManagerSource = "src/BackupsManager";
void sayBackupsManager(int line, const String& message) { trace(kBackupsManagerSource, line, message); }

// A caller may pass null for a callback it does not need; the call is then skipped.
void callIfSet(const Ref<Function>& fn, const DynArgs& args = {}) {
    if (fn) fn->call(args);
}
}  // namespace

const String BackupsManager::DOWNLOAD_URL_VER = "ver";

// The callbacks are stored before the folder is checked because that check can report success
// before start returns.
void BackupsManager::start(const Ref<Function>& succ, const Ref<Function>& fail, const Ref<Function>& progress) {
    _succCallBack = succ;
    _failCallBack = fail;
    _setProgress = progress;
    _backupPath = PathConst::RUN_ORVANA_PARENT_FOLD_NAME;
    if (!FileHelper::existsPath(_backupPath)) {
        sayBackupsManager(__LINE__, "backup return , path no exist : " + _backupPath);
        callIfSet(_succCallBack);
        return;
    }
    _localVersionLoader = getVersionLoader(PathConst::installedListPath());
}

// The atomic lets another thread poll getPercent while the worker writes. The callback then runs
// on the calling thread, the worker during a compression. A value of 12.9 is stored and reported
// as 12.
void BackupsManager::setPercent(double value) {
    int v = int(std::trunc(value));
    percent100.store(v);
    setProgress(v);
}

void BackupsManager::setProgress(double value) { callIfSet(_setProgress, {Dynamic(int(std::trunc(value)))}); }

void BackupsManager::succBackUp() { callIfSet(_succCallBack); }

void BackupsManager::failBackUp() {
    deletebackup();
    callIfSet(_failCallBack);
}

// True means that no archive path has been chosen yet or that the deletion worked; false means
// that the file was not there or could not be removed.
bool BackupsManager::deletebackup() {
    if (_backupPathTo.empty()) return true;
    if (!FileHelper::existsPath(_backupPathTo)) return false;
    bool ok = FileHelper::deleteFile(_backupPathTo);
    sayBackupsManager(__LINE__, String("deletebackup result: ") + (ok ? "true" : "false"));
    return ok;
}

Ref<URLLoader> BackupsManager::getVersionLoader(const String& path) {
    Ref<URLLoader> loader = make<URLLoader>();
    // Both listeners are attached before load starts, so neither outcome can arrive unheard.
    loader->addEventListener(Event::COMPLETE, bindMethod(this, &BackupsManager::onGetVersionComplete));
    loader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &BackupsManager::onGetVersionError));
    loader->load(make<URLRequest>(path).get());
    return loader;
}

void BackupsManager::onGetVersionError(Event* event) {
    sayBackupsManager(__LINE__, "[Error] Backupser onGetVersionError : can't find Orvana/assets/" + PathConst::VER_FILE_NAME_STR);
    callIfSet(_succCallBack);
}

void BackupsManager::onGetVersionComplete(Event* event) {
    auto* loader = dynamic_cast<URLLoader*>(event->target.get());
    // A target that is not a URLLoader, or one without data, yields an empty text, which goes to
    // the parser like any other.
    String text = loader && !loader->data.isNull() ? loader->data.toString() : String();
    Dynamic ver;
    try {
        ver = VersionLoader::parseList(text)->getAttribute(DOWNLOAD_URL_VER);
    } catch (const std::exception& e) {
        // An unreadable installed list is like a missing one: nothing to back up.
        sayBackupsManager(__LINE__, String("[Error] Backupser installed list is not XML: ") + e.what());
        callIfSet(_succCallBack);
        return;
    }
    String version = ver.toString();  // "null" when the list has no version
    // The version comes from the server: it must not steer the archive out of the folder.
    if (version.find_first_of(String("/\\\0", 3)) != String::npos) {
        sayBackupsManager(__LINE__, "[Error] Backupser refused version text for an archive name: " + version);
        callIfSet(_succCallBack);
        return;
    }
    _backupPathTo = _backupPathTo_Parent + PathConst::backupArchiveName(version);
    // An archive for this version is kept as it is. Returning before the job exists also keeps the
    // job's failure handlers, which delete the archive, away from this earlier file.
    if (FileHelper::existsPath(_backupPathTo)) {
        sayBackupsManager(__LINE__, "backup return , path have exist : " + _backupPathTo);
        callIfSet(_succCallBack);
        return;
    }
    percent100.store(0);
    // The lambdas hold a reference to the manager, so it outlives the job. The two paths are
    // copied because the worker reads them while reset may clear the members.
    Ref<BackupsManager> self(this);
    String folder = _backupPath, archive = _backupPathTo;
    Ref<Future> job = Future::withWork([self, folder, archive]() -> Dynamic {
        return Dynamic(FileHelper::foldCompress(folder, archive, [self](double v) { self->setPercent(v); }));
    });
    job->onComplete([self](const Dynamic& ok) {
        if (ok.toBool()) {
            self->succBackUp();
        } else {
            // A partial archive must go before the failure is reported: left in place, it would
            // pass the existence check of the next run and count as a finished backup.
            self->deletebackup();
            callIfSet(self->_failCallBack);
        }
    });
    job->onError([self](const Dynamic& error) {
        sayBackupsManager(__LINE__, "[Error] backup failed: " + error.toString());
        self->deletebackup();
        callIfSet(self->_failCallBack);
    });
}

// This does not stop a running job, which works on its own copies of the paths. With the callbacks
// cleared, a job that ends later reports to nobody.
void BackupsManager::reset() {
    _backupPath.clear();
    _backupPathTo.clear();
    _backupPathTo_Parent = "./";
    _localVersionLoader = nullptr;
    _succCallBack = nullptr;
    _failCallBack = nullptr;
}

namespace {
int percentOf(BackupsManager* m) { return m->getPercent(); }
}  // namespace

RT_REGISTER_CLASS(BackupsManager, "BackupsManager", EventDispatcher) {
    b.staticConst("DOWNLOAD_URL_VER", &BackupsManager::DOWNLOAD_URL_VER);
    RT_FIELD(_backupPath);
    RT_FIELD(_backupPathTo);
    RT_FIELD(_backupPathTo_Parent);
    RT_FIELD(_localVersionLoader);
    // percent100 is an atomic, so scripts read it through a getter that loads it, not as a plain
    // field like the others.
    b.methodRaw("get_percent100", [](BackupsManager* m, const DynArgs&) { return Dynamic(percentOf(m)); });
    RT_FIELD(_succCallBack);
    RT_FIELD(_failCallBack);
    RT_FIELD(_setProgress);
    RT_METHOD(start);
    RT_METHOD(setPercent);
    RT_METHOD(getPercent);
    RT_METHOD(clearPercent);
    RT_METHOD(setProgress);
    RT_METHOD(succBackUp);
    RT_METHOD(failBackUp);
    RT_METHOD(deletebackup);
    RT_METHOD(getVersionLoader);
    RT_METHOD(onGetVersionComplete);
    RT_METHOD(onGetVersionError);
    RT_METHOD(reset);
}
