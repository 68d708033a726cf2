#include "src/SwapJournal.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <set>

#include "runtime/ClassBuilder.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"
#include "src/FileHelper.h"
#include "src/PathConst.h"
#include "src/StagedFile.h"

namespace {
const char* const kSource = "src/SwapJournal";
void say(int line, const String& message) { trace(kSource, line, message); }
const String kTemp = "_temp";
const String kOld = "_old";
const char* const kSwapping = "swapping";
const char* const kCommitted = "committed";

struct Entry {
    SwapJournal::Item item;
    bool hadOriginal = false;
    mode_t mode = 0;  // of the file replaced, which its successor keeps
};

bool exists(const String& p) { return FileSystem::exists(p); }

bool writeJournal(const std::vector<Entry>& entries, const char* state) {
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
    say(__LINE__, "[Error] swap journal not written");
    return false;
}

// Undoes whatever part of one item's swap is done; nothing when none is.
bool rollBack(const Entry& e) {
    const String& p = e.item.path;
    String staged = p + kTemp, old = p + kOld;
    bool ok = true;
    if (e.item.isDelete) {
        if (e.hadOriginal && !exists(p) && exists(old)) ok = FileHelper::renameFile(old, p);
        return ok;
    }
    if (e.hadOriginal) {
        if (exists(p) && !exists(staged) && exists(old)) ok = FileHelper::renameFile(p, staged);
        if (ok && !exists(p) && exists(old)) ok = FileHelper::renameFile(old, p);
    } else if (exists(p) && !exists(staged)) {
        ok = FileHelper::renameFile(p, staged);
    }
    return ok;
}

// Completes one item of a committed swap: only the "_old" copy of a file that is in place
// (or that the item deletes) goes.
bool finish(const Entry& e) {
    const String& p = e.item.path;
    String staged = p + kTemp, old = p + kOld;
    bool ok = true;
    if (!e.item.isDelete && !exists(p) && exists(staged)) ok = FileHelper::renameFile(staged, p);
    if (ok && (e.item.isDelete || exists(p))) ok = FileHelper::deleteFile(old);
    return ok;
}

bool rollBackAll(const std::vector<Entry>& entries, size_t count) {
    bool ok = true;
    for (size_t i = count; i-- > 0;) ok = rollBack(entries[i]) && ok;
    return ok;
}

}  // namespace

bool SwapJournal::isSafeTarget(const String& path) {
    const String& prefix = PathConst::RUN_ORVANA_PARENT_PATH;
    return path.compare(0, prefix.size(), prefix) == 0 && FileHelper::isSafeRelativePath(path.substr(prefix.size()));
}

const String SwapJournal::JOURNAL_PATH = "OrvanaUpdate.swap";

bool SwapJournal::hasJournal() { return exists(JOURNAL_PATH); }

bool SwapJournal::swap(const std::vector<Item>& items) {
    // ---- Check: nothing is touched unless every item can be swapped ----
    std::vector<String> keys;
    keys.reserve(items.size());
    std::set<String> names;
    for (auto& it : items) {
        keys.push_back(FileHelper::normalizeRelative(it.path));
        if (!isSafeTarget(it.path) || !names.insert(keys.back()).second) {
            say(__LINE__, "[Error] swap refused, bad or repeated path: " + it.path);
            return false;
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (names.count(keys[i] + kTemp) || names.count(keys[i] + kOld)) {
            say(__LINE__, "[Error] swap refused, path clashes with a staged name: " + items[i].path);
            return false;
        }
    }
    if (hasJournal()) {
        say(__LINE__, "[Error] swap refused, an earlier swap is not recovered");
        return false;
    }
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (auto& it : items) {
        // One look-up per name: thousands of entries make these the bulk of the check.
        struct stat st {};
        Entry e{it, ::stat(it.path.c_str(), &st) == 0};
        if (e.hadOriginal && S_ISDIR(st.st_mode)) {
            say(__LINE__, "[Error] swap refused, target is a folder: " + it.path);
            return false;
        }
        if (e.hadOriginal) e.mode = st.st_mode & 07777;
        String staged = it.path + kTemp;
        if (!it.isDelete && (::stat(staged.c_str(), &st) != 0 || S_ISDIR(st.st_mode))) {
            say(__LINE__, "[Error] swap refused, staged file missing: " + staged);
            return false;
        }
        entries.push_back(std::move(e));
    }
    for (auto& e : entries) {
        if (!e.hadOriginal) continue;
        // An "_old" file beside an existing file is a leftover, never the only copy.
        if (!FileHelper::deleteFile(e.item.path + kOld)) return false;
        // The swapped-in file keeps the permission bits of the file it replaces.
        if (!e.item.isDelete) ::chmod((e.item.path + kTemp).c_str(), e.mode);
    }

    // ---- Swap, recorded first ----
    // One barrier makes every staged file durable before the journal can name them: those
    // not flushed ahead while the downloads ran, and the folders that hold them all.
    std::vector<String> staged, flushed;
    for (auto& e : entries)
        if (!e.item.isDelete) (e.item.flushed ? flushed : staged).push_back(e.item.path + kTemp);
    if (!StagedFile::syncAll(staged, flushed)) {
        say(__LINE__, "[Error] swap refused, the staged files could not be flushed");
        return false;
    }
    if (!writeJournal(entries, kSwapping)) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const String& p = e.item.path;
        bool ok = !e.hadOriginal || FileHelper::renameFile(p, p + kOld);
        if (ok && !e.item.isDelete) ok = FileHelper::renameFile(p + kTemp, p);
        if (!ok) {
            say(__LINE__, "[Error] swap failed at " + p + ", rolling back");
            bool undone = rollBackAll(entries, i + 1);
            if (undone) FileHelper::deleteFile(JOURNAL_PATH);
            return false;
        }
    }
    if (!writeJournal(entries, kCommitted)) {
        if (rollBackAll(entries, entries.size())) FileHelper::deleteFile(JOURNAL_PATH);
        return false;
    }

    // ---- Committed: the previous copies go ----
    // Every item is in place now, as just done: only the "_old" copies are left to remove.
    bool clean = true;
    for (auto& e : entries) clean = FileHelper::deleteFile(e.item.path + kOld) && clean;
    if (clean) FileHelper::deleteFile(JOURNAL_PATH);
    return true;
}

bool SwapJournal::recover() {
    if (!hasJournal()) return true;
    std::vector<Entry> entries;
    String state;
    try {
        nlohmann::json j = nlohmann::json::parse(FileSystem::readText(JOURNAL_PATH));
        state = j.at("state").get<String>();
        for (auto& it : j.at("items")) {
            Entry e;
            e.item.path = it.at("path").get<String>();
            e.item.isDelete = it.at("delete").get<bool>();
            e.hadOriginal = it.at("had").get<bool>();
            if (!isSafeTarget(e.item.path)) throw std::runtime_error("bad path " + e.item.path);
            entries.push_back(std::move(e));
        }
        if (state != kSwapping && state != kCommitted) throw std::runtime_error("bad state " + state);
    } catch (const std::exception& e) {
        say(__LINE__, String("[Error] swap journal unreadable: ") + e.what());
        return false;
    }
    bool ok = true;
    if (state == kCommitted) {
        say(__LINE__, "recover: finishing a committed swap");
        for (auto& e : entries) ok = finish(e) && ok;
    } else {
        say(__LINE__, "recover: rolling back an interrupted swap");
        ok = rollBackAll(entries, entries.size());
        // The abandoned run's staged files go too; the next run downloads again.
        if (ok)
            for (auto& e : entries) ok = FileHelper::deleteFile(e.item.path + kTemp) && ok;
    }
    if (ok) ok = FileHelper::deleteFile(JOURNAL_PATH);
    return ok;
}

RT_REGISTER_CLASS(SwapJournal, "SwapJournal", Object) {
    b.noFactory();
    b.staticConst("JOURNAL_PATH", &SwapJournal::JOURNAL_PATH);
    b.staticMethod("recover", &SwapJournal::recover);
    b.staticMethod("hasJournal", &SwapJournal::hasJournal);
}
