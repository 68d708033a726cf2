#pragma once
// A file written piece by piece under a temporary sibling and renamed over its path at
// commit, so that the path holds the old content or the whole new one, never a part. A
// replaced file keeps its permission bits; a sibling that is not committed is removed.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "runtime/Dynamic.h"

class StagedFile {
public:
    // Large writes stall in the page cache: content goes out in pieces of this size.
    static constexpr size_t kPiece = size_t(1) << 20;

    explicit StagedFile(const String& path);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void write(const uint8_t* data, size_t size);
    // durable: the content reaches the disk before the rename, and the rename after it.
    bool commit(bool durable);

    // A hidden name beside path, unique in this process, for content on its way in:
    // "." + name + ".tmp-" + process id + "-" + counter.
    static String temporarySibling(const String& path);
    // Whether a folder entry's name has that form; the name it stands in for goes to of.
    static bool isTemporarySibling(const String& entryName, String* of = nullptr);
    // The folder that holds path ("." for a bare name).
    static String folderOf(const String& path);
    // Flushes a file or a folder's entries to disk.
    static bool sync(const String& path, bool folder);
    // One barrier for many files written without flushing: the files flushed on several
    // threads at once, then each of their folders once, and the folders of the files
    // already flushed. False when any flush failed.
    static bool syncAll(const std::vector<String>& files, const std::vector<String>& flushed = {});

private:
    String _path, _temp;
    int _fd = -1;
    bool _ok = true, _created = false, _committed = false;
};
