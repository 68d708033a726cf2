// The temporaries of killed runs: recognised by their form, removed from the working
// directory (the updater's own only) and from the whole client folder, never through a link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "UpdaterTestSupport.h"
#include "src/LeftoverSweep.h"
#include "src/StagedFile.h"

TEST(LeftoverSweep, TellsTemporariesByTheirForm) {
    struct Case {
        const char* name;
        bool temporary;
        const char* of;
    } cases[] = {
        {".a.tmp-1-2", true, "a"},
        {".Orvana1.0.0.zip.tmp-4711-0", true, "Orvana1.0.0.zip"},
        {".ver.zpk_temp.tmp-12-345", true, "ver.zpk_temp"},
        {".x.tmp-.tmp-1-2", true, "x.tmp-"},
        {"a.tmp-1-2", false, ""},    // not hidden
        {"..tmp-1-2", false, ""},    // no name
        {".a.tmp-1-", false, ""},    // no counter
        {".a.tmp--2", false, ""},    // no process id
        {".a.tmp-1-2x", false, ""},  // something after
        {".a.tmp-x-2", false, ""},
        {".a.tmp1-2", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        String of;
        EXPECT_EQ(StagedFile::isTemporarySibling(c.name, &of), c.temporary) << c.name;
        if (c.temporary) {
            EXPECT_EQ(of, c.of) << c.name;
        }
    }
    EXPECT_TRUE(StagedFile::isTemporarySibling(
        StagedFile::temporarySibling("Orvana/assets/ui.xml").substr(std::string("Orvana/assets/").size())));
}

TEST(LeftoverSweep, RemovesTheUpdatersTemporariesOnlyAndFollowsNoLink) {
    WorkDir dir;
    const char* removed[] = {
        ".Orvana1.0.0.zip.tmp-4711-0", ".OrvanaUpdate.swap.tmp-4711-3", ".unityIRs.bat.tmp-9-9",
        "Orvana/.ui.xml.tmp-4711-7",   "Orvana/deep/er/.f.bin_temp.tmp-1-0",
    };
    const char* kept[] = {
        ".localStorage.zpk.tmp-4711-1",  // not the updater's in the working directory
        "Orvana1.0.0.zip",   "OrvanaUpdate.swap", "Orvana/ui.xml", "Orvana/.hidden", "Orvana/deep/a.tmp-1-2",
        "outside/.victim.tmp-1-2",       // reached only through a link in the client folder
    };
    for (const char* p : removed) putFile(p, "x");
    for (const char* p : kept) putFile(p, "x");
    ASSERT_EQ(::symlink("../outside", "Orvana/link"), 0);
    ASSERT_EQ(::symlink("../outside/.victim.tmp-1-2", "Orvana/.linked.tmp-5-5"), 0);
    EXPECT_EQ(LeftoverSweep::sweep(), 5);
    for (const char* p : removed) EXPECT_FALSE(fileExists(p)) << p;
    for (const char* p : kept) EXPECT_TRUE(fileExists(p)) << p;
    // A link with a temporary's name is no file of the updater's.
    EXPECT_TRUE(std::filesystem::is_symlink("Orvana/.linked.tmp-5-5"));
    EXPECT_EQ(LeftoverSweep::sweep(), 0);
}
