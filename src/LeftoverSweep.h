#pragma once
// What a killed run leaves behind besides its staged files: the hidden temporaries
// (".<name>.tmp-<pid>-<n>", StagedFile::temporarySibling) under which the backup archive,
// the swap journal and every file that is staged or restored in the client folder are
// written before they take their names. Only a run that holds the update lock sweeps, so
// none of them can belong to a copy still at work.
#include "runtime/Dynamic.h"

class LeftoverSweep {
public:
    // Removes them from the working directory (temporaries of the updater's own files
    // there) and from the whole client folder, never following a link out of it. Answers
    // how many went; each is traced.
    static int sweep();
    // Whether a working-directory entry is a temporary of one of the updater's own files:
    // a backup archive, the swap journal or the batch file.
    static bool isOwnTemporary(const String& entryName);
};
