/*
 * Removes abandoned temporaries, working on open directory descriptors rather than joined paths.
 * The working directory gets one flat pass in which a name must also belong to one of the
 * updater's own files; the client folder is walked to its full depth and there the form of the
 * name alone decides. Both passes list a folder, then unlink through one helper whose 1 or 0 adds
 * up through the recursion to the total.
 */
#include "src/LeftoverSweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "runtime/Trace.h"
#include "src/ClientFolder.h"
#include "src/FileHelper.h"
#include "src/Main.h"
#include "src/PathConst.h"
#include "src/StagedFile.h"
#include "src/SwapJournal.h"

namespace {
const char* const kLeftoverSweepSource = "src/LeftoverSweep";

using Entry = ClientFolder::Entry;

// The name is resolved against the listed folder's descriptor; `shown` only serves the messages
// and the fault check. A failed removal counts as 0 and does not stop the sweep.
int removeIn(int folder, const String& shown, const Entry& e) {
    if (!FileHelper::faultAllows("delete", shown + e.name)) return 0;
    if (::unlinkat(folder, e.name.c_str(), 0) != 0) {
        trace(kLeftoverSweepSource, __LINE__, "[Error] leftover could not be removed: " + shown + e.name);
        return 0;
    }
    trace(kLeftoverSweepSource, __LINE__, "removed leftover of an earlier run: " + shown + e.name);
    return 1;
}

// Every temporary below an open folder; subfolders are entered only as what they are,
// never through a link.
int sweepTree(int folder, const String& shown) {
    int removed = 0;
    std::vector<Entry> entries;
    ClientFolder::entriesOf(folder, entries);
    for (const Entry& e : entries) {
        if (e.type == DT_DIR) {
            // The flags repeat the type test: an entry exchanged for a link since the listing
            // fails to open and is skipped.
            int sub = ::openat(folder, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) continue;
            removed += sweepTree(sub, shown + e.name + "/");
            ::close(sub);
        } else if (e.type == DT_REG && StagedFile::isTemporarySibling(e.name)) {
            removed += removeIn(folder, shown, e);
        }
    }
    return removed;
}
}  // namespace

bool LeftoverSweep::isOwnTemporary(const String& entryName) {
    String of;
    if (!StagedFile::isTemporarySibling(entryName, &of)) return false;
    const String& client = PathConst::RUN_ORVANA_PARENT_FOLD_NAME;
    // For a client name of n characters at least n + 4 are required, so the prefix and ".zip"
    // cannot overlap and size() - 4 cannot wrap below zero.
    bool archive = of.size() >= client.size() + 4 && of.compare(0, client.size(), client) == 0 &&
                   of.compare(of.size() - 4, 4, ".zip") == 0;
    return archive || of == SwapJournal::JOURNAL_PATH || of == Main::DELETE_OLDUPDATE_CMD_NAME;
}

int LeftoverSweep::sweep() {
    int removed = 0;
    int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (here >= 0) {
        std::vector<Entry> entries;
        ClientFolder::entriesOf(here, entries);
        for (const Entry& e : entries)
            if (e.type == DT_REG && isOwnTemporary(e.name)) removed += removeIn(here, "", e);
        ::close(here);
    }
    // The client folder itself may be a link to where the client lives; below it nothing
    // is followed.
    int client = ::open(PathConst::RUN_ORVANA_PARENT_FOLD_NAME.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (client >= 0) {
        removed += sweepTree(client, PathConst::RUN_ORVANA_PARENT_PATH);
        ::close(client);
    }
    return removed;
}
