#include "src/SwapJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <set>

#include "runtime/ClassBuilder.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"
#include "src/ClientFolder.h"
#include "src/FileHelper.h"
#include "src/PathConst.h"
#include "src/StagedFile.h"

namespace {
const char* const kSwapJournalSource = "src/SwapJournal";
void saySwapJournal(int line, const String& message) { trace(kSwapJournalSource, line, message); }
const String kTemp = "_temp";
const String kOld = "_old";
const char* const kSwapping = "swapping";
const char* const kCommitted = "committed";

struct SwapJournalEntry {
    SwapJournal::Item item;
    String folder, name;  // below the client folder, where the item's three names lie
    bool hadOriginal = false;
    bool keepMode = false;
    mode_t mode = 0;  // of the file replaced, which its successor keeps
};

// The names of one entry, handled in its folder as looked up beneath the client folder:
// links among them are entries like any other, never followed.
class Names {
public:
    Names(const SwapJournalEntry& e, const ClientFolder::Folder& folder) : _e(e), _folder(folder), _dir(folder->fd()) {}
    bool has(const String& suffix, struct stat* st = nullptr) const {
        struct stat ignored {};
        return ::fstatat(_dir, (_e.name + suffix).c_str(), st ? st : &ignored, AT_SYMLINK_NOFOLLOW) == 0;
    }
    bool move(const String& from, const String& to) const {
        if (!FileHelper::faultAllows("rename", _e.item.path + from)) return false;
        return ::renameat(_dir, (_e.name + from).c_str(), _dir, (_e.name + to).c_str()) == 0;
    }
    // True also when there was nothing to remove.
    bool remove(const String& suffix) const {
        if (!FileHelper::faultAllows("delete", _e.item.path + suffix)) return false;
        return ::unlinkat(_dir, (_e.name + suffix).c_str(), 0) == 0 || errno == ENOENT;
    }
    int dir() const { return _dir; }

private:
    const SwapJournalEntry& _e;
    ClientFolder::Folder _folder;
    int _dir;
};

// Runs step on the entry's names; a folder that is gone holds none of them (answered by
// absent), one that can only be reached out of the client folder is a failure.
template <class Step>
bool inFolder(ClientFolder& client, const SwapJournalEntry& e, bool absent, Step step) {
    ClientFolder::Folder folder = client.folder(e.folder);
    if (!folder) return errno == ENOENT ? absent : false;
    return step(Names(e, folder));
}

bool writeJournal(const std::vector<SwapJournalEntry>& entries, const char* state) {
    if (!FileHelper::faultAllows("write", SwapJournal::JOURNAL_PATH)) return false;
    nlohmann::json j;
    j["state"] = state;
    j["items"] = nlohmann::json::array();
    for (auto& e : entries)
        j["items"].push_back({{"path", e.item.path}, {"delete", e.item.isDelete}, {"had", e.hadOriginal}});
    String text = j.dump();
    // Written beside its name, flushed, renamed into place: the journal is whole or absent.
    StagedFile out(SwapJournal::JOURNAL_PATH);
    out.write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (out.commit(true)) return true;
    saySwapJournal(__LINE__, "[Error] swap journal not written");
    return false;
}

// Undoes whatever part of one item's swap is done; nothing when none is.
bool rollBack(ClientFolder& client, const SwapJournalEntry& e) {
    return inFolder(client, e, true, [&](const Names& n) {
        bool ok = true;
        if (e.item.isDelete) {
            if (e.hadOriginal && !n.has("") && n.has(kOld)) ok = n.move(kOld, "");
            return ok;
        }
        if (e.hadOriginal) {
            if (n.has("") && !n.has(kTemp) && n.has(kOld)) ok = n.move("", kTemp);
            if (ok && !n.has("") && n.has(kOld)) ok = n.move(kOld, "");
        } else if (n.has("") && !n.has(kTemp)) {
            ok = n.move("", kTemp);
        }
        return ok;
    });
}

// Completes one item of a committed swap: only the "_old" copy of a file that is in place
// (or that the item deletes) goes.
bool finish(ClientFolder& client, const SwapJournalEntry& e) {
    return inFolder(client, e, true, [&](const Names& n) {
        bool ok = true;
        if (!e.item.isDelete && !n.has("") && n.has(kTemp)) ok = n.move(kTemp, "");
        if (ok && (e.item.isDelete || n.has(""))) ok = n.remove(kOld);
        return ok;
    });
}

bool rollBackAll(ClientFolder& client, const std::vector<SwapJournalEntry>& entries, size_t count) {
    bool ok = true;
    for (size_t i = count; i-- > 0;) ok = rollBack(client, entries[i]) && ok;
    return ok;
}

}  // namespace

bool SwapJournal::isSafeTarget(const String& path) {
    const String& prefix = PathConst::RUN_ORVANA_PARENT_PATH;
    return path.compare(0, prefix.size(), prefix) == 0 && FileHelper::isSafeRelativePath(path.substr(prefix.size()));
}

const String SwapJournal::JOURNAL_PATH = "OrvanaUpdate.swap";

bool SwapJournal::hasJournal() { return FileSystem::exists(JOURNAL_PATH); }

bool SwapJournal::swap(const std::vector<Item>& items) {
    // ---- Check: nothing is touched unless every item can be swapped ----
    std::vector<SwapJournalEntry> entries;
    entries.reserve(items.size());
    std::set<String> names;
    for (auto& it : items) {
        SwapJournalEntry e;
        e.item = it;
        if (!isSafeTarget(it.path) || !ClientFolder::split(it.path, e.folder, e.name) ||
            !names.insert(e.folder.empty() ? e.name : e.folder + "/" + e.name).second) {
            saySwapJournal(__LINE__, "[Error] swap refused, bad or repeated path: " + it.path);
            return false;
        }
        entries.push_back(std::move(e));
    }
    for (auto& e : entries) {
        String key = e.folder.empty() ? e.name : e.folder + "/" + e.name;
        if (names.count(key + kTemp) || names.count(key + kOld)) {
            saySwapJournal(__LINE__, "[Error] swap refused, path clashes with a staged name: " + e.item.path);
            return false;
        }
    }
    if (hasJournal()) {
        saySwapJournal(__LINE__, "[Error] swap refused, an earlier swap is not recovered");
        return false;
    }
    ClientFolder client;
    for (auto& e : entries) {
        ClientFolder::Folder folder = client.folder(e.folder);
        if (!folder) {
            saySwapJournal(__LINE__, ClientFolder::leavesFolder(errno)
                              ? "[Error] swap refused, path leaves the client folder through a link: " + e.item.path
                              : "[Error] swap refused, folder missing: " + e.item.path);
            return false;
        }
        // One look-up per name: thousands of entries make these the bulk of the check.
        Names n(e, folder);
        struct stat st {};
        e.hadOriginal = n.has("", &st);
        if (e.hadOriginal && S_ISDIR(st.st_mode)) {
            saySwapJournal(__LINE__, "[Error] swap refused, target is a folder: " + e.item.path);
            return false;
        }
        // A link in the target's place is replaced, and passes no permission bits on.
        e.keepMode = e.hadOriginal && S_ISREG(st.st_mode);
        if (e.keepMode) e.mode = st.st_mode & 07777;
        if (!e.item.isDelete && (!n.has(kTemp, &st) || !S_ISREG(st.st_mode))) {
            saySwapJournal(__LINE__, "[Error] swap refused, staged file missing: " + e.item.path + kTemp);
            return false;
        }
    }
    for (auto& e : entries) {
        if (!e.hadOriginal) continue;
        bool ok = inFolder(client, e, false, [&](const Names& n) {
            // An "_old" file beside an existing file is a leftover, never the only copy.
            if (!n.remove(kOld)) return false;
            // The swapped-in file keeps the permission bits of the file it replaces.
            if (e.keepMode && !e.item.isDelete) ::fchmodat(n.dir(), (e.name + kTemp).c_str(), e.mode, 0);
            return true;
        });
        if (!ok) return false;
    }

    // ---- Swap, recorded first ----
    // One barrier makes every staged file durable before the journal can name them: those
    // not flushed ahead while the downloads ran, and the folders that hold them all.
    std::vector<const SwapJournalEntry*> unflushed;
    std::set<String> folders;
    for (auto& e : entries) {
        if (e.item.isDelete) continue;
        folders.insert(e.folder);
        if (!e.item.flushed) unflushed.push_back(&e);
    }
    bool durable = StagedFile::flushAll(unflushed.size(), [&](size_t i) {
        const SwapJournalEntry& e = *unflushed[i];
        ClientFolder::Folder folder = client.folder(e.folder);
        return folder ? ::openat(folder->fd(), (e.name + kTemp).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
    });
    for (auto& f : folders) durable = client.sync(f) && durable;
    if (!durable) {
        saySwapJournal(__LINE__, "[Error] swap refused, the staged files could not be flushed");
        return false;
    }
    if (!writeJournal(entries, kSwapping)) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const SwapJournalEntry& e = entries[i];
        bool ok = inFolder(client, e, false, [&](const Names& n) {
            bool moved = !e.hadOriginal || n.move("", kOld);
            return moved && (e.item.isDelete || n.move(kTemp, ""));
        });
        if (!ok) {
            saySwapJournal(__LINE__, "[Error] swap failed at " + e.item.path + ", rolling back");
            if (rollBackAll(client, entries, i + 1)) FileHelper::deleteFile(JOURNAL_PATH);
            return false;
        }
    }
    if (!writeJournal(entries, kCommitted)) {
        if (rollBackAll(client, entries, entries.size())) FileHelper::deleteFile(JOURNAL_PATH);
        return false;
    }

    // ---- Committed: the previous copies go ----
    // Every item is in place now, as just done: only the "_old" copies are left to remove.
    bool clean = true;
    for (auto& e : entries)
        if (e.hadOriginal) clean = inFolder(client, e, false, [&](const Names& n) { return n.remove(kOld); }) && clean;
    if (clean) FileHelper::deleteFile(JOURNAL_PATH);
    return true;
}

bool SwapJournal::recover() {
    if (!hasJournal()) return true;
    std::vector<SwapJournalEntry> entries;
    String state;
    try {
        nlohmann::json j = nlohmann::json::parse(FileSystem::readText(JOURNAL_PATH));
        state = j.at("state").get<String>();
        for (auto& it : j.at("items")) {
            SwapJournalEntry e;
            e.item.path = it.at("path").get<String>();
            e.item.isDelete = it.at("delete").get<bool>();
            e.hadOriginal = it.at("had").get<bool>();
            if (!isSafeTarget(e.item.path) || !ClientFolder::split(e.item.path, e.folder, e.name))
                throw std::runtime_error("bad path " + e.item.path);
            entries.push_back(std::move(e));
        }
        if (state != kSwapping && state != kCommitted) throw std::runtime_error("bad state " + state);
    } catch (const std::exception& e) {
        saySwapJournal(__LINE__, String("[Error] swap journal unreadable: ") + e.what());
        return false;
    }
    ClientFolder client;
    bool ok = true;
    if (state == kCommitted) {
        saySwapJournal(__LINE__, "recover: finishing a committed swap");
        for (auto& e : entries) ok = finish(client, e) && ok;
    } else {
        saySwapJournal(__LINE__, "recover: rolling back an interrupted swap");
        ok = rollBackAll(client, entries, entries.size());
        // The abandoned run's staged files go too; the next run downloads again.
        if (ok)
            for (auto& e : entries)
                ok = inFolder(client, e, true, [&](const Names& n) { return n.remove(kTemp); }) && ok;
    }
    if (ok) ok = FileHelper::deleteFile(JOURNAL_PATH);
    if (!ok) saySwapJournal(__LINE__, "[Error] recover: the interrupted swap could not be resolved yet");
    return ok;
}

RT_REGISTER_CLASS(SwapJournal, "SwapJournal", Object) {
    b.noFactory();
    b.staticConst("JOURNAL_PATH", &SwapJournal::JOURNAL_PATH);
    b.staticMethod("recover", &SwapJournal::recover);
    b.staticMethod("hasJournal", &SwapJournal::hasJournal);
}
