/*
 * Drives a list of updaters through one update run and folds their separate results into a single
 * event. start() vets the entries, removes leftovers, attaches the listeners and launches every
 * updater; from then on onComplete, onError and onProgress move the counters that
 * judgeOpenErrorWin and getPercent read. The run ends when completions plus errors reach the
 * number of updaters. replaceAndClear is a separate step for the caller to take after a completed
 * run, since it needs the files to be staged. _runId lets a failure posted by an earlier start()
 * notice that it is out of date.
 */
#include "src/UpdateManager.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "kit/events/IOErrorEvent.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/events/ProgressEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "src/ClientFolder.h"
#include "src/FileHelper.h"
#include "src/PathConst.h"
#include "src/StagedFile.h"
#include "src/StagedFlusher.h"
#include "src/SwapJournal.h"

namespace {
const char* const kUpdateManagerSource = "src/UpdateManager";
void sayUpdateManager(int line, const String& message) { trace(kUpdateManagerSource, line, message); }
}

// Builds one updater per map entry, the key being the new entry and the value the installed one.
// The containers are created before the null check, so a null list leaves an empty manager whose
// loops do nothing.
UpdateManager::UpdateManager(const Ref<ObjectMap>& updateList, const Ref<Function>& callBack, const String& domainUrl,
                             const String& downloadVer)
    : _callBack(callBack), _domainUrl(domainUrl), _downloadVer(downloadVer) {
    _updaters = make<Array>();
    _bytesLoadedDic = make<StringMap>();
    if (!updateList) return;
    updateList->map.forEach([&](const Ref<Object>& key, const Dynamic& value) {
        Ref<FastXML> newEntry(dynamic_cast<FastXML*>(key.get()));
        _updaters->push(Dynamic(make<Updater>(newEntry, value.asRef<FastXML>(), domainUrl, downloadVer)));
    });
}

Updater* UpdateManager::updaterAt(int i) const { return _updaters->get(i).as<Updater>(); }

// The share is computed in double, so multiplying by 100 cannot overflow an integer; 1 of 3 bytes
// gives 33.3 and returns 33. A result beyond the int range is pinned to INT32_MAX, because
// converting it would be undefined.
int UpdateManager::getPercent() {
    if (_totalSize <= 0) return 0;
    double p = double(_totalLoaded) * 100.0 / double(_totalSize);
    return p >= 2147483647.0 ? INT32_MAX : int(std::trunc(p));
}

void UpdateManager::reset() {
    resetRun();
    clearLeftovers();
}

// Detaches the updaters, so that one left unsettled no longer reaches onComplete or onError until
// start() attaches it again.
void UpdateManager::resetRun() {
    _sign_IOErrorEvent = nullptr;
    _finishedCnt = _errorCnt = _totalSize = _totalLoaded = 0;
    for (int i = 0; i < updaterCount(); ++i) removeEvent(updaterAt(i));
}

void UpdateManager::clearLeftovers() {
    // Grouping reads each folder once: for bin/a.dll and bin/b.dll the names in bin are listed a
    // single time and both entries are looked up in them.
    std::map<String, std::vector<Updater*>> byFolder;
    for (int i = 0; i < updaterCount(); ++i) {
        Updater* u = updaterAt(i);
        if (!u->hasSafePath()) continue;  // its reset touches nothing either
        String path = PathConst::RUN_ORVANA_PARENT_PATH + FileHelper::normalizeRelative(u->get_desPath());
        byFolder[StagedFile::folderOf(path)].push_back(u);
    }
    ClientFolder client;
    for (auto& [folder, updaters] : byFolder) {
        // Never through a link out of the client folder.
        if (!client.confines(updaters.front()->get_localDesPath())) continue;
        std::set<String> names;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d)) names.insert(e->d_name);
            ::closedir(d);
        }
        if (names.empty()) continue;  // a missing folder holds no leftovers
        for (Updater* u : updaters) {
            String path = FileHelper::normalizeRelative(u->get_desPath());
            size_t slash = path.rfind('/');
            String name = slash == String::npos ? path : path.substr(slash + 1);
            // bin/a.dll is reset only when the listing has a.dll_temp or a.dll_old. The reset
            // itself still keeps an old copy whose current file is missing.
            if (names.count(name + Updater::NEW_FILE_ADDITION) || names.count(name + Updater::OLD_FILE_ADDITION))
                u->reset();
        }
    }
}

// One bad entry refuses the whole run, so all entries are checked before any is acted on.
bool UpdateManager::checkEntries() {
    std::set<String> paths;
    // Confined by what the paths resolve to as well as by their names: a folder of the
    // client that is a link leading out of it takes no file of the update.
    ClientFolder client;
    for (int i = 0; i < updaterCount(); ++i) {
        Updater* u = updaterAt(i);
        if (!u->hasSafePath() || !client.confines(u->get_localDesPath())) {
            sayUpdateManager(__LINE__, "[Error] entry path leaves the client folder: " + u->get_desPath());
            return false;
        }
        if (u->getFileSize() < 0) {
            sayUpdateManager(__LINE__, "[Error] entry size is negative: " + u->get_desPath());
            return false;
        }
        paths.insert(FileHelper::normalizeRelative(u->get_desPath()));
    }
    // The set drops repeats of a normalised path: three entries with two distinct paths give 2
    // against 3 and are refused. Run together, they would write the same staged file.
    if (int(paths.size()) != updaterCount()) {
        sayUpdateManager(__LINE__, "[Error] two entries name the same file");
        return false;
    }
    // An entry bin/a_temp beside bin/a would be overwritten or removed as the staged copy of the
    // other.
    for (auto& p : paths) {
        if (paths.count(p + Updater::NEW_FILE_ADDITION) || paths.count(p + Updater::OLD_FILE_ADDITION)) {
            sayUpdateManager(__LINE__, "[Error] entry path clashes with a staged name: " + p);
            return false;
        }
    }
    return true;
}

void UpdateManager::start() {
    resetRun();
    ++_runId;
    // Checked before anything is deleted or written, leftovers included.
    if (!checkEntries()) {
        // Nothing is downloaded, written or deleted; the run fails as a whole, later.
        Ref<UpdateManager> self(this);
        // The reference keeps the manager alive until the posted task runs, and a later start()
        // changes _runId and so silences it. The task does not go through judgeOpenErrorWin, whose
        // clean-up would delete files.
        uint32_t run = _runId;
        MainThreadQueue::post([self, run] {
            if (self->_runId != run) return;
            self->_errorCnt = self->updaterCount();  // every entry settles as refused
            self->_sign_IOErrorEvent = make<IOErrorEvent>(IOErrorEvent::IO_ERROR, true, true, "", 0);
            self->dispatchOutcome(self->_sign_IOErrorEvent);
        });
        return;
    }
    clearLeftovers();
    _loadedSum = 0;
    std::vector<std::pair<int, Updater*>> order;  // listed size, updater
    // Sizes are summed and listeners attached for the whole list before the first updater starts.
    // A deletion completes inside startCleared itself, so a listener attached after that call
    // would miss it.
    for (int i = 0; i < updaterCount(); ++i) {
        Updater* u = updaterAt(i);
        order.emplace_back(u->getFileSize(), u);
        _totalSize += order.back().first;
        _bytesLoadedDic->map.set(u->getFilePath().toString(), Dynamic(0));
        addEvent(u);
    }
    // Largest first: a large body takes longest to decode, and started last it would
    // finish alone after every small one.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Listed sizes of 5, 9 and 5 start as 9, 5, 5, the equal ones in list order. When every entry
    // is a deletion, the outcome is dispatched from within this loop.
    for (auto& [size, u] : order) u->startCleared();  // reset has just cleared its leftovers
}

bool UpdateManager::replaceAndClear() {
    sayUpdateManager(__LINE__, "----Begin replaceAndClear----");
    // What the flusher has not started goes to the barrier, which flushes on more threads.
    StagedFlusher::shared().dropWaiting();
    std::vector<SwapJournal::Item> items;
    for (int i = 0; i < updaterCount(); ++i) {
        Updater* u = updaterAt(i);
        items.push_back({u->get_localDesPath(), u->get_isDelete(), u->stagedFlushed()});
    }
    // The new file list goes in last, in the same transaction: a partial swap is never
    // recorded as a full update.
    String list = PathConst::installedListPath();
    // The list joins the swap only when a staged copy of it exists. It is not a deletion and is
    // not reported as flushed, hence the two false values.
    if (FileHelper::existsPath(list + Updater::NEW_FILE_ADDITION)) items.push_back({list, false, false});
    if (!SwapJournal::swap(items)) {
        sayUpdateManager(__LINE__, "[Error] replaceAndClear failed, every file is back: ioError");
        return false;
    }
    // A rollback needs the old copies, so the clean-up waits until the whole swap has succeeded.
    // deleteFile acts only where a deletion path was set; for other entries it just traces and
    // returns false.
    for (int i = 0; i < updaterCount(); ++i) {
        updaterAt(i)->clear();
        updaterAt(i)->deleteFile();
    }
    return true;
}

// Works file by file and ignores the results, unlike the all-or-nothing swap.
void UpdateManager::reverse() {
    for (int i = 0; i < updaterCount(); ++i) updaterAt(i)->reverse();
}

// ---- Listeners ----

void UpdateManager::removeEvent(Updater* updater) {
    if (!updater) return;
    // Whichever of the two events comes first detaches both, so an updater is counted once per
    // run.
    updater->removeEventListener(Event::COMPLETE, bindMethod(this, &UpdateManager::onComplete));
    updater->removeEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &UpdateManager::onError));
}

void UpdateManager::addEvent(Updater* updater) {
    updater->addEventListener(Event::COMPLETE, bindMethod(this, &UpdateManager::onComplete));
    updater->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &UpdateManager::onError));
    updater->addEventListener(ProgressEvent::PROGRESS, bindMethod(this, &UpdateManager::onProgress));
}

void UpdateManager::onComplete(Event* event) {
    Ref<Event> keep(event);
    removeEvent(dynamic_cast<Updater*>(event->target.get()));
    _finishedCnt += 1;
    // When all have completed, no error is stored and the call below does nothing. After an error
    // this count cannot be reached, and that call reports the outcome instead.
    if (_finishedCnt == updaterCount()) dispatchOutcome(keep);
    judgeOpenErrorWin();
}

void UpdateManager::onError(Event* event) {
    Ref<Event> keep(event);
    // A later error replaces an earlier one, so listeners receive the last error of the run.
    _sign_IOErrorEvent = keep;
    removeEvent(dynamic_cast<Updater*>(event->target.get()));
    sayUpdateManager(__LINE__, "_updaters.length: " + std::to_string(updaterCount()));
    sayUpdateManager(__LINE__, "_errorCnt: " + std::to_string(_errorCnt));
    sayUpdateManager(__LINE__, "_finishedCnt: " + std::to_string(_finishedCnt));
    _errorCnt += 1;
    judgeOpenErrorWin();
}

void UpdateManager::judgeOpenErrorWin() {
    // With 10 updaters, 1 error and 8 completions make 9, and the report waits for the tenth.
    // Clearing sooner would let downloads still running stage files after the clean-up.
    if (_sign_IOErrorEvent && _errorCnt + _finishedCnt == updaterCount()) {
        clearStaged();
        dispatchOutcome(_sign_IOErrorEvent);
    }
}

void UpdateManager::dispatchOutcome(const Ref<Event>& event) { dispatchEvent(event); }

void UpdateManager::clearStaged() {
    for (int i = 0; i < updaterCount(); ++i) updaterAt(i)->clear();
}

void UpdateManager::onProgress(Event* event) {
    auto* progress = dynamic_cast<ProgressEvent*>(event);
    int bytes = progress ? int(std::min(progress->bytesLoaded, 2147483647.0)) : 0;
    if (auto* u = dynamic_cast<Updater*>(event->target.get())) {
        // The total moves by the change of this one figure: no re-summing per event.
        String key = u->getFilePath().toString();
        // A file going from 300 to 500 bytes adds 200 to the sum. The first figure is compared
        // with the 0 that start() stored under the same key.
        _loadedSum += int64_t(bytes) - _bytesLoadedDic->map.get(key).toInt();
        _bytesLoadedDic->map.set(key, Dynamic(bytes));
    }
    // Updated before the callback, which gets no arguments and has to read the progress from the
    // manager.
    _totalLoaded = std::max<int64_t>(_loadedSum, 0);
    if (_callBack) _callBack->call({});
}

// The constructor arguments default to null, null and two empty strings, as in the header.
RT_REGISTER_CLASS(UpdateManager, "UpdateManager", EventDispatcher) {
    b.ctor<Ref<ObjectMap>, Ref<Function>, String, String>({Dynamic(), Dynamic(), Dynamic(""), Dynamic("")});
    RT_FIELD(_updaters);
    RT_FIELD(_finishedCnt);
    RT_FIELD(_errorCnt);
    RT_FIELD(_callBack);
    RT_FIELD(_totalSize);
    RT_FIELD(_totalLoaded);
    RT_FIELD(_bytesLoadedDic);
    RT_FIELD(_domainUrl);
    RT_FIELD(_downloadVer);
    RT_FIELD(_sign_IOErrorEvent);
    RT_METHOD(getPercent);
    RT_METHOD(reset);
    RT_METHOD(start);
    RT_METHOD(replaceAndClear);
    RT_METHOD(reverse);
    RT_METHOD(removeEvent);
    RT_METHOD(addEvent);
    RT_METHOD(onComplete);
    RT_METHOD(onError);
    RT_METHOD(judgeOpenErrorWin);
    RT_METHOD(onProgress);
}
