/*
 * Finds out which files of a release must change by loading two lists in parallel and comparing
 * them by path. Both loads share the same handlers, which tell them apart by comparing the event's
 * loader with the two loader fields. Whichever list settles second triggers the comparison and the
 * "complete" event. An unusable installed list counts as empty, while an unusable server list ends
 * the run with "ioError". After a successful update the caller puts the staged list in place with
 * replaceAndClear(); clear() and reverse() work on the same files.
 */
#include "src/VersionLoader.h"

#include "kit/events/IOErrorEvent.h"
#include "kit/net/URLRequest.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Clock.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "src/ClientFolder.h"
#include "src/FileHelper.h"
#include "src/PathConst.h"
#include "src/Updater.h"
#include "src/VersionHelper.h"

namespace {
const char* const kVersionLoaderSource = "src/VersionLoader";
void sayVersionLoader(int line, const String& message) { trace(kVersionLoaderSource, line, message); }

// An absent attribute becomes an empty String here, so the fields filled from a list never need a
// null test.
String textOf(const Dynamic& v) { return v.isNull() ? String() : v.toString(); }
}  // namespace

// "path" is read from each entry; the domain, download address and version are read from the root
// element.
const String VersionLoader::KEY_ATTRIBUTE_NAME = "path";
const String VersionLoader::KEY_ATTRIBUTE_DOMAIN = "domain";
const String VersionLoader::KEY_DOWNLOAD_URL = "downloadUrl";
// _downloadUrl starts as this address and returns to it on each reset, until a server list is
// read.
const String VersionLoader::DOWNLOAD_URL = "https://www.orvana.com/DownLoad/Soft";
const String VersionLoader::DOWNLOAD_URL_VER = "ver";

VersionLoader::VersionLoader(const String& defaultUrl, const String& updateOrvanaVerStr)
    : _defaultUrl(defaultUrl), _updateOrvanaVerStr(updateOrvanaVerStr) {
    // The two version maps go from path text to entry; the update list is keyed by the server's
    // entry object itself, so lookups need that same object.
    _updateFileList = make<ObjectMap>();
    _curVersionConfig = make<StringMap>();
    _newVersionConfig = make<StringMap>();
    _versionName = PathConst::VER_FILE_NAME_STR;
    _OrvanaFoldName = PathConst::RUN_ORVANA_PARENT_FOLD_NAME;
    _localVersionPath = _OrvanaFoldName + "/assets/" + _versionName;
    _downloadUrl = DOWNLOAD_URL;
}

// Text that parses but holds no element raises a failure of its own, so callers never have to test
// for a null root.
Ref<FastXML> VersionLoader::parseList(const String& text) {
    Ref<Xml> doc = Xml::parse(text);
    Ref<Xml> root = doc->firstElement();
    if (!root) throwValue(Dynamic("file list without a root element"));
    return FastXML::wrap(root);
}

// ---- Run ----

void VersionLoader::start() {
    // This must come before resetLoading(), which deletes leftovers of the list only when the flag
    // is true.
    _listConfined = ClientFolder().confines(_localVersionPath);
    resetLoading();
    if (!_listConfined) {
        sayVersionLoader(__LINE__, "[Error] entry path leaves the client folder: assets/" + _versionName);
        dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, true, true, "", 0));
        return;
    }
    // The clock value makes each request's address differ, so a cache on the way does not answer
    // with an old list. With _defaultUrl "D/" and wanted version "7" the address begins
    // "D/update/7/x86/assets/".
    String url = _defaultUrl + "update/" + _updateOrvanaVerStr + "/x86/" + "assets/" + _versionName +
                 "?param=" + floatToText(double(Clock::nowMs()));
    sayVersionLoader(__LINE__, "VersionLoader::start");
    // The handlers recognise a load by comparing its loader with these two fields, so each field
    // must be set before its loader's outcome is delivered.
    _newVersionLoader = genVersionLoading(url);
    sayVersionLoader(__LINE__, "_newVersionLoader: " + url);
    _localVersionLoader = genVersionLoading(_localVersionPath);
    sayVersionLoader(__LINE__, "_localVersionLoader: " + _localVersionPath);
}

// Brings the object back to the state before a run: loads closed, counters and flags cleared,
// staged leftovers removed.
void VersionLoader::resetLoading() {
    // A load of an earlier run still in flight reports nothing.
    if (_newVersionLoader) _newVersionLoader->close();
    if (_localVersionLoader) _localVersionLoader->close();
    _downCnt = _downSize = _updateCnt = 0;
    _newVersisonFinished = _localVersionFinished = false;
    // New maps are made instead of emptying the old ones, so an update list a caller still holds
    // from getUpdateList() keeps its content.
    _updateFileList = make<ObjectMap>();
    _curVersionConfig = make<StringMap>();
    _newVersionConfig = make<StringMap>();
    _downloadUrl = DOWNLOAD_URL;
    if (_listConfined) Updater::clearFiles(_localVersionPath);
}

// Meant for the end of an update: once the staged list is in place, the next comparison starts
// from the new versions.
void VersionLoader::replaceAndClear() {
    if (!_listConfined) return;
    String staged = _localVersionPath + Updater::NEW_FILE_ADDITION;
    if (FileHelper::existsPath(staged)) {
        // One atomic rename: the installed list is never missing in between.
        if (!FileHelper::renameFile(staged, _localVersionPath))
            sayVersionLoader(__LINE__, "[Error] replaceAndClear: the staged list could not be put in place");
    } else {
        sayVersionLoader(__LINE__, "replaceAndClear: no staged list, the installed list stays");
    }
    // After a successful rename the staged name is already gone. After a failed one this removes
    // the staged list, so the installed list still describes the older release and the next run
    // finds the same differences again.
    Updater::clearFiles(_localVersionPath);
}

void VersionLoader::clear() {
    if (_listConfined) Updater::clearFiles(_localVersionPath);
}

void VersionLoader::reverse() {
    if (_listConfined) Updater::reverseFils(_localVersionPath);
}

// Acts on the whole client folder, under which the installed list also lies, and touches nothing
// when the folder does not exist.
void VersionLoader::clearOldOpenVersion() {
    sayVersionLoader(__LINE__, "clearOldOpenVersion");
    if (FileHelper::existsPath(_OrvanaFoldName)) {
        sayVersionLoader(__LINE__, "clearOldOpenVersion existsPath: " + _OrvanaFoldName);
        FileHelper::clearFold(_OrvanaFoldName, true);
    }
}

// ---- Loading ----

Ref<URLLoader> VersionLoader::genVersionLoading(const String& url) {
    Ref<URLLoader> loader = make<URLLoader>();
    // The listeners go on before load(), so that even an immediate outcome finds them.
    addEvent(loader.get());
    loader->load(make<URLRequest>(url).get());
    return loader;
}

// Takes the loader from the event's target and ignores events from anything else. Removal depends
// on bindMethod giving an equal listener for the same object and method, so the pairs here and in
// addEvent must match.
void VersionLoader::removeEvent(Event* event) {
    if (!event) return;
    auto* loader = dynamic_cast<URLLoader*>(event->target.get());
    if (!loader) return;
    loader->removeEventListener(Event::COMPLETE, bindMethod(this, &VersionLoader::onGetVersionComplete));
    loader->removeEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &VersionLoader::onGetVersionError));
}

void VersionLoader::addEvent(URLLoader* loader) {
    loader->addEventListener(Event::COMPLETE, bindMethod(this, &VersionLoader::onGetVersionComplete));
    loader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &VersionLoader::onGetVersionError));
}

void VersionLoader::onGetVersionComplete(Event* event) {
    // The event is dispatched again at the end of the handler, so a reference keeps it alive until
    // then.
    Ref<Event> keep(event);
    auto* loader = dynamic_cast<URLLoader*>(event->target.get());
    bool isServer = loader && loader == _newVersionLoader.get();
    // Events from a loader that belongs to neither field, such as one replaced by a later run, are
    // dropped before they can change any state.
    if (!isServer && loader != _localVersionLoader.get()) return;
    String text = loader ? textOf(loader->data) : String();
    removeEvent(event);

    Ref<FastXML> root;
    try {
        root = parseList(text);
    } catch (const std::exception& e) {
        // A malformed server list fails the check; a malformed installed list counts as none.
        sayVersionLoader(__LINE__, String("[Error] file list is not XML: ") + e.what());
        // The listeners are already off at this point, so each failed list is reported once.
        if (isServer)
            serverListFailed(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, true, true, e.what(), 0));
        else
            installedListFailed();
        return;
    }

    _domainUrl = textOf(root->getAttribute(KEY_ATTRIBUTE_DOMAIN));
    // This is a reference to the member map itself, so the loop below fills the right field for
    // either list.
    Ref<StringMap> config = isServer ? _newVersionConfig : _curVersionConfig;
    if (isServer) {
        _downloadUrl = textOf(root->getAttribute(KEY_DOWNLOAD_URL));
        _downloadUrlVer = textOf(root->getAttribute(DOWNLOAD_URL_VER));
        // Staged unchanged before any comparison. Without the staged copy the update could
        // not be recorded, so a failed write (a full disk) fails the check.
        if (!Updater::saveNewFile(_localVersionPath, Dynamic(text), false)) {
            sayVersionLoader(__LINE__, "[Error] the server's file list could not be staged");
            serverListFailed(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, true, true, "", 0));
            return;
        }
        // Set only after the staged copy has been written, so checkLoadFinished() being true also
        // means that the server's text is on disk.
        _newVersisonFinished = true;
    } else {
        _localOrvanaVer = textOf(root->getAttribute(DOWNLOAD_URL_VER));
        _localVersionFinished = true;
        sayVersionLoader(__LINE__, _localOrvanaVer);
    }

    Ref<FastXMLList> entries = root->getChildren("*");
    for (int i = 0, n = entries->length(); i < n; ++i) {
        Ref<FastXML> entry = entries->get(i);
        Dynamic path = entry->getAttribute(KEY_ATTRIBUTE_NAME);
        if (path.isNull()) continue;  // an entry without a path names no file
        // When two entries share a path, the later one replaces the earlier.
        config->map.set(path.toString(), Dynamic(entry));
    }
    // For the list that arrives first this is false and the handler just ends; the second arrival,
    // or installedListFailed(), finishes the run.
    if (checkLoadFinished()) {
        computeUpdateList();
        dispatchEvent(keep);
    }
}

bool VersionLoader::checkLoadFinished() { return _newVersisonFinished && _localVersionFinished; }

// Walks the server's list only, so a path found just in the installed list is left alone; removing
// a file takes a server entry whose "ver" is -1. For example, with server a=3, b=2, c=-1 and
// installed a=2, b=2, entry a maps to its old entry, b is skipped and c maps to null: _updateCnt
// is 2 and _downCnt is 1.
void VersionLoader::computeUpdateList() {
    _newVersionConfig->map.forEach([&](const String& path, const Dynamic& value) {
        Ref<FastXML> newEntry = value.asRef<FastXML>();
        const Dynamic* old = _curVersionConfig->map.find(path);
        if (!old) {
            addUpdateFile(newEntry, nullptr);
            return;
        }
        Ref<FastXML> oldEntry = old->asRef<FastXML>();
        Dynamic a = VersionHelper::getVersion(newEntry.get()), b = VersionHelper::getVersion(oldEntry.get());
        // Versions are compared as text, with no ordering: "1" and "1.0" differ, and a lower
        // server version also counts as a change. Two absent versions are equal, one absent is a
        // difference.
        bool same = a.isNull() ? b.isNull() : (!b.isNull() && a.asString() == b.asString());
        if (!same) addUpdateFile(newEntry, oldEntry);
    });
}

void VersionLoader::addUpdateFile(const Ref<FastXML>& newEntry, const Ref<FastXML>& oldEntry) {
    // The value is null for a file the installed list does not know, which is how a new file
    // differs from a changed one.
    _updateFileList->map.set(Ref<Object>(newEntry.get()), oldEntry ? Dynamic(oldEntry) : Dynamic());
    if (!VersionHelper::isDelete(newEntry.get())) {
        _downCnt += 1;
        _downSize += std::max(0, VersionHelper::getFileSize(newEntry.get()));  // a negative size is refused later
    }
    // Deletions count here but not in _downCnt, so needUpdate() is true even when there is nothing
    // to download.
    _updateCnt += 1;
}

// A load error means different things for the two lists: a missing installed list is normal on a
// first installation, while a missing server list ends the run.
void VersionLoader::onGetVersionError(Event* event) {
    Ref<Event> keep(event);
    auto* loader = dynamic_cast<URLLoader*>(event->target.get());
    removeEvent(event);
    if (loader && loader == _localVersionLoader.get())
        installedListFailed();
    else
        serverListFailed(keep);
}

// Treats the installed list as empty, so each server entry becomes an update. If the server's list
// is not ready yet, the flag set here lets its handler finish the run later.
void VersionLoader::installedListFailed() {
    _localVersionFinished = true;
    _curVersionConfig = make<StringMap>();
    if (_newVersisonFinished) {
        computeUpdateList();
        // A fresh "complete" is made because the event at hand, if there is one, reports an error
        // although the run succeeded.
        dispatchEvent(make<Event>(Event::COMPLETE, true, true));
    }
}

void VersionLoader::serverListFailed(const Ref<Event>& event) {
    // With the flag down, an installed list that arrives afterwards cannot send a "complete" after
    // this error.
    _newVersisonFinished = false;
    // Only a diagnostic: it compares the wanted version with the last one a server list named. The
    // event goes out either way.
    if (_downloadUrlVer != _updateOrvanaVerStr)
        trace(kVersionLoaderSource, __LINE__,
              "[Attention] _downloadUrlVer != _updateOrvanaVerStr,please Check server resources! _downloadUrlVer：" +
                  _downloadUrlVer + " || _updateOrvanaVerStr: " + _updateOrvanaVerStr);
    dispatchEvent(event);
}

// Makes the class reachable by name. The private helpers, _listConfined and parseList are left
// out, so reflection does not see them.
RT_REGISTER_CLASS(VersionLoader, "VersionLoader", EventDispatcher) {
    b.ctor<String, String>({Dynamic(""), Dynamic("")});
    b.staticConst("KEY_ATTRIBUTE_NAME", &VersionLoader::KEY_ATTRIBUTE_NAME);
    b.staticConst("KEY_ATTRIBUTE_DOMAIN", &VersionLoader::KEY_ATTRIBUTE_DOMAIN);
    b.staticConst("KEY_DOWNLOAD_URL", &VersionLoader::KEY_DOWNLOAD_URL);
    b.staticConst("DOWNLOAD_URL", &VersionLoader::DOWNLOAD_URL);
    b.staticConst("DOWNLOAD_URL_VER", &VersionLoader::DOWNLOAD_URL_VER);
    RT_FIELD(_updateFileList);
    RT_FIELD(_curVersionConfig);
    RT_FIELD(_newVersionConfig);
    RT_FIELD(_newVersionLoader);
    RT_FIELD(_localVersionLoader);
    RT_FIELD(_newVersisonFinished);
    RT_FIELD(_localVersionFinished);
    RT_FIELD(_downSize);
    RT_FIELD(_downCnt);
    RT_FIELD(_updateCnt);
    RT_FIELD(_defaultUrl);
    RT_FIELD(_versionName);
    RT_FIELD(_localVersionPath);
    RT_FIELD(_domainUrl);
    RT_FIELD(_downloadUrl);
    RT_FIELD(_downloadUrlVer);
    RT_FIELD(_localOrvanaVer);
    RT_FIELD(_updateOrvanaVerStr);
    RT_FIELD(_OrvanaFoldName);
    RT_METHOD(getUpdateList);
    RT_METHOD(getDownSize);
    RT_METHOD(getDownCnt);
    RT_METHOD(getUpdateCnt);
    RT_METHOD(getDomainUrl);
    RT_METHOD(getDownLoadVer);
    RT_METHOD(getDownloadUrl);
    RT_METHOD(getLocalOrvanaVersion);
    RT_METHOD(needUpdate);
    RT_METHOD(start);
    RT_METHOD(replaceAndClear);
    RT_METHOD(clear);
    RT_METHOD(reverse);
    RT_METHOD(resetLoading);
    RT_METHOD(clearOldOpenVersion);
    RT_METHOD(genVersionLoading);
    RT_METHOD(removeEvent);
    RT_METHOD(addEvent);
    RT_METHOD(onGetVersionComplete);
    RT_METHOD(checkLoadFinished);
    RT_METHOD(computeUpdateList);
    RT_METHOD(addUpdateFile);
    RT_METHOD(onGetVersionError);
}
