/*
 * Reads the attributes of one file-list entry for the loader and the updater. Each accessor goes
 * through attribute(), which checks for null before the entry is used, so all of them fail the
 * same way. The numeric ones turn the text into an integer and fall back to a harmless answer when
 * that fails.
 */
#include "src/VersionHelper.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "src/FileHelper.h"

Dynamic VersionHelper::attribute(FastXML* entry, const char* name) {
    if (!entry) throwFault(Fault::NullObjectReference);
    return entry->getAttribute(name);
}

int VersionHelper::getFileSize(FastXML* entry) {
    Dynamic v = attribute(entry, "size");
    int32_t n = 0;
    // A negative number passes through unchanged: "-5" gives -5, so callers that add sizes up must
    // clamp it.
    if (v.isNull() || !FileHelper::readInt(v.toString(), n)) return 0;
    return n;
}

Dynamic VersionHelper::getDownUrl(FastXML* entry) { return attribute(entry, "uri"); }

Dynamic VersionHelper::getVersion(FastXML* entry) { return attribute(entry, "ver"); }

bool VersionHelper::isDelete(FastXML* entry) {
    Dynamic v = attribute(entry, "ver");
    int32_t n = 0;
    // An absent or unreadable "ver" is not a deletion; n starts at 0 and is compared only after a
    // successful reading.
    return !v.isNull() && FileHelper::readInt(v.toString(), n) && n == -1;
}

Dynamic VersionHelper::getFilePath(FastXML* entry) { return attribute(entry, "path"); }

RT_REGISTER_CLASS(VersionHelper, "VersionHelper", Object) {
    b.noFactory();
    b.staticMethod("getFileSize", &VersionHelper::getFileSize);
    b.staticMethod("getDownUrl", &VersionHelper::getDownUrl);
    b.staticMethod("getVersion", &VersionHelper::getVersion);
    b.staticMethod("isDelete", &VersionHelper::isDelete);
    b.staticMethod("getFilePath", &VersionHelper::getFilePath);
}
