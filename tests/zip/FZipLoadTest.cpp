/*
 * Loads archives from temporary files through FZip::load and checks the events and state that
 * follow. A Log attached before the load collects what the listeners report, while pumpLoadUntil
 * drains the main-thread queue on which they arrive. Each test therefore attaches, loads, pumps
 * until an ending event, and only then looks at the archive.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ZipTestSupport.h"
#include "kit/app/TransferEngine.h"
#include "kit/net/URLRequest.h"
#include "runtime/Function.h"
#include "zip/FZip.h"
#include "zip/FZipErrorEvent.h"
#include "zip/FZipEvent.h"

using namespace ziptest;

namespace {

// Runs what the transfers post to the main thread until done() holds (10 s at most).
bool pumpLoadUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        TransferEngine::waitAndDrainMainThread(10);
    }
    return true;
}

struct Log {
    std::vector<std::string> events;
    std::vector<std::string> files;
    std::string errorText;
    void attach(FZip* zip) {
        // The closures hold a bare pointer to this Log, so it has to stay in place and alive while
        // events can still fire.
        for (const char* type : {"complete", "open", "ioError", "parseError"})
            zip->addEventListener(type, closure([this, type](const DynArgs& a) {
                events.push_back(type);
                // The cast gives null for events of other types, so errorText then keeps its last
                // value or stays empty.
                if (auto* e = a[0].as<FZipErrorEvent>()) errorText = e->text;
                return Dynamic();
            }));
        zip->addEventListener("fileLoaded", closure([this](const DynArgs& a) {
            files.push_back(a[0].as<FZipEvent>()->file->get_filename());
            return Dynamic();
        }));
    }
    bool ended() const {
        // An open event alone does not end a load, so pumping goes on past it.
        for (auto& e : events)
            if (e == "complete" || e == "ioError" || e == "parseError") return true;
        return false;
    }
};

std::string archiveBytes() {
    auto zip = make<FZip>();
    zip->addFileFromString("1.txt", sampleText(200000, 1));
    zip->addFileFromString("2.txt", "two");
    // The last argument stores this entry uncompressed, which makes the archive longer than 100000
    // bytes.
    zip->addFile("3.bin", ByteArray::fromString(sampleBinary(100000, 2)).get(), false);
    auto out = make<ByteArray>();
    zip->serialize(out.get());
    return out->toString();
}

}  // namespace

TEST(FZipLoad, StreamedArchiveGivesEachEntryThenComplete) {
    TempDir dir;
    writeFile(dir / "a.zip", archiveBytes());
    auto zip = make<FZip>();
    Log log;
    log.attach(zip.get());
    zip->load(make<URLRequest>(dir / "a.zip").get());
    EXPECT_TRUE(zip->get_active());
    ASSERT_TRUE(pumpLoadUntil([&] { return log.ended(); }));
    EXPECT_EQ(log.files, (std::vector<std::string>{"1.txt", "2.txt", "3.bin"}));
    EXPECT_EQ(log.events.back(), "complete");
    EXPECT_FALSE(zip->get_active());
    EXPECT_EQ(zip->urlStream.get(), nullptr);
    EXPECT_EQ(zip->getFileAt(0)->getContentAsString(), sampleText(200000, 1));
    EXPECT_EQ(zip->getFileByName("3.bin")->get_content()->toString(), sampleBinary(100000, 2));
}

TEST(FZipLoad, FailuresCloseTheArchive) {
    TempDir dir;
    writeFile(dir / "junk.zip", "this is no archive");
    std::string whole = archiveBytes();
    // 5000 bytes end well before the archive does, since the stored 3.bin alone takes 100000.
    writeFile(dir / "cut.zip", whole.substr(0, 5000));
    struct Case { std::string path; std::string lastEvent; std::string text; bool active; };
    // The junk signature is the first four characters read little-endian: t, h, i, s are 74 68 69
    // 73, giving 0x73696874.
    const Case cases[] = {
        {dir / "junk.zip", "parseError", "Unknown record signature: 0x73696874", false},
        {dir / "missing.zip", "ioError", "", false},
        // The stream's own completion is passed on; the parse is still waiting.
        {dir / "cut.zip", "complete", "", true},
    };
    for (const auto& c : cases) {
        auto zip = make<FZip>();
        Log log;
        log.attach(zip.get());
        zip->load(make<URLRequest>(c.path).get());
        ASSERT_TRUE(pumpLoadUntil([&] { return log.ended(); })) << c.path;
        EXPECT_EQ(log.events.back(), c.lastEvent) << c.path;
        EXPECT_EQ(log.errorText, c.text);
        EXPECT_EQ(zip->get_active(), c.active) << c.path;
        // The stream is held as long as the archive is active: gone after an error, still there
        // for the cut file.
        EXPECT_EQ(zip->urlStream.get() != nullptr, c.active);
        zip->close();
        EXPECT_FALSE(zip->get_active());
    }
}
