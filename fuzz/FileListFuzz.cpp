// The file list and its path rule: any list text either fails to parse or gives entries
// whose accepted paths name a file strictly below the client folder, never the list itself.
#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "compat/FastXMLList.h"
#include "src/PathConst.h"
#include "src/SwapJournal.h"
#include "src/Updater.h"
#include "src/VersionHelper.h"
#include "src/VersionLoader.h"

namespace {

// Takes an Updater whose hasSafePath() said yes and tests that answer independently, on the local
// path; the first broken rule aborts the run through finding().
void checkAccepted(const Updater& u) {
    // Normalising is purely textual, so ".." is resolved without the file existing:
    // "Orvana/a/../../x" becomes "x" and fails the prefix test below.
    fuzz::fs::path p = fuzz::fs::path(u.get_localDesPath()).lexically_normal();
    std::string s = p.string();
    // "Orvana/" is seven characters long, so a size of 7 means the client folder itself with
    // nothing named below it.
    if (s.rfind("Orvana/", 0) != 0 || s.size() == 7)
        fuzz::finding("accepted path leaves the client folder: " + u.get_desPath());
    std::string name = p.filename().string();
    if (name.empty() || name == "." || name == "..") fuzz::finding("accepted path names no file: " + u.get_desPath());
    // The list's "_temp" and "_old" neighbours are refused too, as an entry landing there would
    // collide with the list's own staged or backup copy.
    if (s == PathConst::installedListPath() || s == PathConst::installedListPath() + "_temp" ||
        s == PathConst::installedListPath() + "_old")
        fuzz::finding("accepted path is the file list: " + u.get_desPath());
    // The swap has its own path check; target, staged and backup names must all pass it, or an
    // accepted entry could not be swapped in.
    if (!SwapJournal::isSafeTarget(u.get_localDesPath()) || !SwapJournal::isSafeTarget(u.get_newTempPath()) ||
        !SwapJournal::isSafeTarget(u.get_oldTempPath()))
        fuzz::finding("accepted path is refused by the swap: " + u.get_desPath());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    String text(reinterpret_cast<const char*>(data), size);
    Ref<FastXML> root;
    try {
        root = VersionLoader::parseList(text);
    } catch (const DynamicException&) {
        // Refusing the text is a correct outcome, so it ends the input quietly.
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
    Ref<FastXMLList> entries = root->getChildren("*");
    for (int i = 0, n = entries->length(); i < n; ++i) {
        Ref<FastXML> entry = entries->get(i);
        if (entry->getAttribute(VersionLoader::KEY_ATTRIBUTE_NAME).isNull()) continue;
        // The results of these two calls are dropped: they run only to show that odd attribute
        // values do not crash them.
        VersionHelper::getFileSize(entry.get());
        VersionHelper::isDelete(entry.get());
        auto u = make<Updater>(entry, nullptr, "http://127.0.0.1:9/", "1");
        if (u->hasSafePath()) checkAccepted(*u);
    }
    return 0;
}
