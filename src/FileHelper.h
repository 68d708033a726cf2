#pragma once
// The updater's file and folder operations, all static. Paths use "/" and are relative to
// the working directory. Operations with a Bool result catch the file system's errors and
// answer false; they are called from the main thread and from worker jobs at once, and
// keep no state between calls.
#include <functional>
#include "kit/utils/ByteArray.h"
#include "runtime/Containers.h"
#include "runtime/Function.h"

class FileHelper : public Object {
    RT_CLASS(FileHelper)
public:
    static const String SPLITE_PATH_STRING;

    // Progress of a long operation, called on the thread that runs it.
    using Progress = std::function<void(double)>;

    // ---- Paths ----
    static String absolutePath(const String& path);
    static String getAbsolutePath(const String& path) { return absolutePath(path); }
    static bool existsPath(const String& path);
    // 0 for a missing path; throws when an existing path's status cannot be read.
    static int getFileSize(const String& path);
    // [folder, name]: an existing folder gives [path, ""], a path without the separator
    // ["./", path].
    static Ref<Array> splitPath(const String& path, const String& separator = "/");

    // ---- Files ----
    // Null when the file is missing or cannot be read.
    static Ref<ByteArray> getBytes(const String& path);
    // Writes content (bytes, or its text form when isBytes is false) through a temporary
    // sibling renamed over the target, creating missing folders first.
    static bool createFile(const String& path, const Dynamic& content, bool isBytes = true);
    // True also when there was nothing to delete.
    static bool deleteFile(const String& path);
    // With overwrite, an existing file at `to` is replaced in one atomic rename.
    static bool renameFile(const String& from, const String& to, bool overwrite = true);
    // Starts the program detached (no shell); false when it is missing or not executable.
    static bool runExe(const String& path);

    // ---- Folders ----
    static bool createFold(const String& path);
    static bool clearFold(const String& path, bool removeFolder = false);
    static bool deleteFold(const String& path);
    static bool renameFold(const String& from, const String& to, bool overwrite = true);
    // Every file below the folder, depth first in listing order, each path beginning with
    // the folder text as passed; null when the folder is missing or a listing fails.
    static Ref<Array> getFoldAllFilesPath(const String& path);

    // ---- Archives and encoded files ----
    static bool CopyFiles(const String& source, const String& destination, bool compress, bool clearSource);
    static bool decodeFileByFoldPath(const String& source, const String& destination, bool clearSource);
    // ZIP (first entry), zlib or plain, by the first byte, written to destination.
    static bool decodeFile(const String& source, const String& destination);
    static bool compressFile(const String& source, const String& archivePath);
    // Packs every file below the folder into a ZIP archive streamed to a temporary name
    // (files read one at a time, deflated on worker threads, memory bounded whatever the
    // folder's size), then flushed and renamed into place. Progress: ⌊(i+1)×48/n⌋ per
    // file, then 49 and 50. A file that cannot be read fails the whole archive.
    static bool foldCompress(const String& folder, const String& archivePath, const Progress& progress);
    // Unpacks every entry to its path, read from the file and inflated and written on
    // worker threads, progress in entry order; false for data that is not a whole ZIP
    // archive (nothing is written then) and when any entry was refused, damaged or could
    // not be written. Throws for a missing or empty file.
    static bool foldDecode(const String& archivePath, const Progress& progress);
    // The plain content of downloaded or stored data by its first byte: 0x50 a ZIP archive
    // (its first entry, checked against its CRC-32), 0x78 a zlib stream (inflated in place,
    // checked against its Adler-32), anything else as it is. Throws on empty or broken data.
    static Ref<ByteArray> decodeData(const Ref<ByteArray>& bytes);
    // decodeData, then createFile of path with the result, inflating straight into the
    // file so that the plain content is never held whole; flushed to disk before it takes
    // the path. False when the file cannot be written; throws as decodeData does.
    static bool decodeDataToFile(const Ref<ByteArray>& bytes, const String& path);

    // ---- Suffix pairs ----
    static String getZpkSufbyRealSuf(const Dynamic& suffix);  // "defaultSufZpk" when unpaired
    static String getRealSufbyZpkSuf(const Dynamic& suffix);  // "" when unpaired

    // ---- Versions and text ----
    // -1, 0 or 1, comparing the dot-separated parts as integers (missing parts are 0).
    static int compareVer(const String& a, const String& b);
    static void verEncode() {}
    // Base 16 ("4a4b" gives two bytes); throws on a character outside 0-9a-f.
    static Ref<ByteArray> decode(const Dynamic& value);

    // ---- Helpers of the updater ----
    // The runtime's integer reading of a text: "0x" hexadecimal, else optional blanks and
    // sign then decimal digits up to the first other character, saturating at the 32-bit
    // limits. False when no digit was read.
    static bool readInt(const String& text, int32_t& out);
    // A relative path that stays inside the folder it is taken from: not empty, no NUL,
    // no leading "/" or "\", no drive prefix, no ".." part between "/" or "\" separators.
    static bool isSafeRelativePath(const String& path);
    // "a/./b//c" as "a/b/c"; for comparing safe relative paths.
    static String normalizeRelative(const String& path);
    // createFile's steps before a write: the trace, and the folders of a new file. False
    // when the path names no file or its folder cannot be made.
    static bool prepareTarget(const String& path);

    // ---- Fault injection (tests) ----
    // Consulted before each write, rename, delete and folder creation ("write", "rename",
    // "delete", "mkdir"; shared with the plugin loader's file helper); an
    // answer of false makes the operation fail as if the file system had refused it.
    // Set it only while no other thread uses these operations.
    using FaultHook = std::function<bool(const String& op, const String& path)>;
    static void setFaultHook(FaultHook hook);
    static bool faultAllows(const char* op, const String& path);
};
