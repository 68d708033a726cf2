/*
 * Defines the string constants behind the updater's file and folder names, builds two composite
 * paths from them, and registers the strings and the numeric constants with the runtime's class
 * table. The numbers have their values in the class declaration, so they appear here just as
 * addresses to register. The two path builders read the string constants at call time, so they
 * must not be called from another source file's static initializer, which may run before these
 * strings are constructed.
 */
#include "src/PathConst.h"

#include "runtime/ClassBuilder.h"

const String PathConst::RORIDI_FILE_NAME_STR = "rORIDI.xml";
const String PathConst::VER_FILE_NAME_STR = "ver.zpk";
const String PathConst::SPLITE_PATH_STRING = "/";
// Climbs one folder from wherever it is resolved, unlike the client paths below, which start
// inside the current one.
const String PathConst::RUN_ORVANA_LOGIN_PATH = "../OrvanaLogin.exe";
const String PathConst::RUN_ORVANA_PARENT_FOLD_NAME = "Orvana";
// Repeats the folder name above with a trailing slash. The two are separate literals, so a rename
// has to change both.
const String PathConst::RUN_ORVANA_PARENT_PATH = "Orvana/";
const String PathConst::RUN_ORVANA_PATH = "Orvana.exe";
// The real suffixes are held without their dot, which is a constant of its own.
const String PathConst::FILE_REAL_SUFFIX_XML = "xml";
const String PathConst::FILE_REAL_SUFFIX_JSON = "json";
const String PathConst::FILE_REAL_SUFFIX_EXE = "exe";
const String PathConst::FILE_REAL_SUFFIX_ICO = "ico";
const String PathConst::FILE_REAL_SUFFIX_NDLL = "ndll";
const String PathConst::FILE_DIVISION_STRING = ".";
const String PathConst::VER_SUFFIX_STRING = "zip";
const String PathConst::VER_DIVISION_STRING = ".";
// Compressed counterparts of the real suffixes above, in the same order: xml pairs with zpkx, json
// with zpkj, and so on. A new file type needs an entry in both groups and a registration below.
const String PathConst::FILE_ZIP_SUFFIX_XML = "zpkx";
const String PathConst::FILE_ZIP_SUFFIX_JSON = "zpkj";
const String PathConst::FILE_ZIP_SUFFIX_EXE = "zpke";
const String PathConst::FILE_ZIP_SUFFIX_ICO = "zpki";
const String PathConst::FILE_ZIP_SUFFIX_NDLL = "zpkn";
const String PathConst::UPDATE_FAIL_REDOWN_URL = "";

// The "/assets/" part is written out here and not taken from a constant, so moving the list inside
// the client folder means editing this line.
String PathConst::installedListPath() { return RUN_ORVANA_PARENT_FOLD_NAME + "/assets/" + VER_FILE_NAME_STR; }

// Version "2.1" gives "Orvana2.1.zip". Nothing separates the folder name from the version, and the
// version is not checked, so an empty one gives "Orvana.zip".
String PathConst::backupArchiveName(const String& version) {
    return RUN_ORVANA_PARENT_FOLD_NAME + version + VER_DIVISION_STRING + VER_SUFFIX_STRING;
}

namespace {
// Registration needs an address; constexpr members have one in C++17 and later.
template <class T>
const T* addr(const T& v) { return &v; }
}  // namespace

// Each entry ties a name in quotes to a member's address. The compiler does not check that the two
// agree, so renaming a constant means changing its string as well. The members are statics, so the
// addresses stay valid until the program ends.
RT_REGISTER_CLASS(PathConst, "PathConst", Object) {
    b.noFactory();
    b.staticConst("RORIDI_FILE_NAME_STR", &PathConst::RORIDI_FILE_NAME_STR);
    b.staticConst("VER_FILE_NAME_STR", &PathConst::VER_FILE_NAME_STR);
    b.staticConst("SPLITE_PATH_STRING", &PathConst::SPLITE_PATH_STRING);
    b.staticConst("RUN_ORVANA_LOGIN_PATH", &PathConst::RUN_ORVANA_LOGIN_PATH);
    b.staticConst("RUN_ORVANA_PARENT_FOLD_NAME", &PathConst::RUN_ORVANA_PARENT_FOLD_NAME);
    b.staticConst("RUN_ORVANA_PARENT_PATH", &PathConst::RUN_ORVANA_PARENT_PATH);
    b.staticConst("RUN_ORVANA_PATH", &PathConst::RUN_ORVANA_PATH);
    b.staticConst("FILE_REAL_SUFFIX_XML", &PathConst::FILE_REAL_SUFFIX_XML);
    b.staticConst("FILE_REAL_SUFFIX_JSON", &PathConst::FILE_REAL_SUFFIX_JSON);
    b.staticConst("FILE_REAL_SUFFIX_EXE", &PathConst::FILE_REAL_SUFFIX_EXE);
    b.staticConst("FILE_REAL_SUFFIX_ICO", &PathConst::FILE_REAL_SUFFIX_ICO);
    b.staticConst("FILE_REAL_SUFFIX_NDLL", &PathConst::FILE_REAL_SUFFIX_NDLL);
    b.staticConst("FILE_DIVISION_STRING", &PathConst::FILE_DIVISION_STRING);
    b.staticConst("VER_SUFFIX_STRING", &PathConst::VER_SUFFIX_STRING);
    b.staticConst("VER_DIVISION_STRING", &PathConst::VER_DIVISION_STRING);
    b.staticConst("FILE_ZIP_SUFFIX_XML", &PathConst::FILE_ZIP_SUFFIX_XML);
    b.staticConst("FILE_ZIP_SUFFIX_JSON", &PathConst::FILE_ZIP_SUFFIX_JSON);
    b.staticConst("FILE_ZIP_SUFFIX_EXE", &PathConst::FILE_ZIP_SUFFIX_EXE);
    b.staticConst("FILE_ZIP_SUFFIX_ICO", &PathConst::FILE_ZIP_SUFFIX_ICO);
    b.staticConst("FILE_ZIP_SUFFIX_NDLL", &PathConst::FILE_ZIP_SUFFIX_NDLL);
    b.staticConst("UPDATE_FAIL_REDOWN_URL", &PathConst::UPDATE_FAIL_REDOWN_URL);

    // The helper takes a reference and deduces the type, so int and double constants both pass
    // through it. Hand it the member itself: a literal or a converted value would be a temporary,
    // and its address would dangle.
    b.staticConst("PATH_DECODE_INDEX", addr(PathConst::PATH_DECODE_INDEX));
    b.staticConst("PATH_UPDATE_INDEX", addr(PathConst::PATH_UPDATE_INDEX));
    b.staticConst("STEP_DECODEING_MAX_PERCENT", addr(PathConst::STEP_DECODEING_MAX_PERCENT));
    b.staticConst("STEP_DECODE_REPLACE_MAX_PERCENT", addr(PathConst::STEP_DECODE_REPLACE_MAX_PERCENT));
    b.staticConst("STEP_DECODE_ALL_MAX_PERCENT", addr(PathConst::STEP_DECODE_ALL_MAX_PERCENT));
    // The update path's limits are running totals, not shares: backup ends at 50, the check at 55,
    // the download at 95 and the replacement at 100, so the download spans 40 points.
    b.staticConst("STEP_BACKUP_MAX_PERCENT", addr(PathConst::STEP_BACKUP_MAX_PERCENT));
    b.staticConst("STEP_UPDATE_CHECK_MAX_PERCENT", addr(PathConst::STEP_UPDATE_CHECK_MAX_PERCENT));
    b.staticConst("STEP_UPDATE_DOWNLOAD_MAX_PERCENT", addr(PathConst::STEP_UPDATE_DOWNLOAD_MAX_PERCENT));
    b.staticConst("STEP_UPDATE_REPLACE_MAX_PERCENT", addr(PathConst::STEP_UPDATE_REPLACE_MAX_PERCENT));
    b.staticConst("STEP_UPDATE_ALL_MAX_PERCENT", addr(PathConst::STEP_UPDATE_ALL_MAX_PERCENT));
    b.staticConst("STEP_DECODE_INDEX_ZERO", addr(PathConst::STEP_DECODE_INDEX_ZERO));
    b.staticConst("STEP_DECODE_INDEX_ONE", addr(PathConst::STEP_DECODE_INDEX_ONE));
    b.staticConst("STEP_DECODE_INDEX_ONE_PERCENT", addr(PathConst::STEP_DECODE_INDEX_ONE_PERCENT));
    b.staticConst("STEP_UPDATE_INDEX_ZERO", addr(PathConst::STEP_UPDATE_INDEX_ZERO));
    b.staticConst("STEP_UPDATE_INDEX_ONE", addr(PathConst::STEP_UPDATE_INDEX_ONE));
    b.staticConst("STEP_UPDATE_INDEX_ONE_PERCENT", addr(PathConst::STEP_UPDATE_INDEX_ONE_PERCENT));
    b.staticConst("ERROR_VIEW_BACKUP", addr(PathConst::ERROR_VIEW_BACKUP));
    b.staticConst("ERROR_VIEW_UPDATE", addr(PathConst::ERROR_VIEW_UPDATE));
    b.staticConst("ERROR_VIEW_DECODE", addr(PathConst::ERROR_VIEW_DECODE));
    b.staticConst("ERROR_VIEW_READ_IIMFIL", addr(PathConst::ERROR_VIEW_READ_IIMFIL));
    b.staticConst("rORIDI_NODE_CONFIG_INDEX", addr(PathConst::rORIDI_NODE_CONFIG_INDEX));
    b.staticConst("rORIDI_NODE_MINVER_INDEX", addr(PathConst::rORIDI_NODE_MINVER_INDEX));
    b.staticConst("rORIDI_NODE_OPENVER_INDEX", addr(PathConst::rORIDI_NODE_OPENVER_INDEX));
}
