// Restore of a backup archive into a private folder: whatever the archive holds, nothing is
// written beside the client folder or outside the sandbox.
#include <fstream>

#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "src/FileHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    static fuzz::Sandbox box("restore");
    box.fresh();
    {
        std::ofstream f("backup.zip", std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    auto outerBefore = fuzz::listing(box.outer().parent_path() / box.outer().filename());
    try {
        FileHelper::foldDecode("backup.zip", nullptr);
    } catch (const DynamicException&) {
    } catch (const std::exception&) {
    }
    for (auto& [path, kind] : fuzz::listing(box.inner())) {
        if (path == "backup.zip") continue;
        if (path != "Orvana" && path.rfind("Orvana/", 0) != 0) fuzz::finding("restore wrote beside the client folder: " + path);
        if (kind == "symlink") fuzz::finding("restore made a link: " + path);
    }
    // Nothing beside the sandbox changed (the sandbox's own folder is left out).
    auto outerAfter = fuzz::listing(box.outer());
    for (auto it = outerAfter.begin(); it != outerAfter.end();) {
        if (it->first == "work" || it->first.rfind("work/", 0) == 0) it = outerAfter.erase(it);
        else ++it;
    }
    if (!outerAfter.empty()) fuzz::finding("restore wrote outside its folder: " + outerAfter.begin()->first);
    (void)outerBefore;
    return 0;
}
