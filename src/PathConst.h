#pragma once
// The updater's fixed names and numbers: files and folders every run touches, the real and
// compressed suffix pairs, the two run paths with their steps and stage limits, the error
// view types and the positions of the installation description's nodes. Statics only.
#include "runtime/Object.h"

class PathConst : public Object {
    RT_CLASS(PathConst)
public:
    // ---- Names ----
    static const String RORIDI_FILE_NAME_STR;
    static const String VER_FILE_NAME_STR;
    static const String SPLITE_PATH_STRING;
    static const String RUN_ORVANA_LOGIN_PATH;
    static const String RUN_ORVANA_PARENT_FOLD_NAME;
    static const String RUN_ORVANA_PARENT_PATH;
    static const String RUN_ORVANA_PATH;
    static const String FILE_REAL_SUFFIX_XML;
    static const String FILE_REAL_SUFFIX_JSON;
    static const String FILE_REAL_SUFFIX_EXE;
    static const String FILE_REAL_SUFFIX_ICO;
    static const String FILE_REAL_SUFFIX_NDLL;
    static const String FILE_DIVISION_STRING;
    static const String VER_SUFFIX_STRING;
    static const String VER_DIVISION_STRING;
    static const String FILE_ZIP_SUFFIX_XML;
    static const String FILE_ZIP_SUFFIX_JSON;
    static const String FILE_ZIP_SUFFIX_EXE;
    static const String FILE_ZIP_SUFFIX_ICO;
    static const String FILE_ZIP_SUFFIX_NDLL;
    static const String UPDATE_FAIL_REDOWN_URL;

    // ---- Run paths, steps and stage limits ----
    static constexpr int PATH_DECODE_INDEX = 0;
    static constexpr int PATH_UPDATE_INDEX = 1;
    static constexpr int STEP_DECODEING_MAX_PERCENT = 80;
    static constexpr int STEP_DECODE_REPLACE_MAX_PERCENT = 100;
    static constexpr int STEP_DECODE_ALL_MAX_PERCENT = 100;
    static constexpr int STEP_BACKUP_MAX_PERCENT = 50;
    static constexpr int STEP_UPDATE_CHECK_MAX_PERCENT = 55;
    static constexpr int STEP_UPDATE_DOWNLOAD_MAX_PERCENT = 95;
    static constexpr int STEP_UPDATE_REPLACE_MAX_PERCENT = 100;
    static constexpr int STEP_UPDATE_ALL_MAX_PERCENT = 100;
    static constexpr int STEP_DECODE_INDEX_ZERO = 0;
    static constexpr int STEP_DECODE_INDEX_ONE = 1;
    static constexpr double STEP_DECODE_INDEX_ONE_PERCENT = 0.5;
    static constexpr int STEP_UPDATE_INDEX_ZERO = 0;
    static constexpr int STEP_UPDATE_INDEX_ONE = 1;
    static constexpr double STEP_UPDATE_INDEX_ONE_PERCENT = 0.8;

    // ---- Error view types ----
    static constexpr int ERROR_VIEW_BACKUP = 0;
    static constexpr int ERROR_VIEW_UPDATE = 1;
    static constexpr int ERROR_VIEW_DECODE = 2;
    static constexpr int ERROR_VIEW_READ_IIMFIL = 3;

    // ---- Nodes of the installation description, by position ----
    static constexpr int rORIDI_NODE_CONFIG_INDEX = 0;
    static constexpr int rORIDI_NODE_MINVER_INDEX = 1;
    static constexpr int rORIDI_NODE_OPENVER_INDEX = 2;

    // ---- Derived names ----
    // "Orvana/assets/ver.zpk"
    static String installedListPath();
    // "Orvana" + version + ".zip"
    static String backupArchiveName(const String& version);
};
