#pragma once
// Runs the update list as a whole: one Updater per entry, all started in one pass, their
// progress summed, and exactly one outcome per run once every entry has settled:
// "complete" when all completed, "ioError" when any failed. On request it then swaps every
// file, and the staged file list, into place as one transaction (SwapJournal).
#include "kit/events/EventDispatcher.h"
#include "runtime/Containers.h"
#include "src/Updater.h"

class UpdateManager : public EventDispatcher {
    RT_CLASS(UpdateManager)
public:
    // updateList: server entry -> installed entry (or null).
    UpdateManager(const Ref<ObjectMap>& updateList = nullptr, const Ref<Function>& callBack = nullptr,
                  const String& domainUrl = "", const String& downloadVer = "");

    // Integer part of loaded × 100 / total; 0 while the total is 0.
    int getPercent();
    void reset();
    void start();
    // Swaps every staged file into place, then the staged file list; all or nothing.
    // False (every file as it was, "ioError" traced) when any step failed.
    bool replaceAndClear();
    void reverse();

    // ---- Listeners ----
    void removeEvent(Updater* updater);
    void addEvent(Updater* updater);
    void onComplete(Event* event);
    void onError(Event* event);
    void judgeOpenErrorWin();
    void onProgress(Event* event);

    Updater* updaterAt(int i) const;
    int updaterCount() const { return _updaters ? _updaters->length() : 0; }

private:
    // Fields, in declaration order; tests reach them by name.
    Ref<Array> _updaters;
    int _finishedCnt = 0;
    int _errorCnt = 0;
    Ref<Function> _callBack;
    int64_t _totalSize = 0;  // 64 bits: two files of 1.2 GB pass 32
    int64_t _totalLoaded = 0;
    Ref<StringMap> _bytesLoadedDic;
    String _domainUrl;
    String _downloadVer;
    Ref<Event> _sign_IOErrorEvent;

    // Whether the entries can be run together: distinct paths that stay in the client
    // folder, by name and through its links.
    bool checkEntries();
    // reset without touching any file.
    void resetRun();
    // Staged copies of a failed run are removed before the outcome is reported.
    void clearStaged();
    // Each updater's leftovers go, found with one listing per folder instead of asking
    // for every name.
    void clearLeftovers();
    int64_t _loadedSum = 0;  // the sum of _bytesLoadedDic, kept as figures arrive
    void dispatchOutcome(const Ref<Event>& event);
    uint32_t _runId = 0;
};
