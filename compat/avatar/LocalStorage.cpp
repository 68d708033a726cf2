/*
 * Keeps named text entries in one memory object and mirrors them to a JSON file. Setters and
 * removers change memory first and then, if asked, rewrite the whole file through a temporary
 * sibling. Loading replaces memory, while a save that comes before any load first merges the
 * file's entries in; gLoaded and gRemovedBeforeLoad exist for that one merge. Cookies take the
 * same path under a prefixed name. File write errors end in a trace and a false result, but a null
 * storage object makes writes and removals throw.
 */
#include "compat/avatar/LocalStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"

namespace {
constexpr const char* kLocalStorageSource = "compat/avatar/LocalStorage";
// The login client and older builds read this name; it never moves.
const String kFileName = "localStorage.zpk";
const String kCookiePrefix = "VelnCooking";
const String kBanner(64, '-');

// Set once the file has been read, by loadLocalStorage or by the first save.
bool gLoaded = false;
// Names removed before the file was read, so that a first save does not bring them back.
std::unordered_set<String> gRemovedBeforeLoad;

// Null when the storage, which is writable by name, no longer holds an object; callers have to
// test for it.
Object* storage() { return LocalStorage::localStorageInfo.asObject(); }

// Looks at the open fields first and then at the class's own members, so a member name of the
// storage's class also counts as present.
bool hasEntry(Object* o, const String& name) {
    if (!o) return false;
    if (OpenFields* f = o->openFields(); f && f->has(name)) return true;
    return o->getClass()->findMember(name) != nullptr;
}

Dynamic readEntry(const String& name) {
    Object* o = storage();
    return hasEntry(o, name) ? o->getField(name) : Dynamic();
}

// Values are kept as text: the number 5 becomes "5". Null is stored as null and not as the text
// "null".
void writeEntry(const String& name, const Dynamic& value) {
    if (LocalStorage::localStorageInfo.isNull()) throwFault(Fault::NullObjectReference);
    Dynamic text = value.isNull() ? Dynamic() : Dynamic(value.toString());
    LocalStorage::localStorageInfo.set(name, text);
}

// Takes the error number as an argument because cleanup calls such as close and unlink may change
// errno before the message is built.
String systemError(const char* what, const String& path, int err) {
    return String(what) + " failed: " + path + ": " + std::strerror(err);
}

// Writes text to a new owner-only temporary sibling, flushes it and renames it over path.
void writeOwnerOnly(const String& path, const String& text) {
    // mkstemp needs the six trailing X and overwrites them in place, so tmpl names the real file
    // afterwards. The file lies beside the target because rename cannot cross file systems.
    String tmpl = path + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());  // mode 0600
    if (fd < 0) throwValue(Dynamic(systemError("create", tmpl, errno)));
    const char* p = text.data();
    size_t left = text.size();
    // write may take fewer bytes than asked: with 10 left and 6 written, p moves on by 6 and 4
    // remain. An interrupted call is repeated, and a result of 0 is treated as EIO so that the
    // loop cannot spin.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(tmpl.c_str());
            throwValue(Dynamic(systemError("write", tmpl, err)));
        }
        p += n;
        left -= size_t(n);
    }
    // The data is flushed before the rename; otherwise a crash could leave the final name on a
    // file whose content never reached the disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        throwValue(Dynamic(systemError("write", tmpl, err)));
    }
    // rename swaps the name in one step, so a reader sees either the old file or the new one,
    // never a half-written one.
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        throwValue(Dynamic(systemError("rename", path, err)));
    }
}

// Moves an unusable storage file out of the way so that the next save cannot destroy it.
void setAside(const String& why) {
    // Tries ".bad", then ".bad.1", ".bad.2" and so on until a name is free; the search stops at
    // ".bad.999".
    String target = kFileName + ".bad";
    for (int n = 1; FileSystem::exists(target) && n < 1000; ++n) target = kFileName + ".bad." + std::to_string(n);
    try {
        FileSystem::rename(kFileName, target);
        trace(kLocalStorageSource, __LINE__, "[Error] " + kFileName + " is unusable (" + why + "); kept as " + target);
    } catch (const DynamicException& e) {
        // A failed move is only traced, so loading still goes on with an empty storage.
        trace(kLocalStorageSource, __LINE__, "[Error] " + kFileName + " is unusable (" + why + ") and could not be kept aside: " + e.what());
    }
}

// The file's storage object; null when the file is missing or unusable (then set aside).
Dynamic readFile();

// Returns a reference, so the null for a missing argument has to be a static that outlives the
// call.
const Dynamic& argAt(const DynArgs& a, size_t i) {
    static const Dynamic none;
    return i < a.size() ? a[i] : none;
}
// Only a given, non-null value that converts to false turns saving off.
bool saveFlag(const DynArgs& a, size_t i) { return i >= a.size() || a[i].isNull() || a[i].toBool(); }

Dynamic readFile() {
    if (!FileSystem::exists(kFileName)) return Dynamic();
    try {
        Dynamic v = Json::parse(FileSystem::readText(kFileName));
        // Valid JSON is not enough: an array or a number parses but cannot hold named entries, so
        // it is set aside too.
        if (v.as<DynamicObject>()) return v;
        setAside("not a JSON object");
    } catch (const DynamicException& e) {
        setAside(e.what());
    }
    return Dynamic();
}
}  // namespace

// Starts as an empty object, so entries can be written and read before the file is loaded.
Dynamic LocalStorage::localStorageInfo = Dynamic(make<DynamicObject>());
String LocalStorage::localStorageInfoPath = kFileName;

// Entries in memory that were not saved are dropped. The flag is set even if the file is missing
// or unusable, so later saves write memory as it is, without a merge.
void LocalStorage::loadLocalStorage() {
    gLoaded = true;
    gRemovedBeforeLoad.clear();
    Dynamic v = readFile();
    localStorageInfo = v.isNull() ? Dynamic(make<DynamicObject>()) : v;
}

bool LocalStorage::saveLocalStorage() {
    if (!gLoaded) {
        // Entries written before the file was read win over the file's; the rest are kept.
        gLoaded = true;
        Dynamic file = readFile();
        // Copies only names that memory neither holds nor had removed. With memory {a:"1"}, b
        // removed and file {a:"0", b:"2", c:"3"}, the result is {a:"1", c:"3"}.
        if (Object* o = storage(); o && !file.isNull()) {
            OpenFields* f = file.asObject()->openFields();
            for (const String& name : f ? f->names() : std::vector<String>{})
                if (!hasEntry(o, name) && !gRemovedBeforeLoad.count(name)) o->setField(name, f->get(name));
        }
        gRemovedBeforeLoad.clear();
    }
    // Stands outside the try, so only failures of the file step become false.
    String json = Json::stringify(localStorageInfo);
    try {
        writeOwnerOnly(kFileName, json);
        return true;
    } catch (const DynamicException& e) {
        trace(kLocalStorageSource, __LINE__, String("[Error] saveLocalStorage: ") + e.what());
        return false;
    }
}

// Null means either no entry or an entry holding null; isInLocalStorage tells the two apart.
Dynamic LocalStorage::getLocalStorage(const String& name) {
    Dynamic v = readEntry(name);
    return v.isNull() ? v : Dynamic(v.toString());
}

// The save's result is not passed on; memory keeps the new value even if the file could not be
// written.
void LocalStorage::setLocalStorage(const String& name, const Dynamic& value, bool save) {
    writeEntry(name, value);
    if (save) saveLocalStorage();
}

bool LocalStorage::isInLocalStorage(const String& name) { return hasEntry(storage(), name); }

Dynamic LocalStorage::getLocalStorageObject() { return localStorageInfo; }

void LocalStorage::removeLocalStorage(const String& name, bool save) {
    Object* o = storage();
    if (!o) throwFault(Fault::NullObjectReference);
    if (OpenFields* f = o->openFields()) f->remove(name);
    // Noted even when memory has no such entry, because the unread file may hold one that the
    // first save would bring back.
    if (!gLoaded) gRemovedBeforeLoad.insert(name);
    if (save) saveLocalStorage();
}

// The cookie "sid" is the entry "VelnCookingsid", so it also shows up among the plain entries.
Dynamic LocalStorage::getCookie(const String& name) { return getLocalStorage(kCookiePrefix + name); }

// Unlike setLocalStorage it has no way to skip the save.
bool LocalStorage::setCookie(const String& name, const Dynamic& value) {
    writeEntry(kCookiePrefix + name, value);
    return saveLocalStorage();
}

void LocalStorage::printAllStorageObject() {
    trace(kLocalStorageSource, 136, kBanner);
    if (Object* o = storage()) {
        for (const String& k : o->fieldNames()) {
            // Cookies carry session secrets: never in clear in the output.
            String value = k.rfind(kCookiePrefix, 0) == 0 ? String("******") : o->getField(k).toString();
            trace(kLocalStorageSource, 139, "key = " + k + " value = " + value);
        }
    }
    trace(kLocalStorageSource, 141, kBanner);
}

RT_REGISTER_CLASS(LocalStorage, "avatar.LocalStorage", Object) {
    b.noFactory();
    b.staticField("localStorageInfo", &LocalStorage::localStorageInfo);
    b.staticField("localStorageInfoPath", &LocalStorage::localStorageInfoPath);
    b.staticMethod("loadLocalStorage", &LocalStorage::loadLocalStorage);
    b.staticMethod("saveLocalStorage", &LocalStorage::saveLocalStorage);
    b.staticMethod("getLocalStorage", &LocalStorage::getLocalStorage);
    // A missing or null save flag means true.
    b.staticMethodRaw("setLocalStorage", [](const DynArgs& a) {
        LocalStorage::setLocalStorage(fromDynamic<String>(argAt(a, 0)), argAt(a, 1), saveFlag(a, 2));
        return Dynamic();
    });
    b.staticMethod("isInLocalStorage", &LocalStorage::isInLocalStorage);
    b.staticMethod("getLocalStorageObject", &LocalStorage::getLocalStorageObject);
    b.staticMethodRaw("removeLocalStorage", [](const DynArgs& a) {
        LocalStorage::removeLocalStorage(fromDynamic<String>(argAt(a, 0)), saveFlag(a, 1));
        return Dynamic();
    });
    b.staticMethod("getCookie", &LocalStorage::getCookie);
    b.staticMethod("setCookie", &LocalStorage::setCookie);
    b.staticMethod("printAllStorageObject", &LocalStorage::printAllStorageObject);
}
