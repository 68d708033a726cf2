// Recovery of an interrupted swap from any journal text: it touches nothing outside the
// client folder (the journal itself aside) and never follows a path out of it.
#include <fstream>

#include "FuzzSupport.h"
#include "src/SwapJournal.h"

namespace {
void put(const std::string& path, const std::string& text) {
    auto parent = fuzz::fs::path(path).parent_path();
    if (!parent.empty()) fuzz::fs::create_directories(parent);
    std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    static fuzz::Sandbox box("swap");
    box.fresh();
    // A client mid-swap, and files beside it that recovery must leave alone.
    put("Orvana/a.txt", "a");
    put("Orvana/a.txt_old", "old a");
    put("Orvana/b.txt_temp", "new b");
    put("Orvana/sub/c.txt", "c");
    put("beside.txt", "beside");
    put("beside.txt_temp", "beside staged");
    put("beside.txt_old", "beside old");
    put("OrvanaUpdate", "updater");
    put(SwapJournal::JOURNAL_PATH, std::string(reinterpret_cast<const char*>(data), size));
    auto before = fuzz::listing(box.inner());
    bool ok = SwapJournal::recover();
    auto after = fuzz::listing(box.inner());
    for (auto* side : {&before, &after})
        for (auto it = side->begin(); it != side->end();) {
            if (it->first == "Orvana" || it->first.rfind("Orvana/", 0) == 0 || it->first == SwapJournal::JOURNAL_PATH)
                it = side->erase(it);
            else
                ++it;
        }
    if (before != after) fuzz::finding("recovery changed something outside the client folder");
    if (ok && fuzz::fs::exists(SwapJournal::JOURNAL_PATH)) fuzz::finding("recovery reported done but kept the journal");
    if (fuzz::listing(box.outer()).size() != fuzz::listing(box.inner()).size() + 1)
        fuzz::finding("recovery wrote outside its folder");
    return 0;
}
