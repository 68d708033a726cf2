#pragma once
// The swap of an update as one transaction over the client folder. Around each target P
// the new content waits in P + "_temp"; the swap moves P to P + "_old" and P + "_temp" to
// P (a deletion only moves P away), with the file list as the last item, and only then
// deletes the "_old" files.
//
// Before the first rename the items are recorded in a journal outside the client folder;
// once every rename is done the journal is marked committed. A failure rolls every rename
// back at once. After a process was killed mid-swap, `recover` reads the journal and rolls
// back (not yet committed) or finishes (committed), so the folder ends fully at one version.
// Every step infers its state from the files present, so a recovery that is itself
// interrupted can simply run again.
#include <vector>
#include "runtime/Object.h"

class SwapJournal : public Object {
    RT_CLASS(SwapJournal)
public:
    // In the working directory, beside the client folder.
    static const String JOURNAL_PATH;

    struct Item {
        String path;            // P, below the working directory
        bool isDelete = false;  // the item removes P instead of replacing it
        bool flushed = false;   // P + "_temp" is on disk already (its folder entry may not be)
    };

    // False, with the folder as it was (staged files kept), when a staged file is missing,
    // a target is a folder, two items clash, or a step fails.
    static bool swap(const std::vector<Item>& items);
    // True when there was no journal or the interrupted swap has been resolved and the
    // journal removed; false when something could not be resolved (the journal stays, so
    // that the next start tries again).
    static bool recover();
    static bool hasJournal();
    // A path below the client folder that stays there: what a swap or a restore may write.
    static bool isSafeTarget(const String& path);
};
