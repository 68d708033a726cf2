/*
 * Gives plugins file and folder operations by name. The static methods hand their work to
 * FileOperations and FileSystem and adapt what differs: the content type in createFile, the pair
 * from splitPath, the missing file in runExe. Calls by name first pass through the lambdas of the
 * registration, which unpack the argument list and fill in defaults.
 */
#include "moduleloader/FileHelper.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/FileOperations.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"

const String LoaderFileHelper::SPLITE_PATH_STRING = "/";

bool LoaderFileHelper::existsPath(const String& path) { return FileOperations::existsPath(path); }

int LoaderFileHelper::getFileSize(const String& path) { return FileOperations::getFileSize(path); }

bool LoaderFileHelper::createFile(const String& path, const Dynamic& content, bool isBytes) {
    if (isBytes) {
        ByteArray* bytes = content.as<ByteArray>();
        // Content that is not a ByteArray is refused before the file system is touched.
        if (!bytes) return false;
        return FileOperations::createFile(path, bytes->data(), bytes->size(), {});
    }
    String text = content.toString();
    // Exactly size() bytes of the text are handed over, with no terminator.
    return FileOperations::createFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), {});
}

Ref<Array> LoaderFileHelper::splitPath(const String& path, const String& separator) {
    auto parts = FileOperations::splitPath(path, separator);
    // The pair becomes a two-item array, first part at index 0, because callers by name can index
    // an array but not a C++ pair.
    return Array::of({Dynamic(parts.first), Dynamic(parts.second)});
}

bool LoaderFileHelper::deleteFile(const String& path) { return FileOperations::deleteFile(path); }

bool LoaderFileHelper::renameFile(const String& from, const String& to, bool overwrite) {
    return FileOperations::renameFile(from, to, overwrite);
}

bool LoaderFileHelper::createFold(const String& path) { return FileOperations::createFold(path); }

// The fixed false is what keeps the folder itself.
bool LoaderFileHelper::clearFold(const String& path) { return FileOperations::clearFold(path, false); }

bool LoaderFileHelper::deleteFold(const String& path) { return FileOperations::deleteFold(path); }

bool LoaderFileHelper::renameFold(const String& from, const String& to, bool overwrite) {
    return FileOperations::renameFold(from, to, overwrite);
}

bool LoaderFileHelper::runExe(const String& path) {
    // Checked before the start, so that a missing program is not taken for a failed start.
    if (!existsPath(path)) return true;
    return FileOperations::startProgram(path, [](const String& m) { trace("moduleloader/FileHelper", 62, m); });
}

String LoaderFileHelper::getAbsolutePath(const String& path) { return FileSystem::absolutePath(path); }

namespace {
// Optional arguments by name: nothing or null selects the default.
bool argBool(const DynArgs& a, size_t i, bool def) { return i < a.size() && !a[i].isNull() ? a[i].toBool() : def; }
// For arguments that must be given: a missing or null one raises a null reference fault instead of
// being read as some text.
String argText(const DynArgs& a, size_t i) {
    if (i >= a.size() || a[i].isNull()) throwFault(Fault::NullObjectReference);
    return a[i].toString();
}
// For paths that may be left out: a missing or null one becomes the empty path and is passed on,
// so the file operation decides the answer.
String argPath(const DynArgs& a, size_t i) { return i < a.size() && !a[i].isNull() ? a[i].toString() : String(); }
}  // namespace

RT_REGISTER_CLASS(LoaderFileHelper, "com.quenby.lumivo.moduleloader.FileHelper", Object) {
    using H = LoaderFileHelper;
    // There are only statics here, so no instance is offered by name.
    b.noFactory();
    b.staticConst("SPLITE_PATH_STRING", &H::SPLITE_PATH_STRING);
    // The raw form hands over just the arguments the caller passed; the C++ default arguments do
    // not apply, and the lambdas here repeat them.
    b.staticMethodRaw("existsPath", [](const DynArgs& a) { return Dynamic(H::existsPath(argPath(a, 0))); });
    // Unlike existsPath, a null path is a fault here and does not read as size 0.
    b.staticMethodRaw("getFileSize", [](const DynArgs& a) { return Dynamic(H::getFileSize(argText(a, 0))); });
    b.staticMethodRaw("createFile", [](const DynArgs& a) {
        // Bytes are the default by name too: createFile("a.txt", "hi") answers false, since a text
        // is not a ByteArray, while a third argument of false writes the two characters.
        return Dynamic(H::createFile(argPath(a, 0), a.size() > 1 ? a[1] : Dynamic(), argBool(a, 2, true)));
    });
    b.staticMethodRaw("splitPath", [](const DynArgs& a) {
        // A null separator selects "/", just as a missing one does.
        String sep = a.size() > 1 && !a[1].isNull() ? a[1].toString() : String("/");
        return Dynamic(H::splitPath(argText(a, 0), sep));
    });
    b.staticMethodRaw("deleteFile", [](const DynArgs& a) { return Dynamic(H::deleteFile(argPath(a, 0))); });
    b.staticMethodRaw("renameFile", [](const DynArgs& a) {
        // Null for the third argument means overwrite; keeping an existing target takes an
        // explicit false.
        return Dynamic(H::renameFile(argPath(a, 0), argPath(a, 1), argBool(a, 2, true)));
    });
    b.staticMethodRaw("createFold", [](const DynArgs& a) { return Dynamic(H::createFold(argPath(a, 0))); });
    b.staticMethodRaw("clearFold", [](const DynArgs& a) { return Dynamic(H::clearFold(argPath(a, 0))); });
    b.staticMethodRaw("deleteFold", [](const DynArgs& a) { return Dynamic(H::deleteFold(argPath(a, 0))); });
    b.staticMethodRaw("renameFold", [](const DynArgs& a) {
        return Dynamic(H::renameFold(argPath(a, 0), argPath(a, 1), argBool(a, 2, true)));
    });
    b.staticMethodRaw("runExe", [](const DynArgs& a) { return Dynamic(H::runExe(argPath(a, 0))); });
    b.staticMethodRaw("getAbsolutePath", [](const DynArgs& a) { return Dynamic(H::getAbsolutePath(argText(a, 0))); });
}
