#pragma once
// Accessors of one entry of a file list: an element whose attributes "path", "uri",
// "size" and "ver" describe one file of a release. A null entry raises the runtime's
// null-object fault.
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"

class VersionHelper : public Object {
    RT_CLASS(VersionHelper)
public:
    // "size" through the runtime's integer reading; 0 when absent or not a number.
    static int getFileSize(FastXML* entry);
    // "uri", unchanged (null when absent).
    static Dynamic getDownUrl(FastXML* entry);
    // "ver", unchanged (null when absent).
    static Dynamic getVersion(FastXML* entry);
    // "ver" reads as the integer -1: the file is to be removed.
    static bool isDelete(FastXML* entry);
    // "path", unchanged (null when absent).
    static Dynamic getFilePath(FastXML* entry);

    // The text of an attribute, or null.
    static Dynamic attribute(FastXML* entry, const char* name);
};
