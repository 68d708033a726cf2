/*
 * Drives one updater run as a chain of event callbacks: take the lock, read the installation
 * description, back up, then either go to startDecode or find the domain, check the version,
 * download and swap. Asynchronous steps leave their results in members that later steps read, so
 * the order matters: the description yields the version that names the archive and the request,
 * and the domain must be known before the version check. Error views lead back into the chain
 * through the restart methods. The ways out of the run go through endProcess, whose effect can be
 * replaced by a handler.
 */
#include "src/Main.h"

#include <algorithm>
#include <cmath>
#include "kit/app/Future.h"
#include "kit/app/System.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/events/SecurityErrorEvent.h"
#include "kit/events/TimerEvent.h"
#include "kit/net/URLRequest.h"
#include "kit/net/URLRequestHeader.h"
#include "moduleloader/DebugUtil.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "compat/FastXMLList.h"
#include "src/FileHelper.h"
#include "src/LeftoverSweep.h"
#include "src/PathConst.h"
#include "src/SwapJournal.h"

const String Main::OLD_UPDATE_EXE_NAME = "OrvanaUpdate.exe_old";
// LeftoverSweep::isOwnTemporary compares with this constant as well, so temporaries of the batch
// file are still recognised if the name is changed here.
const String Main::DELETE_OLDUPDATE_CMD_NAME = "unityIRs.bat";
const String Main::DEFAULT_HOST_URL = "https://api.quenby.com";
const String Main::UPDATE_RUNNING_TEXT = "已有更新程序正在运行，请稍后再试！";
const String Main::LOCK_FAILED_TEXT = "无法锁定客户端文件夹，请检查权限后再试！";

namespace {

const char* const kMainSource = "src/Main";

// The handler lives inside the function so that it exists from the first call on, whatever the
// order in which static objects of other files are initialised. While none is set, endProcess
// really exits.
Main::ExitHandler& exitHandler() {
    static Main::ExitHandler h;
    return h;
}

// Null becomes the word "null", not an empty text, and goes as such into whatever is built from
// it: without an installation code the cookie reads "Qnb.Share=null".
String textOrNull(const Dynamic& v) { return v.isNull() ? String("null") : v.toString(); }

// The installation code is a secret: diagnostics only say whether there is one.
String redacted(const Dynamic& code) {
    if (code.isNull()) return "null";
    return code.toString().empty() ? String("(empty)") : String("(set, hidden)");
}

// The root element of an XML text; throws when the text is not well formed.
Ref<FastXML> parseRoot(const String& text) {
    Ref<Xml> doc = Xml::parse(FastXML::deleteEnterSpace(text));
    Ref<Xml> root = doc->firstElement();
    // A document without any element would otherwise hand on a null root. Throwing puts this case
    // into the same catch blocks in which both callers deal with malformed text.
    if (!root) throwValue(Dynamic("no root element"));
    return FastXML::wrap(root);
}

// A null event or a target that is no URLLoader yields an empty text, so callers need no check of
// their own and treat it like any other unusable content.
String loaderText(Event* event) {
    auto* loader = event ? dynamic_cast<URLLoader*>(event->target.get()) : nullptr;
    return loader ? loader->data.toString() : String();
}

}  // namespace

// ---- Ending the process ----

void Main::endProcess(int code) {
    // With a handler installed this returns to the caller, so statements after a call to
    // endProcess can still run and must do no harm.
    if (exitHandler()) {
        exitHandler()(code);
        return;
    }
    System::exit(code);
}

// Replaces the handler for the whole process, not for one Main object.
void Main::setExitHandler(ExitHandler handler) { exitHandler() = std::move(handler); }

// ---- Construction ----

Main::Main() : _hostUrl(DEFAULT_HOST_URL), _domainUrl("") {
    // Index 0 puts the progress view at the bottom; error views are added later with addChild and
    // therefore lie above it.
    _loadingView = make<UpdateProgressView>();
    addChildAt(_loadingView.get(), 0);
    _loadingView->setLoadInfoText("正在备份，请稍后！");
    // Only this error view can be built up front. The one for decoding is made when an archive is
    // found, and the one for updating needs the download address from the version loader.
    _backupErrorView = make<ErrorView>(PathConst::ERROR_VIEW_BACKUP, bindMethod(this, &Main::restartBackup),
                                       bindMethod(this, &Main::close), bindMethod(this, &Main::close));
    // The constructor starts no work itself: the run begins with the first exit-frame event, when
    // the object is fully built.
    addEventListener(Event::EXIT_FRAME, bindMethod(this, &Main::exitFrameHandler));
}

void Main::exitFrameHandler(Event*) {
    // Holds a reference to this object until the handler is done, so the listener removal below
    // still has a live object even if a callback released the others.
    KeepAlive self(this);
    // Nothing is read or written before this run alone owns the client folder.
    if (takeUpdateLock()) loadrORIDI(bindMethod(this, &Main::judgeGoWhere));
    // One start per run: without the removal every further frame would try to take the lock and
    // load the description again.
    removeEventListener(Event::EXIT_FRAME, bindMethod(this, &Main::exitFrameHandler));
}

// True means that this run holds the lock and may go on. On a refusal the method returns false at
// once, leaves a text on the view and lets a timer end the process later, so the window stays up
// long enough to be read.
bool Main::takeUpdateLock() {
    UpdateLock::State state = _updateLock.take();
    if (state == UpdateLock::State::Held) return true;
    String path = FileHelper::absolutePath(UpdateLock::FILE_NAME);
    if (state == UpdateLock::State::Busy) {
        trace(kMainSource, __LINE__,
              "[Error] another update of this client folder is already running (" + path +
                  " is locked): this one changes nothing and quits");
        _loadingView->setLoadInfoText(UPDATE_RUNNING_TEXT);
    } else {
        trace(kMainSource, __LINE__,
              "[Error] the update lock " + path + " cannot be taken (" + _updateLock.error() +
                  "): this run changes nothing and quits");
        _loadingView->setLoadInfoText(LOCK_FAILED_TEXT);
    }
    // Fires once, after REFUSED_TEXT_MS. The member keeps the timer referenced after this method
    // has returned.
    _launchTimer = make<Timer>(REFUSED_TEXT_MS, 1);
    _launchTimer->addEventListener(TimerEvent::TIMER, bindMethod(this, &Main::onRefusedTimer));
    _launchTimer->start();
    return false;
}

void Main::onRefusedTimer(Event*) { endProcess(EXIT_REFUSED); }

// ---- Installation description and choice of path ----

void Main::loadrORIDI(const Ref<Function>& callback) {
    // Kept in a member because the load answers through an event; onLoadrORIDIComplete calls it
    // once the versions are known.
    _rORIDILoadSuccCallBack = callback;
    Ref<URLLoader> loader = make<URLLoader>();
    loader->addEventListener(Event::COMPLETE, bindMethod(this, &Main::onLoadrORIDIComplete));
    // Created on the first call and reused afterwards. Its first button tries to start the login
    // program, the other two end the run.
    if (!_readIIMFILErrorView)
        _readIIMFILErrorView =
            make<ErrorView>(PathConst::ERROR_VIEW_READ_IIMFIL, bindMethod(this, &Main::openOrvanaLogin),
                            bindMethod(this, &Main::close), bindMethod(this, &Main::close));
    loader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Main::onLoadrORIDIIOErr));
    loader->load(make<URLRequest>(FileHelper::absolutePath(PathConst::RORIDI_FILE_NAME_STR)).get());
}

void Main::onLoadrORIDIComplete(Event* event) {
    Ref<FastXMLList> nodes;
    try {
        nodes = parseRoot(loaderText(event))->getChildren("*");
    } catch (...) {
        nodes = nullptr;
    }
    // A description that cannot be read whole is treated like a missing one.
    if (!nodes || nodes->length() < 3) {
        // The lookups by index below need three child nodes. This check comes before the first
        // assignment, so a rejected description leaves the members as they were.
        trace(kMainSource, __LINE__, "[Error] rORIDI.xml is not a valid installation description");
        readDescriptionFailed();
        return;
    }
    _config = nodes->get(PathConst::rORIDI_NODE_CONFIG_INDEX);
    _quenbyShareValue = _config->getAttribute("code");
    // May be null or empty here; backupSuccessStep then sends the run through the web
    // configuration, which has to supply a domain.
    _domainUrl = _config->getAttribute("Domain");
    Dynamic host = _config->getAttribute("hostUrl");
    // Without a hostUrl attribute the default from the constructor stays in force.
    if (!host.isNull()) _hostUrl = host.toString();
    trace(kMainSource, __LINE__, "[_quenbyShareValue] : " + redacted(_quenbyShareValue));
    trace(kMainSource, __LINE__, "[_domainUrl] : " + textOrNull(_domainUrl));
    trace(kMainSource, __LINE__, "[_hostUrl] : " + _hostUrl);

    _minOrvanaVerStr = fromDynamic<String>(nodes->get(PathConst::rORIDI_NODE_MINVER_INDEX)->getAttribute("ver"));
    _openOrvanaVerStr = fromDynamic<String>(nodes->get(PathConst::rORIDI_NODE_OPENVER_INDEX)->getAttribute("ver"));
    int r = FileHelper::compareVer(_openOrvanaVerStr, _minOrvanaVerStr);
    // Only a result of 1 selects the open version; any other result, equality included, selects
    // the minimum version. The chosen text names the backup archive and goes into the
    // configuration request and the version check.
    _updateOrvanaVerStr = r == 1 ? _openOrvanaVerStr : _minOrvanaVerStr;
    trace(kMainSource, __LINE__, "compare result: " + std::to_string(r));
    trace(kMainSource, __LINE__, "compare result: " + _updateOrvanaVerStr);
    // Called last because judgeGoWhere reads the version chosen just above.
    if (_rORIDILoadSuccCallBack) _rORIDILoadSuccCallBack->call({});
}

void Main::onLoadrORIDIIOErr(Event*) { readDescriptionFailed(); }

// Common end for a file that could not be loaded and for one whose content was rejected; the
// stored callback is not called in either case.
void Main::readDescriptionFailed() {
    showErrorView(_readIIMFILErrorView.get());
    trace(kMainSource, __LINE__,
          "load Fail : rORIDI.xml！" + FileHelper::absolutePath(PathConst::RORIDI_FILE_NAME_STR));
}

bool Main::openOrvanaLogin() {
    hideErrorView(_readIIMFILErrorView.get());
    // The process ends only after the login program has been started. If that fails, the method
    // returns false and the updater keeps running.
    if (FileHelper::runExe(PathConst::RUN_ORVANA_LOGIN_PATH)) {
        endProcess(0);
        return true;
    }
    trace(kMainSource, __LINE__, "open Fail: OrvanaLogin no exist : " + PathConst::RUN_ORVANA_LOGIN_PATH);
    return false;
}

// An archive already present for the target version selects the decode path, otherwise the update
// path is taken. The choice is made before the backup starts, so an archive written by this run's
// own backup cannot change it, and a retried backup keeps it. Both paths begin with a backup.
void Main::judgeGoWhere() {
    _decodeFilePath = PathConst::backupArchiveName(_updateOrvanaVerStr);
    if (FileHelper::existsPath(_decodeFilePath)) {
        _curPathIndex = PathConst::PATH_DECODE_INDEX;
        _decodeErrorView = make<ErrorView>(PathConst::ERROR_VIEW_DECODE, bindMethod(this, &Main::restartDecode),
                                           bindMethod(this, &Main::close), bindMethod(this, &Main::close));
    } else {
        _curPathIndex = PathConst::PATH_UPDATE_INDEX;
    }
    startBackup(backupSuccessStep(), bindMethod(this, &Main::backupError));
}

// Picks what follows a successful backup from the current members. A chosen decode path wins over
// the domain test; on the update path a known domain goes straight to the version check, and a
// null or empty one first fetches the web configuration.
Ref<Function> Main::backupSuccessStep() {
    if (_curPathIndex == PathConst::PATH_DECODE_INDEX) return bindMethod(this, &Main::startDecode);
    if (!_domainUrl.isNull() && !_domainUrl.toString().empty()) return bindMethod(this, &Main::startCheckVersion);
    return bindMethod(this, &Main::loadWebConfigNet);
}

// Belongs right before the client is started. Until then the description has to stay in the
// working directory, where loadrORIDI looks for it, so that a run broken off earlier can be
// repeated.
void Main::moverORIDI() {
    String from = FileHelper::absolutePath(PathConst::RORIDI_FILE_NAME_STR);
    String to = FileHelper::absolutePath(PathConst::RUN_ORVANA_PARENT_PATH + PathConst::RORIDI_FILE_NAME_STR);
    FileHelper::renameFile(from, to, true);
    trace(kMainSource, __LINE__, "oldPath: " + from);
    trace(kMainSource, __LINE__, "newPath: " + to);
}

// ---- Web configuration ----

void Main::loadWebConfigNet() {
    // The version is the last path segment: 1.2.3 gives a request ending in "/params/1.2.3".
    Ref<URLRequest> request = make<URLRequest>(_hostUrl + "/params/" + _updateOrvanaVerStr);
    trace(kMainSource, __LINE__, "loadWebConfigNet: urlRequest.url = " + request->url);
    // The cookie carries the installation code in clear text, so the headers must stay out of the
    // trace; only the request address is written there.
    request->requestHeaders =
        Array::of({Dynamic(make<URLRequestHeader>("sysCode", "3DClient")),
                   Dynamic(make<URLRequestHeader>("Cookie", "Qnb.Share=" + textOrNull(_quenbyShareValue)))});
    request->contentType = "application/json";
    Ref<URLLoader> loader = make<URLLoader>();
    // Whatever the outcome, the run goes on: a usable reply leads to the version check, while both
    // error events and an unusable reply fall back to the local file.
    loader->addEventListener(Event::COMPLETE, bindMethod(this, &Main::onLoadWebConfigNetComplete));
    loader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Main::onConfigIoError));
    loader->addEventListener(SecurityErrorEvent::SECURITY_ERROR, bindMethod(this, &Main::onConfigSecurityError));
    loader->load(request.get());
}

void Main::onLoadWebConfigNetComplete(Event* event) {
    bool usable = false;
    try {
        // Each level is tested before the next one is read. A reply of {"result": 5} is an object
        // whose result is not, so the domain stays null and the local file is used, without an
        // exception being needed.
        Dynamic reply = Json::parse(loaderText(event));
        Dynamic result = reply.isObject() ? reply.get("result") : Dynamic();
        Dynamic domain = result.isObject() ? result.get("Domain") : Dynamic();
        // A reply without a usable domain counts as no reply: the local file has one.
        if (domain.isString() && !domain.asString().empty()) {
            _domainUrl = domain;
            trace(kMainSource, __LINE__, "[LoadWebConfigNet : _domainUrl] : " + domain.asString());
            usable = true;
        }
    } catch (...) {
        usable = false;
    }
    if (!usable) {
        trace(kMainSource, __LINE__, "[Error]LoadWebConfigNet exception, load from local now!");
        loadWebConfigLocal();
        return;
    }
    trace(kMainSource, __LINE__, "LoadWebConfigNet success.");
    // Outside the try block: a failure of the check itself must not start a second one.
    startCheckVersion();
}

void Main::onConfigIoError(Event*) {
    trace(kMainSource, __LINE__, "[Error]LoadWebConfigNet fail 从服务器加载配置文件失败");
    loadWebConfigLocal();
}

void Main::onConfigSecurityError(Event*) {
    trace(kMainSource, __LINE__, "[Error]LoadWebConfigNet fail 从服务器加载配置文件失败");
    loadWebConfigLocal();
}

void Main::loadWebConfigLocal() {
    trace(kMainSource, __LINE__, "[info]loadWebConfigLocal read local loadWebConfig 读取本地webconfig文件");
    Ref<URLLoader> loader = make<URLLoader>();
    loader->addEventListener(Event::COMPLETE, bindMethod(this, &Main::onLoadConfigLocalComplete));
    loader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Main::onIOErr));
    String name = DebugUtil::get_IsDevelopment() ? "webConfig-test.xml" : "webConfig.xml";
    loader->load(make<URLRequest>("./assets/" + name).get());
}

void Main::onLoadConfigLocalComplete(Event* event) {
    Dynamic domain;
    try {
        Ref<FastXMLList> nodes = parseRoot(loaderText(event))->getChildren("*");
        // Only the first child node is asked for a domain. A root without children leaves the
        // value null, which is handled below exactly like an exception while parsing.
        if (nodes && nodes->length() > 0) domain = nodes->get(0)->getAttribute("Domain");
    } catch (...) {
        domain = Dynamic();
    }
    // Without a domain the run cannot go on: it stops as for an unreadable file.
    if (!domain.isString() || domain.asString().empty()) {
        trace(kMainSource, __LINE__, "[Error] the local web configuration names no domain");
        localConfigFailed();
        return;
    }
    _domainUrl = domain;
    startCheckVersion();
}

void Main::onIOErr(Event*) { localConfigFailed(); }

void Main::localConfigFailed() { trace(kMainSource, __LINE__, "加载本地配置文件失败, over!"); }

// ---- Backup ----

void Main::startBackup(const Ref<Function>& successStep, const Ref<Function>& failureStep) {
    // A swap cut short by a killed run is finished or undone before anything else reads
    // the client folder; while that fails, the backup counts as failed.
    if (!SwapJournal::recover()) {
        // At this point nothing has been swept or packed. The retry button leads back through
        // startBackup, so the repair is attempted again before each new backup.
        trace(kMainSource, __LINE__, "[Error] an interrupted update could not be repaired yet");
        if (failureStep) failureStep->call({});
        return;
    }
    // Then the temporaries of killed runs go: none is a running copy's while this run
    // holds the lock, and a backup must not pack them.
    LeftoverSweep::sweep();
    // The manager survives retries; the steps to follow are handed over afresh with every start.
    if (!_backupsManager) _backupsManager = make<BackupsManager>();
    _backupsManager->start(successStep, failureStep, bindMethod(this, &Main::setBackUpProgress));
}

void Main::backupError() { showErrorView(_backupErrorView.get()); }

void Main::restartBackup() {
    hideErrorView(_backupErrorView.get());
    // The success step is worked out again from the members instead of being remembered from the
    // first attempt.
    startBackup(backupSuccessStep(), bindMethod(this, &Main::backupError));
}

// ---- Progress ----

void Main::setBackUpProgress(double p) {
    // The view is touched only from the main thread queue, so this may be called from a worker.
    // The queued task holds a weak reference: it neither keeps this object alive nor uses it once
    // it is gone.
    WeakRef<Main> self(this);
    int value = truncateToInt(p);
    MainThreadQueue::post([self, value] {
        if (Ref<Main> m = self.lock()) m->_loadingView->showPercent(PathConst::PATH_UPDATE_INDEX, value);
    });
}

// ---- Update path ----

void Main::startCheckVersion() {
    // Built once with the domain and version known at that moment. A retry starts the same loader
    // again, so both values must be final before the first call.
    if (!_versionLoader) _versionLoader = make<VersionLoader>(textOrNull(_domainUrl), _updateOrvanaVerStr);
    // Has to come after the loader, which supplies the download address shown in this view.
    if (!_updateErrorView)
        _updateErrorView = make<ErrorView>(PathConst::ERROR_VIEW_UPDATE, bindMethod(this, &Main::restartUpdate),
                                           bindMethod(this, &Main::restartDown), bindMethod(this, &Main::close),
                                           Dynamic(_versionLoader->getDownloadUrl()));
    _versionLoader->addEventListener(Event::COMPLETE, bindMethod(this, &Main::versionComplete));
    _versionLoader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Main::versionError));
    _versionLoader->start();
}

void Main::versionComplete(Event*) {
    KeepAlive self(this);
    // A freshly bound method is passed here, which relies on two bindings of the same object and
    // method counting as the same listener. The next check registers both again.
    _versionLoader->removeEventListener(Event::COMPLETE, bindMethod(this, &Main::versionComplete));
    _versionLoader->removeEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Main::versionError));
    if (_versionLoader->needUpdate()) {
        startUpdate(_versionLoader->getUpdateList(), _domainUrl, _versionLoader->getDownLoadVer());
    } else {
        // Files staged by an earlier failed run belong to an old list: never swap them in.
        dropUpdateManager();
        updateFinished();
    }
}

void Main::versionError(Event*) { showErrorView(_updateErrorView.get()); }

// Listeners are detached before the reference is released, so a manager still held elsewhere can
// no longer report to this object. The completion flag is reset along with it because it speaks
// about that manager only.
void Main::dropUpdateManager() {
    if (_updaterManager) {
        _updaterManager->removeEventListener(Event::COMPLETE, bindMethod(this, &Main::updateComplete));
        _updaterManager->removeEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Main::updateError));
    }
    _updaterManager = nullptr;
    _updateListComplete = false;
}

void Main::startUpdate(const Ref<ObjectMap>& list, const Dynamic& domain, const String& version) {
    // Each check that needs an update brings its own list: a manager built for an earlier
    // list would download and swap the wrong files.
    dropUpdateManager();
    _updaterManager = make<UpdateManager>(list, bindMethod(this, &Main::updateLoadInfo), textOrNull(domain), version);
    _updaterManager->addEventListener(Event::COMPLETE, bindMethod(this, &Main::updateComplete));
    _updaterManager->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Main::updateError));
    // Started last, so that the member is set and the listeners are in place even if events arrive
    // at once.
    _updaterManager->start();
}

void Main::updateLoadInfo() {
    // The callback carries no data and reads the percentage from the member. It is null while the
    // manager is still being constructed and after it was dropped, and then there is nothing to
    // show.
    if (!_updaterManager) return;
    int p = _updaterManager->getPercent();
    // Downloading fills the upper half of the bar: 0 percent shows 50, 40 percent shows 50 + 2000
    // / 100 = 70, and 100 percent shows 100.
    int value = 50 + truncateToInt(double(p * 50) / 100);
    // Thousands of progress events move the bar by whole percents: only a change is shown.
    if (double(std::min(value, 100)) == _loadingView->getPercent()) return;
    _loadingView->showPercent(PathConst::PATH_UPDATE_INDEX, value);
}

void Main::updateComplete(Event* event) {
    KeepAlive self(this);
    // A late event from a manager that has since been replaced has another target and is ignored.
    // A null event skips that comparison and counts for the current manager.
    if (!_updaterManager || (event && event->target.get() != _updaterManager.get())) return;
    _updaterManager->removeEventListener(Event::COMPLETE, bindMethod(this, &Main::updateComplete));
    _updaterManager->removeEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &Main::updateError));
    // Must be set before updateFinished, which swaps files only when this flag is true.
    _updateListComplete = true;
    updateFinished();
}

void Main::updateError(Event*) {
    // The staged server list belongs to the failed run: the client folder stays as it was.
    if (_versionLoader) _versionLoader->clear();
    showErrorView(_updateErrorView.get());
}

void Main::restartUpdate() {
    hideErrorView(_updateErrorView.get());
    // Goes back to the version check rather than to the download, so the retry works with a newly
    // determined list and a new manager.
    startCheckVersion();
}

void Main::restartDown() {
    hideErrorView(_updateErrorView.get());
    // Hands the download over to the user by opening its address, then ends this run without
    // swapping any files.
    if (_versionLoader) System::openURL(_versionLoader->getDownloadUrl());
    endProcess(0);
}

void Main::updateFinished() {
    trace(kMainSource, __LINE__, "---- updateFinished ----");
    // Both conditions matter: the manager exists as soon as a download begins, the flag is true
    // only after it completed. When no update was needed, dropUpdateManager has cleared both and
    // the swap is skipped.
    if (_updaterManager && _updateListComplete) {
        // A swap that fails puts every file back; the installed list must then stay too,
        // and the user is told instead of being asked to start a half-updated client.
        if (!_updaterManager->replaceAndClear()) {
            if (_versionLoader) _versionLoader->clear();
            dropUpdateManager();
            showErrorView(_updateErrorView.get());
            return;
        }
    }
    // The file swap comes first and the staged server list takes its place afterwards, so the
    // installed list does not run ahead of the installed files.
    if (_versionLoader) _versionLoader->replaceAndClear();
    // Nothing is launched here: moving the description, starting the client and ending the process
    // wait for the user's confirmation.
    _loadingView->FinishMsgBox(bindMethodStrong(this, &Main::onFinishConfirm));
    trace(kMainSource, __LINE__, "finish prompt shown");
}

void Main::onFinishConfirm(Event*) {
    // The move precedes the start so that the client finds the description in its own folder from
    // the beginning.
    moverORIDI();
    FileHelper::runExe(PathConst::RUN_ORVANA_PARENT_PATH + PathConst::RUN_ORVANA_PATH);
    endProcess(0);
}

// Does the same as exit(); this is the one bound to the buttons of the error views.
void Main::close() { endProcess(0); }

void Main::exit() { endProcess(0); }

// ---- Views ----

void Main::showErrorView(ErrorView* view) {
    // A null view is accepted and shows nothing, so callers can pass a view that was not created
    // on this path.
    if (!view) return;
    // Runs at every showing because one view object is reused across retries.
    view->init();
    addChild(view);
    if (Label* label = view->get_conformLabel()) trace(kMainSource, __LINE__, "error view shown: " + label->get_text());
}

void Main::hideErrorView(ErrorView* view) {
    // The parent test makes hiding a view that is not on display here a harmless call, so restart
    // methods need not know whether it was shown.
    if (view && view->get_parent() == this) removeChild(view);
}

// ---- Operations reached by name ----

int Main::getProgressValue(int pathIndex, int stepIndex, double percent) {
    double value;
    // Decoding knows two positions, 50 for step zero and 100 for any other step, and ignores the
    // percentage. On the update path step zero gives 20 and later steps add the scaled percentage
    // to 20, so a later step at percent 0 continues at 20 without a jump back.
    if (pathIndex == PathConst::PATH_DECODE_INDEX) {
        value = stepIndex == PathConst::STEP_DECODE_INDEX_ZERO ? 50 : 100;
    } else if (pathIndex == PathConst::PATH_UPDATE_INDEX) {
        value = stepIndex == PathConst::STEP_UPDATE_INDEX_ZERO
                    ? 20
                    : percent * PathConst::STEP_UPDATE_INDEX_ONE_PERCENT + 20;
    } else {
        trace(kMainSource, __LINE__, "[Attenton]no support pathIndex: " + std::to_string(pathIndex));
        value = 0;
    }
    return truncateToInt(value);
}

void Main::setProgress(int stepIndex, double percent) {
    // -1 marks a run whose path has not been chosen; judgeGoWhere replaces it. Before that there
    // is no scale to show progress on.
    if (_curPathIndex == -1) return;
    _loadingView->showPercent(_curPathIndex, getProgressValue(_curPathIndex, stepIndex, percent));
}

// Does the same move and start as onFinishConfirm, but reports whether the client started and
// leaves the process running.
bool Main::restart() {
    moverORIDI();
    return FileHelper::runExe(PathConst::RUN_ORVANA_PARENT_PATH + PathConst::RUN_ORVANA_PATH);
}

String Main::deleteCmdContent() {
    // %~dp0 is the batch file's own folder with a trailing backslash, so folder and name are
    // joined without a separator. Spaces around the equals signs would become part of the variable
    // names and values. The choice line waits five seconds before answering itself, time for the
    // old program to end, since Windows does not delete a running executable.
    return "@echo off\r\n set delFilePath=%~dp0\r\n set delFileName=" + OLD_UPDATE_EXE_NAME +
           "\r\n choice /t 5 /d y /n >nul\r\n del /q %delFilePath%%delFileName%\r\n";
}

void Main::uesCmdDeletOldUpdate() {
    // Without an old executable no batch file is written. Both names are relative to the working
    // directory, which puts the batch file next to its target, where it looks for it.
    if (!FileSystem::exists(OLD_UPDATE_EXE_NAME)) return;
    setDeleteCmdContent();
    useDeleteCmd();
}

void Main::setDeleteCmdContent() {
    try {
        FileSystem::writeText(DELETE_OLDUPDATE_CMD_NAME, deleteCmdContent());
    } catch (...) {
        trace(kMainSource, __LINE__, "[Error] cannot write " + DELETE_OLDUPDATE_CMD_NAME);
    }
}

// A batch file needs the Windows command interpreter: here the start fails with a trace.
void Main::useDeleteCmd() { System::openFile(DELETE_OLDUPDATE_CMD_NAME); }

// Makes the listed members reachable by name at run time under their exact identifiers, odd
// spellings included. Renaming one therefore also changes the name that lookups by text have to
// use. The update lock and the launch timer are not listed.
RT_REGISTER_CLASS(Main, "Main", Sprite) {
    b.staticConst("OLD_UPDATE_EXE_NAME", &Main::OLD_UPDATE_EXE_NAME);
    b.staticConst("DELETE_OLDUPDATE_CMD_NAME", &Main::DELETE_OLDUPDATE_CMD_NAME);
    RT_FIELD(_hostUrl);
    RT_FIELD(_backupsManager);
    RT_FIELD(_backupErrorView);
    RT_FIELD(_decodeErrorView);
    RT_FIELD(_readIIMFILErrorView);
    RT_FIELD(_versionLoader);
    RT_FIELD(_updaterManager);
    RT_FIELD(_isShowError);
    RT_FIELD(_loadingView);
    RT_FIELD(_updateErrorView);
    RT_FIELD(_config);
    RT_FIELD(_quenbyShareValue);
    RT_FIELD(_rORIDILoadSuccCallBack);
    RT_FIELD(_openOrvanaVerStr);
    RT_FIELD(_minOrvanaVerStr);
    RT_FIELD(_updateOrvanaVerStr);
    RT_FIELD(_domainUrl);
    RT_FIELD(_decodeFilePath);
    RT_FIELD(_curPathIndex);
    RT_METHOD(loadrORIDI);
    RT_METHOD(onLoadrORIDIComplete);
    RT_METHOD(onLoadrORIDIIOErr);
    RT_METHOD(openOrvanaLogin);
    RT_METHOD(judgeGoWhere);
    RT_METHOD(moverORIDI);
    RT_METHOD(loadWebConfigNet);
    RT_METHOD(onLoadWebConfigNetComplete);
    RT_METHOD(onConfigIoError);
    RT_METHOD(onConfigSecurityError);
    RT_METHOD(loadWebConfigLocal);
    RT_METHOD(onLoadConfigLocalComplete);
    RT_METHOD(onIOErr);
    RT_METHOD(exitFrameHandler);
    RT_METHOD(startBackup);
    RT_METHOD(backupError);
    RT_METHOD(restartBackup);
    RT_METHOD(startDecode);
    RT_METHOD(decodeAndRun);
    RT_METHOD(restartDecode);
    RT_METHOD(setBackUpProgress);
    RT_METHOD(setDecodeProgress);
    RT_METHOD(startCheckVersion);
    RT_METHOD(versionComplete);
    RT_METHOD(versionError);
    RT_METHOD(startUpdate);
    RT_METHOD(updateLoadInfo);
    RT_METHOD(updateComplete);
    RT_METHOD(updateError);
    RT_METHOD(restartUpdate);
    RT_METHOD(restartDown);
    RT_METHOD(updateFinished);
    RT_METHOD(close);
    RT_METHOD(exit);
    RT_METHOD(getProgressValue);
    RT_METHOD(setProgress);
    RT_METHOD(restart);
    RT_METHOD(decodeError);
    RT_METHOD(uesCmdDeletOldUpdate);
    RT_METHOD(setDeleteCmdContent);
    RT_METHOD(useDeleteCmd);
}
