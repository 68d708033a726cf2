#pragma once
// Files and folders. Paths use "/"; a relative path is taken from the working directory.
//
// Queries answer false (or 0) for a path that does not exist. Every other operation
// throws a DynamicException whose text names the operation, the path and the system's
// reason, for example "deleteFile failed: a/b.txt: No such file or directory".
#include <cstdint>
#include <vector>
#include "runtime/Dynamic.h"

class FileSystem {
public:
    // ---- Queries ----
    static bool exists(const String& path);
    static bool isDirectory(const String& path);
    // Size in bytes of a file; throws when it cannot be read.
    static int64_t fileSize(const String& path);
    // The absolute form: joined to the working directory when relative, "." and ".."
    // parts resolved, "/" separators, no trailing "/" (except for the root).
    static String absolutePath(const String& path);

    // ---- Folders ----
    // Entry names of a folder, without "." and "..", sorted by name.
    static std::vector<String> readDirectory(const String& path);
    // Creates the folder and any missing parents; an existing folder is fine.
    static void createDirectory(const String& path);
    // Removes an empty folder.
    static void deleteDirectory(const String& path);

    // ---- Files ----
    static void deleteFile(const String& path);
    // Renames a file or folder; refuses (throws) when the target already exists.
    static void rename(const String& from, const String& to);

    // ---- Whole-file I/O ----
    static std::vector<uint8_t> readBytes(const String& path);
    // The file's bytes as text (UTF-8, unchecked).
    static String readText(const String& path);
    // Replaces the file with the bytes: written to a temporary sibling, flushed to disk and
    // renamed over the target, so that a crash leaves the old file or the new one, never a
    // mix. A replaced file keeps its permission bits; the parent folder must exist.
    static void writeBytes(const String& path, const uint8_t* data, size_t size);
    static void writeBytes(const String& path, const std::vector<uint8_t>& data) { writeBytes(path, data.data(), data.size()); }
    static void writeText(const String& path, const String& text);
};
