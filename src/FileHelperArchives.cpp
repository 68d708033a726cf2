// FileHelper's archives: files and folders compressed and decoded, and the folder backup
// behind foldCompress and foldDecode.
#include "kit/utils/ByteArray.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"
#include "src/FileHelper.h"
#include "src/FileHelperText.h"
#include "src/FolderArchive.h"
#include "zip/FZip.h"

using namespace fileHelperText;

namespace {
// Copies, packs and unpacks files and folder trees, holding each file whole in memory, while ZIP
// archives of a whole folder go to FolderArchive. The two folder walks call themselves for
// subfolders and hand single files to compressFile or decodeFile, which trace a failure and answer
// false. decodeFile leaves the choice of format to decodeData and the writing to createFile. Both
// walks clear a source folder only after their loop over it has ended.
const char* const kArchivesSource = "src/FileHelperArchives";
void sayArchives(int line, const String& message) { trace(kArchivesSource, line, message); }
}  // namespace

// ---- Archives and encoded files ----

bool FileHelper::CopyFiles(const String& source, const String& destination, bool compress, bool clearSource) {
    try {
        // A missing source counts as success here, while decodeFileByFoldPath answers false for
        // it.
        if (!FileSystem::exists(source)) return true;
        if (!FileSystem::exists(destination)) FileSystem::createDirectory(destination);
        String sourceBase = withSlash(source);
        // With source "data" and destination "backup", "data/" becomes "backup/".
        String destBase = replaceAll(sourceBase, source, destination);
        for (auto& name : FileSystem::readDirectory(source)) {
            String entry = sourceBase + name;
            sayArchives(__LINE__, entry);
            if (FileSystem::isDirectory(entry)) {
                CopyFiles(entry, replaceAll(entry, source, destination), compress, clearSource);
                continue;
            }
            String copy = destBase + name;
            FileSystem::writeBytes(copy, FileSystem::readBytes(entry));
            if (compress) {
                Ref<Array> parts = splitPath(name, ".");
                // The suffix is swapped for its archive pair; an unpaired one gives a name ending
                // in ".defaultSufZpk".
                String archive = destBase + parts->get(0).toString() + "." + getZpkSufbyRealSuf(parts->get(1));
                // The plain copy goes only once its archive is written; if packing fails it stays,
                // and the walk continues.
                if (compressFile(copy, archive)) deleteFile(copy);
            }
        }
        if (clearSource) clearFold(source);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileHelper::decodeFileByFoldPath(const String& source, const String& destination, bool clearSource) {
    if (!FileSystem::exists(source)) return false;
    try {
        if (!FileSystem::exists(destination)) FileSystem::createDirectory(destination);
        String sourceBase = withSlash(source);
        String destBase = replaceAll(sourceBase, source, destination);
        for (auto& name : FileSystem::readDirectory(source)) {
            String entry = sourceBase + name;
            Ref<Array> parts = splitPath(name, ".");
            String output = destBase + parts->get(0).toString() + "." + getRealSufbyZpkSuf(parts->get(1));
            if (FileSystem::isDirectory(entry))
                decodeFileByFoldPath(entry, output, clearSource);
            else
                decodeFile(entry, output);
        }
        if (clearSource) clearFold(source);
        return true;
    } catch (...) {
        // caughtText rethrows the error to read it, so one that is neither a DynamicException nor
        // a std::exception leaves this method instead of giving false.
        sayArchives(__LINE__, "catch Error: " + caughtText());
        return false;
    }
}

bool FileHelper::decodeFile(const String& source, const String& destination) {
    if (!existsPath(source)) {
        sayArchives(__LINE__, "decodeFile path no exist: " + source);
        return false;
    }
    try {
        Ref<ByteArray> bytes = make<ByteArray>(FileSystem::readBytes(source));
        // Throws on empty or broken data before createFile runs, so the destination is then
        // untouched. A zlib stream is inflated in place, so bytes no longer holds the packed data
        // afterwards.
        Ref<ByteArray> plain = decodeData(bytes);
        return createFile(destination, Dynamic(plain), true);
    } catch (...) {
        sayArchives(__LINE__, "catch Error: " + caughtText());
        return false;
    }
}

bool FileHelper::compressFile(const String& source, const String& archivePath) {
    if (!existsPath(source)) {
        sayArchives(__LINE__, "compressFile path no exist: " + source);
        return false;
    }
    try {
        Ref<ByteArray> bytes = make<ByteArray>(FileSystem::readBytes(source));
        Ref<FZip> zip = make<FZip>();
        // The entry is named by the path as passed, folders included; decodeFile ignores that name
        // and takes the first entry.
        zip->addFile(source, bytes.get());
        Ref<ByteArray> out = make<ByteArray>();
        zip->serialize(out.get());
        sayArchives(__LINE__, "output: " + out->toString());
        // This write does not go through createFile, so the fault hook is asked here.
        if (!faultAllows("write", archivePath)) return false;
        FileSystem::writeBytes(archivePath, out->data(), out->size());
        return true;
    } catch (...) {
        sayArchives(__LINE__, "catch Error: " + caughtText());
        return false;
    }
}

// ---- Folder archives ----

bool FileHelper::foldCompress(const String& folder, const String& archivePath, const Progress& progress) {
    // An empty progress function makes this answer false with nothing written. Three files report
    // 16, 32, 48, then 49 and 50.
    return FolderArchive::pack(folder, archivePath, progress);
}

bool FileHelper::foldDecode(const String& archivePath, const Progress& progress) {
    // Progress may be empty here and runs to 100: four entries report 25, 50, 75 and 100. A
    // refused or damaged entry makes the result false but the remaining entries are still
    // restored.
    return FolderArchive::unpack(archivePath, progress);
}
