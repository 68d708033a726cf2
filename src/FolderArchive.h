#pragma once
// A whole folder packed into one ZIP archive and restored from it, both streamed through
// worker threads with memory bounded whatever the folder's size: the backup and restore
// behind FileHelper::foldCompress and FileHelper::foldDecode (whose comments give the
// contract).
#include "src/FileHelper.h"

class FolderArchive {
public:
    static bool pack(const String& folder, const String& archivePath, const FileHelper::Progress& progress);
    static bool unpack(const String& archivePath, const FileHelper::Progress& progress);
};
