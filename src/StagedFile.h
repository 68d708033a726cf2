#pragma once
// A file written piece by piece under a temporary sibling and renamed over its path at
// commit, so that the path holds the old content or the whole new one, never a part. A
// replaced file keeps its permission bits; a link in its place is replaced, never followed;
// a sibling that is not committed is removed.
#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include "runtime/Dynamic.h"
#include "src/ClientFolder.h"

class StagedFile {
public:
    // Large writes stall in the page cache: content goes out in pieces of this size.
    static constexpr size_t kPiece = size_t(1) << 20;

    explicit StagedFile(const String& path);
    // The file `name` in a folder opened beneath the client folder; path names it in
    // diagnostics and to fault injection.
    StagedFile(const ClientFolder::Folder& folder, const String& name, const String& path);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void write(const uint8_t* data, size_t size);
    // Writes all of data to fd in pieces of kPiece, again after an interrupt; false on an
    // error or a full disk.
    static bool writeFully(int fd, const uint8_t* data, size_t size);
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
    // One barrier for many files written without flushing: count files, the i-th opened by
    // open(i) (-1 when it cannot be), flushed on several threads at once. False when any
    // could not be opened or flushed. Their folders are the caller's to flush.
    static bool flushAll(size_t count, const std::function<int(size_t)>& open);

private:
    void open();
    String _path;
    ClientFolder::Folder _folder;  // kept open while the file is written
    int _dir = AT_FDCWD;
    String _name, _temp;  // relative to _dir
    int _fd = -1;
    bool _ok = true, _created = false, _committed = false;
};
