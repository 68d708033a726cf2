#pragma once
// Backs up the installed client before anything changes: packs the folder "Orvana" into
// "./Orvana" + installed version + ".zip" on a worker, named after the installed list's
// "ver". Reports through three callbacks: exactly one of success and failure per start
// (on the main thread), and progress values ⌊(i+1)×48/n⌋, 49, 50 on the worker thread.
#include <atomic>
#include "kit/events/EventDispatcher.h"
#include "kit/net/URLLoader.h"

class BackupsManager : public EventDispatcher {
    RT_CLASS(BackupsManager)
public:
    static const String DOWNLOAD_URL_VER;  // "ver"

    BackupsManager() = default;

    // ---- Fields, in declaration order ----
    std::atomic<int> percent100{0};

    void start(const Ref<Function>& succ, const Ref<Function>& fail, const Ref<Function>& progress);
    // Called on the worker thread: stores the integer part and hands it on.
    void setPercent(double value);
    int getPercent() { return percent100.load(); }
    void clearPercent() { percent100.store(0); }
    void setProgress(double value);
    void succBackUp();
    void failBackUp();
    bool deletebackup();
    Ref<URLLoader> getVersionLoader(const String& path);
    void onGetVersionComplete(Event* event);
    void onGetVersionError(Event* event);
    void reset();

private:
    // Fields, in declaration order; tests reach them by name.
    String _backupPath;
    String _backupPathTo;
    String _backupPathTo_Parent = "./";
    Ref<URLLoader> _localVersionLoader;
    Ref<Function> _succCallBack;
    Ref<Function> _failCallBack;
    Ref<Function> _setProgress;
};
