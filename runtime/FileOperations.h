#pragma once
// The file and folder operations that the updater's FileHelper and the plugin loader's
// FileHelper share: paths with "/", relative to the working directory. Operations with a
// Bool result catch the file system's errors and answer false; they keep no state and run
// on any thread. Each class adds its own traces and argument conversions around them.
#include <functional>
#include <utility>
#include "runtime/Dynamic.h"

class FileOperations {
public:
    // A trace line of the calling class; may be empty.
    using Note = std::function<void(const String& message)>;

    // ---- Paths ----
    // A file or folder exists; a trailing "/" is ignored.
    static bool existsPath(const String& path);
    // 0 for a missing path; throws when an existing path's status cannot be read.
    static int getFileSize(const String& path);
    // {folder, name}: an existing folder gives {path, ""}, a path without the separator
    // {"./", path}.
    static std::pair<String, String> splitPath(const String& path, const String& separator = "/");

    // ---- Files ----
    // Before writing a new file: notes "exists filePath is ::::: " or "non exists filePath
    // is ::::: " + path, and creates the folders of a new one. False when the path names no
    // file or its folder cannot be made.
    static bool prepareTarget(const String& path, const Note& note);
    // prepareTarget, then the bytes written through a temporary sibling renamed over the
    // target, so that a failed write leaves the old file whole.
    static bool createFile(const String& path, const uint8_t* data, size_t size, const Note& note);
    // True also when there was nothing to delete.
    static bool deleteFile(const String& path);
    // With overwrite, an existing file at `to` is replaced in one atomic rename; without,
    // an existing target refuses.
    static bool renameFile(const String& from, const String& to, bool overwrite = true);
    // Starts an executable file detached, with no arguments and no shell (a bare name is not
    // looked up in PATH). False, with a note, for a folder or a file without the execute bit.
    static bool startProgram(const String& path, const Note& note);

    // ---- Folders ----
    // Each missing folder of the "/"-separated prefixes, in order; "." parts skipped.
    static bool createFold(const String& path);
    // Deletes the folder's entries (subfolders through deleteFold); a file that cannot be
    // deleted stops it with false. removeFolder then deletes the folder too.
    static bool clearFold(const String& path, bool removeFolder = false);
    // False for a missing folder or one that cannot be emptied or removed.
    static bool deleteFold(const String& path);
    static bool renameFold(const String& from, const String& to, bool overwrite = true);

    // ---- Fault injection (tests) ----
    // Consulted before each write, rename, delete and folder creation ("write", "rename",
    // "delete", "mkdir"); false makes the operation fail as if the file system had refused.
    // Set it only while no other thread uses these operations.
    using FaultHook = std::function<bool(const String& op, const String& path)>;
    static void setFaultHook(FaultHook hook);
    static bool faultAllows(const char* op, const String& path);
};
