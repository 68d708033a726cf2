#pragma once
// Loads the server's file list of the wanted release and the installed list at once,
// stages the server's text unchanged as "Orvana/assets/ver.zpk_temp", and computes the
// update list: the server entries that are new or whose "ver" text changed, each mapped to
// the installed entry it replaces (or null). One "complete" or one "ioError" per run.
#include <algorithm>
#include <cstdint>
#include "kit/events/EventDispatcher.h"
#include "kit/net/URLLoader.h"
#include "runtime/Containers.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"

class VersionLoader : public EventDispatcher {
    RT_CLASS(VersionLoader)
public:
    static const String KEY_ATTRIBUTE_NAME;    // "path"
    static const String KEY_ATTRIBUTE_DOMAIN;  // "domain"
    static const String KEY_DOWNLOAD_URL;      // "downloadUrl"
    static const String DOWNLOAD_URL;          // the maker's download page
    static const String DOWNLOAD_URL_VER;      // "ver"

    // defaultUrl: the download domain, used unchanged (it should end with "/").
    VersionLoader(const String& defaultUrl = "", const String& updateOrvanaVerStr = "");

    // ---- Results ----
    Ref<ObjectMap> getUpdateList() { return _updateFileList; }
    int getDownSize() { return int(std::min<int64_t>(_downSize, INT32_MAX)); }
    int getDownCnt() { return _downCnt; }
    int getUpdateCnt() { return _updateCnt; }
    String getDomainUrl() { return _domainUrl; }
    String getDownLoadVer() { return _downloadUrlVer; }
    String getDownloadUrl() { return _downloadUrl; }
    String getLocalOrvanaVersion() { return _localOrvanaVer; }
    bool needUpdate() { return _updateCnt != 0; }

    // ---- Run ----
    void start();
    // Puts the staged list in place in one atomic rename; without a staged list the
    // installed one stays.
    void replaceAndClear();
    void clear();
    void reverse();
    void resetLoading();
    void clearOldOpenVersion();

    // ---- Loading ----
    Ref<URLLoader> genVersionLoading(const String& url);
    void removeEvent(Event* event);
    void addEvent(URLLoader* loader);
    void onGetVersionComplete(Event* event);
    bool checkLoadFinished();
    void computeUpdateList();
    void addUpdateFile(const Ref<FastXML>& newEntry, const Ref<FastXML>& oldEntry);
    void onGetVersionError(Event* event);

    // The root element of a list's text; throws when the text is not well-formed XML.
    static Ref<FastXML> parseList(const String& text);

private:
    // Fields, in declaration order; tests reach them by name.
    Ref<ObjectMap> _updateFileList;
    Ref<StringMap> _curVersionConfig;
    Ref<StringMap> _newVersionConfig;
    Ref<URLLoader> _newVersionLoader;
    Ref<URLLoader> _localVersionLoader;
    bool _newVersisonFinished = false;
    bool _localVersionFinished = false;
    int64_t _downSize = 0;  // 64 bits: two files of 1.2 GB pass 32
    int _downCnt = 0;
    int _updateCnt = 0;
    String _defaultUrl;
    String _versionName;
    String _localVersionPath;
    String _domainUrl;
    String _downloadUrl;
    String _downloadUrlVer;
    String _localOrvanaVer;
    String _updateOrvanaVerStr;
    String _OrvanaFoldName;

    // Whether the installed list's folder stays inside the client folder through its links:
    // the staged list is written there, and nothing of the list is touched otherwise.
    bool _listConfined = true;
    void serverListFailed(const Ref<Event>& event);
    void installedListFailed();
};
