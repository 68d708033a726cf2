#pragma once
// Carries one entry of the update list through a run: downloads the file as bytes,
// decodes it on a worker (ZIP, zlib or plain by its first byte) and stages it as
// P + "_temp" beside its target P = "Orvana/" + path. A deletion entry downloads nothing.
// Reports "complete", "ioError" and "progress".
//
// The statics offer the same staging, swapping and rollback steps for any path.
#include <memory>
#include "kit/utils/ByteArray.h"
#include "kit/events/EventDispatcher.h"
#include "kit/net/URLLoader.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"

class DownloadDecoder;

class Updater : public EventDispatcher {
    RT_CLASS(Updater)
public:
    static const String NEW_FILE_ADDITION;  // "_temp"
    static const String OLD_FILE_ADDITION;  // "_old"

    Updater(const Ref<FastXML>& newConfig = nullptr, const Ref<FastXML>& oldConfig = nullptr,
            const String& domainUrl = "", const String& downloadVer = "");

    // ---- Run ----
    void reset();
    void start();
    // start for an entry whose leftovers the caller has just cleared (or found none of).
    void startCleared();
    int getFileSize();
    Dynamic getFilePath();
    // Whether the entry's path stays inside the client folder and is not the file list.
    bool hasSafePath() const { return _safePath; }
    // Whether this run's staged file is known to be on disk already.
    bool stagedFlushed() const;
    // The entry as listed, its target under the client folder and the two files beside it.
    const String& get_desPath() const { return _desPath; }
    const String& get_localDesPath() const { return _localDesPath; }
    const String& get_newTempPath() const { return _newTempPath; }
    const String& get_oldTempPath() const { return _oldTempPath; }
    bool get_isDelete() const { return _isDelete; }

    // ---- Swap of this one file ----
    // Staged file first: false (and nothing moved) when it is missing; a failed move puts
    // the previous file back.
    bool updateFile();
    bool deleteFile();
    void clear();
    void reverse();

    // ---- Listeners ----
    void removeEvent(Event* event);
    void addEvent(URLLoader* loader);
    void onLoadComplete(Event* event);
    void onLoadError(Event* event);
    void onLoadProgress(Event* event);
    void asyDecode(const Ref<Event>& event, const Ref<ByteArray>& bytes);
    // Whether the downloaded byte count matches the entry's "size" (when it gives one).
    bool checkFileIntegrity(ByteArray* bytes);
    Ref<ByteArray> decodeFile(const Ref<ByteArray>& bytes);

    // ---- Statics on any path ----
    // Deletes path + "_temp", and path + "_old" unless it is the only copy (path missing).
    static bool clearFiles(const String& path);
    static bool reverseFils(const String& path);
    static bool replaceFiles(const String& path);
    static bool saveNewFile(const String& path, const Dynamic& data, bool isBytes = true);

private:
    // Fields, in declaration order; tests reach them by name.
    Ref<FastXML> _oldConfig;
    Ref<FastXML> _newConfig;
    Ref<URLLoader> _urlLoader;
    bool _isDelete = false;
    String _desPath;
    String _localDesPath;
    String _oldTempPath;
    String _newTempPath;
    String _domainUrl;
    String _downloadVer;
    String _deletePath;

    void failLater();
    void begin();
    // Decodes the body into the staged file as it arrives; null before the first start.
    std::shared_ptr<DownloadDecoder> _decoder;
    bool _safePath = false;
    uint32_t _runId = 0;  // a job of an abandoned run reports nothing
};
