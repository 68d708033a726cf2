/*
 * Carries out file and folder work for callers that want a plain yes or no: the create, rename,
 * delete and start calls catch standard exceptions and return false. One process-wide hook is
 * asked before a write, file delete, rename or new folder, and can refuse it. createFile first
 * builds missing parent folders through prepareTarget and createFold. clearFold and deleteFold
 * call each other to work down a folder tree.
 */
#include "runtime/FileOperations.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Process.h"

namespace {
// A function-local static is built on first use, so the hook is ready even for calls made during
// static initialisation.
FileOperations::FaultHook& faultHook() {
    static FileOperations::FaultHook hook;
    return hook;
}

String withSlash(const String& path) { return (!path.empty() && path.back() == '/') ? path : path + "/"; }

void noteIf(const FileOperations::Note& note, const String& message) {
    if (note) note(message);
}
}  // namespace

void FileOperations::setFaultHook(FaultHook hook) { faultHook() = std::move(hook); }

bool FileOperations::faultAllows(const char* op, const String& path) {
    auto& hook = faultHook();
    // With no hook installed, everything is allowed.
    return !hook || hook(op, path);
}

// ---- Paths ----

bool FileOperations::existsPath(const String& path) {
    // Trailing slashes are dropped before the test, so "a/b//" is checked as "a/b". A lone "/"
    // stays, as it is the root.
    String p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return FileSystem::exists(p);
}

int FileOperations::getFileSize(const String& path) {
    if (!existsPath(path)) return 0;
    int64_t n = FileSystem::fileSize(path);
    // Sizes beyond int are clamped: a 3 GiB file reports 2147483647. A missing path reports 0, the
    // same as an empty file.
    return n > INT32_MAX ? INT32_MAX : int(n);
}

// An existing folder is returned whole with no file name. Otherwise the last separator splits the
// path and belongs to neither half: with "/", "a/b/c.txt" gives "a/b" and "c.txt", and a bare
// "c.txt" gives "./" and "c.txt".
std::pair<String, String> FileOperations::splitPath(const String& path, const String& separator) {
    if (FileSystem::isDirectory(path)) return {path, ""};
    size_t at = separator.empty() ? String::npos : path.rfind(separator);
    if (at == String::npos) return {"./", path};
    return {path.substr(0, at), path.substr(at + separator.size())};
}

// ---- Files ----

bool FileOperations::prepareTarget(const String& path, const Note& note) {
    if (existsPath(path)) {
        noteIf(note, "exists filePath is ::::: " + path);
        return true;
    }
    noteIf(note, "non exists filePath is ::::: " + path);
    auto parts = splitPath(path);
    // No file name means there is nothing to write to, so the caller must not go on.
    if (parts.second.empty()) return false;
    return createFold(parts.first);
}

bool FileOperations::createFile(const String& path, const uint8_t* data, size_t size, const Note& note) {
    try {
        // The folders are made before the hook is asked, so a refused write can still leave new
        // folders behind.
        if (!prepareTarget(path, note) || !faultAllows("write", path)) return false;
        FileSystem::writeBytes(path, data, size);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileOperations::deleteFile(const String& path) {
    try {
        // A file that is already gone counts as deleted, and the hook is not asked.
        if (!FileSystem::exists(path)) return true;
        if (!faultAllows("delete", path)) return false;
        FileSystem::deleteFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileOperations::renameFile(const String& from, const String& to, bool overwrite) {
    try {
        if (!FileSystem::exists(from)) return false;
        // The hook sees only the source path, for both kinds of rename.
        if (!faultAllows("rename", from)) return false;
        if (!overwrite) {
            FileSystem::rename(from, to);  // refuses an existing target
            return true;
        }
        // One atomic step: the target is never missing in between.
        return ::rename(from.c_str(), to.c_str()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileOperations::startProgram(const String& path, const Note& note) {
    try {
        // Folders need their own test, because access() with X_OK also succeeds for a folder that
        // can be entered.
        if (FileSystem::isDirectory(path) || ::access(path.c_str(), X_OK) != 0) {
            noteIf(note, "runExe: " + path + " is not an executable of this system");
            return false;
        }
        // A bare name such as "tool" becomes "./tool", the file that access() has just checked,
        // and not a name to look up in PATH.
        String program = path.find('/') == String::npos ? "./" + path : path;
        return Process::start(program, {});
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Folders ----

bool FileOperations::createFold(const String& path) {
    try {
        if (existsPath(path)) return true;
        // Each prefix is the path up to a separator, so an absolute path stays absolute.
        size_t start = 0;
        // For "a/b/c" the prefixes are "a", "a/b" and "a/b/c", each made if missing, so a parent
        // exists before its child. In "/a/b" the first part is empty and is skipped. A failure
        // midway leaves the folders made so far.
        for (;;) {
            size_t end = path.find('/', start);
            String part = path.substr(start, end == String::npos ? String::npos : end - start);
            String prefix = path.substr(0, end);
            if (!part.empty() && part != "." && !FileSystem::exists(prefix)) {
                if (!faultAllows("mkdir", prefix)) return false;
                FileSystem::createDirectory(prefix);
            }
            if (end == String::npos) break;
            start = end + 1;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileOperations::clearFold(const String& path, bool removeFolder) {
    try {
        if (!FileSystem::exists(path)) return true;
        String base = withSlash(path);
        for (auto& name : FileSystem::readDirectory(path)) {
            String child = base + name;
            if (FileSystem::isDirectory(child)) {
                deleteFold(child);
            } else if (!deleteFile(child)) {
                // The first file that cannot be deleted stops the work, with the remaining entries
                // untouched.
                return false;
            }
        }
        // deleteFold passes over the folder once more before removing it, which costs little now
        // that it has been cleared.
        if (removeFolder) deleteFold(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileOperations::deleteFold(const String& path) {
    // The false matters: with true, clearFold would call back here for the same path without end.
    if (!clearFold(path, false)) return false;
    try {
        FileSystem::deleteDirectory(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileOperations::renameFold(const String& from, const String& to, bool overwrite) {
    try {
        if (!FileSystem::exists(from)) return false;
        // The rename below does not replace an existing target, so the old folder has to go first.
        if (overwrite && FileSystem::exists(to)) deleteFold(to);
        if (!faultAllows("rename", from)) return false;
        FileSystem::rename(from, to);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
