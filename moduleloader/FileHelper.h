#pragma once
// The plugin loader's own file operations, reached only by name through its class path
// (com.quenby.lumivo.moduleloader.FileHelper): a subset of the updater's with the same names
// and behaviour, except that createFile writes no traces, clearFold always keeps the folder
// and runExe answers true for a missing file. The C++ name differs from the updater's
// FileHelper, which shares the program.
#include "kit/utils/ByteArray.h"
#include "runtime/Containers.h"

class LoaderFileHelper : public Object {
    RT_CLASS(LoaderFileHelper)
public:
    static const String SPLITE_PATH_STRING;

    static bool existsPath(const String& path);
    // 0 for a missing path; throws when an existing path's status cannot be read.
    static int getFileSize(const String& path);
    // Bytes (or the text form when isBytes is false) written through a temporary sibling,
    // with the folders of a new file created first.
    static bool createFile(const String& path, const Dynamic& content, bool isBytes = true);
    static Ref<Array> splitPath(const String& path, const String& separator = "/");
    static bool deleteFile(const String& path);
    static bool renameFile(const String& from, const String& to, bool overwrite = true);
    static bool createFold(const String& path);
    // Deletes the folder's content and keeps the folder.
    static bool clearFold(const String& path);
    static bool deleteFold(const String& path);
    static bool renameFold(const String& from, const String& to, bool overwrite = true);
    // Starts an existing executable detached; true, starting nothing, for a missing path.
    // False only when the start fails (a file that is not an executable of this system).
    static bool runExe(const String& path);
    static String getAbsolutePath(const String& path);
};
