/*
 * Checks folder backup and restore end to end on real files: packing a folder into a ZIP,
 * unpacking it again, and the single-file decoders built on the same formats. Trees and damaged
 * archives are prepared on disk by relative path inside a WorkDir, the FileHelper call is run, and
 * the result is judged by its return value, the recorded progress values and a snapshot of what is
 * on disk. The fault hook is state shared by the whole process, so a test that sets it must clear
 * it before the next call that should succeed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "UpdaterTestSupport.h"
#include "runtime/Exception.h"
#include "src/FileHelper.h"
#include "zip/FZip.h"
#include "zip/FZipWriter.h"

namespace {

// An archive written entry by entry as given: names may repeat; stored entries when
// compress is false, so that their records sit at known offsets.
Bytes archiveOf(const std::vector<std::pair<std::string, Bytes>>& entries, bool compress = true) {
    Ref<ByteArray> out = make<ByteArray>();
    {
        // The writer works on a bare pointer to the output, so the array is declared outside this
        // block and outlives it. The bytes are copied out only after finish() and the end of the
        // writer.
        FZipWriter w(out.get(), 4);
        for (auto& [name, data] : entries) w.addFile(name, std::vector<uint8_t>(data.begin(), data.end()), nullptr, compress);
        w.finish();
    }
    return Bytes(reinterpret_cast<const char*>(out->data()), out->size());
}

// Looks for the marker anywhere in the relative path, so a leftover in a subfolder counts as well
// as one beside the archive.
bool anyTemporary(const std::string& root) {
    for (auto& [p, d] : snapshot(root))
        if (p.find(".tmp-") != std::string::npos) return true;
    return false;
}

// Packs a folder of small files and returns the progress values in the order they were reported;
// the call's own result goes to ok.
std::vector<double> compressWithProgress(int files, bool& ok) {
    for (int i = 0; i < files; ++i) putFile("Orvana/f" + std::to_string(i) + ".txt", pattern(100 + i, i));
    // With files == 0 no putFile has made the folder, and packing a missing folder fails, which is
    // not the case wanted here.
    std::filesystem::create_directories("Orvana");
    std::vector<double> seen;
    ok = FileHelper::foldCompress("Orvana", "out.zip", [&](double v) { seen.push_back(v); });
    return seen;
}

TEST(FoldCompress, ProgressSequences) {
    struct Case { int files; std::vector<double> progress; };
    // Packing reports (i + 1) * 48 / n cut down to a whole number for each file, then 49 and 50.
    // With 7 files the first value is 48 / 7 = 6.86, so 6, the second 13.71, so 13, and the last
    // exactly 48.
    const Case cases[] = {
        {3, {16, 32, 48, 49, 50}},
        {7, {6, 13, 20, 27, 34, 41, 48, 49, 50}},
        {1, {48, 49, 50}},
        {0, {49, 50}},
    };
    for (const auto& c : cases) {
        WorkDir dir;
        bool ok = false;
        EXPECT_EQ(compressWithProgress(c.files, ok), c.progress) << c.files << " files";
        EXPECT_TRUE(ok);
        if (c.files == 0) {
            // An empty folder is a success with no archive bytes at all, not a ZIP holding just an
            // end record. Such a zero-length file is one that foldDecode throws on.
            EXPECT_EQ(getFile("out.zip").size(), 0u);
        }
    }
}

TEST(FoldCompress, RoundTripThroughFoldDecodeAndUnzip) {
    WorkDir dir;
    putFile("Orvana/Orvana.exe", pattern(5000, 1));
    putFile("Orvana/assets/ver.zpk", "<v ver=\"1\"/>");
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    putFile("Orvana/assets/deep/a.bin", std::string("\0\x50\x78", 3));
    std::filesystem::create_directories("Orvana/emptydir");
    // Snapshots do not show empty folders: this one equals the one taken after the restore,
    // although emptydir does not come back.
    auto before = snapshot("Orvana");
    ASSERT_TRUE(FileHelper::foldCompress("Orvana", "./Orvana1.zip", [](double) {}));

    // Entries are the paths as listed, deflated, with no folder entries.
    Ref<FZip> zip = make<FZip>();
    Ref<ByteArray> bytes = FileHelper::getBytes("Orvana1.zip");
    ASSERT_TRUE(zip->loadBytes(bytes.get()));
    ASSERT_EQ(zip->getFileCount(), 3);
    // Entries follow the sorted listing, not the order of creation: assets/deep/a.bin was written
    // last but comes before assets/ver.zpk.
    EXPECT_EQ(zip->getFileAt(0)->get_filename(), "Orvana/Orvana.exe");
    EXPECT_EQ(zip->getFileAt(1)->get_filename(), "Orvana/assets/deep/a.bin");
    EXPECT_EQ(zip->getFileAt(2)->get_filename(), "Orvana/assets/ver.zpk");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(zip->getFileAt(i)->getField("_compressionMethod").toInt(), FZipFile::COMPRESSION_DEFLATED);
    // A second opinion from the system's unzip, which must be installed: exit status 0 means it
    // could read the structure and the checksums matched.
    EXPECT_EQ(std::system("unzip -tq Orvana1.zip > /dev/null"), 0);

    // The tree is removed so that whatever is found afterwards can have come only from the
    // archive.
    std::filesystem::remove_all("Orvana");
    std::vector<double> seen;
    EXPECT_TRUE(FileHelper::foldDecode("Orvana1.zip", [&](double v) { seen.push_back(v); }));
    EXPECT_EQ(snapshot("Orvana"), before);
    EXPECT_FALSE(fileExists("Orvana/emptydir"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_DOUBLE_EQ(seen[2], 100.0);
}

TEST(FoldCompress, UnreadableFileFailsAndLeavesNoArchive) {
    // Permission bits do not stop root from reading, so the locked file would be packed and the
    // expected failure would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WorkDir dir;
    putFile("Orvana/a.txt", "a");
    putFile("Orvana/locked.txt", "secret");
    ::chmod("Orvana/locked.txt", 0);
    EXPECT_FALSE(FileHelper::foldCompress("Orvana", "b.zip", [](double) {}));
    EXPECT_FALSE(fileExists("b.zip"));
    EXPECT_EQ(snapshot(".").count("b.zip"), 0u);
}

TEST(FoldCompress, UnreadableEntryMidwayFailsAndLeavesNoArchive) {
    WorkDir dir;
    // The names under a/ sort before b, so these 40 files are taken up before the FIFO is reached,
    // and c stands behind it to show that packing does not go on.
    for (int i = 0; i < 40; ++i) putFile("Orvana/a/f" + std::to_string(i), pattern(5000, i));
    // Listed as a file, no file to read (a FIFO, which must not make the backup wait
    // either): packing stops with entries still in flight.
    ASSERT_EQ(::mkfifo("Orvana/b", 0644), 0);
    putFile("Orvana/c", "c");
    std::vector<double> seen;
    EXPECT_FALSE(FileHelper::foldCompress("Orvana", "v.zip", [&](double v) { seen.push_back(v); }));
    EXPECT_FALSE(fileExists("v.zip"));
    EXPECT_FALSE(anyTemporary("."));
    EXPECT_EQ(seen.size(), 40u);  // up to the file that failed, no 49 or 50
}

// The backup holds the client's own files: links, whether to a file or a folder, inside or
// outside, dangling or in a loop, are left out, and none is followed.
TEST(FoldCompress, LinksAreLeftOutOfTheBackup) {
    WorkDir dir;
    putFile("Orvana/a.txt", "a");
    putFile("Orvana/sub/b.txt", "b");
    putFile("outside/secret.txt", "not the client's");
    // Link targets are resolved from the folder that holds the link: ".." inside sub leads back to
    // the client folder and would make a walk that follows links endless, and "../outside" leads
    // to the sibling folder.
    for (auto [target, link] : {std::pair{"../outside", "Orvana/folder-out"}, {"../outside/secret.txt", "Orvana/file-out"},
                                {"sub", "Orvana/folder-in"}, {"a.txt", "Orvana/file-in"}, {"..", "Orvana/sub/loop"},
                                {"nowhere", "Orvana/dangling"}})
        ASSERT_EQ(::symlink(target, link), 0) << link;
    std::vector<double> seen;
    ASSERT_TRUE(FileHelper::foldCompress("Orvana", "b.zip", [&](double v) { seen.push_back(v); }));
    Ref<FZip> zip = make<FZip>();
    zip->loadBytes(ByteArray::fromString(getFile("b.zip")).get());
    std::vector<std::string> names;
    for (int i = 0; i < zip->getFileCount(); ++i) names.push_back(zip->getFileAt(i)->get_filename());
    EXPECT_EQ(names, (std::vector<std::string>{"Orvana/a.txt", "Orvana/sub/b.txt"}));
    // The links do not count in the total either: two files give 1 * 48 / 2 = 24 and 2 * 48 / 2 =
    // 48.
    EXPECT_EQ(seen, (std::vector<double>{24, 48, 49, 50}));
}

TEST(FoldCompress, FailedSaveKeepsTheExistingArchiveAndLeavesNoTemporary) {
    WorkDir dir;
    putFile("Orvana/a.txt", "a");
    putFile("keep.zip", "previous");
    // The hook is asked before an operation and refuses it by returning false. It is given the
    // name of the destination, not that of a temporary, which is why comparing with keep.zip
    // works.
    FileHelper::setFaultHook([](const String& op, const String& path) { return !(op == "write" && path == "keep.zip"); });
    EXPECT_FALSE(FileHelper::foldCompress("Orvana", "keep.zip", [](double) {}));
    // Cleared before the checks that follow, so that the two later failures come from their
    // arguments and not from the hook.
    FileHelper::setFaultHook(nullptr);
    EXPECT_EQ(getFile("keep.zip"), "previous");
    EXPECT_FALSE(FileHelper::foldCompress("Orvana/a.txt", "x.zip", [](double) {}));  // a file, not a folder
    EXPECT_FALSE(FileHelper::foldCompress("missing", "x.zip", [](double) {}));
    // The two files are a.txt and keep.zip. The count also shows that the refused calls left
    // neither x.zip nor a temporary.
    EXPECT_EQ(snapshot(".").size(), 2u);
}

TEST(FoldCompress, FolderLargerThanWhatIsKeptInMemoryGivesAWholeArchive) {
    WorkDir dir;
    // More entries and more bytes than the packing keeps in flight at once.
    for (int i = 0; i < 300; ++i) putFile("Orvana/d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".bin", pattern(size_t(i * 131 % 9000), i));
    // Two files of 36 MiB, so 72 MiB together, besides the 300 small ones. Among those, i = 0 has
    // size 0 and covers the empty file.
    putFile("Orvana/big/a.bin", pattern(size_t(36) << 20, 1));
    putFile("Orvana/big/b.bin", pattern(size_t(36) << 20, 2));
    auto before = snapshot("Orvana");
    // The listing serves as the reference for both the number of entries and their order in the
    // archive.
    Ref<Array> listed = FileHelper::getFoldAllFilesPath("Orvana");
    ASSERT_TRUE(listed);
    size_t n = listed->items.size();
    ASSERT_EQ(n, 302u);

    std::vector<double> seen;
    ASSERT_TRUE(FileHelper::foldCompress("Orvana", "Orvana7.zip", [&](double v) { seen.push_back(v); }));
    std::vector<double> expected;
    // The cast to int64_t drops the fraction as the packing does. With 302 files the first six
    // values are 0, since 6 * 48 / 302 = 0.95, and the seventh is 1.
    for (size_t i = 0; i < n; ++i) expected.push_back(double(int64_t(double(i + 1) * 48.0 / double(n))));
    expected.push_back(49);
    expected.push_back(50);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::system("unzip -tq Orvana7.zip > /dev/null"), 0);
    EXPECT_FALSE(anyTemporary("."));

    // The entries in listing order, each deflated (an empty file has nothing to deflate).
    Ref<FZip> zip = make<FZip>();
    Ref<ByteArray> bytes = FileHelper::getBytes("Orvana7.zip");
    ASSERT_TRUE(zip->loadBytes(bytes.get()));
    ASSERT_EQ(size_t(zip->getFileCount()), n);
    for (size_t i = 0; i < n; ++i) {
        Ref<FZipFile> e = zip->getFileAt(int(i));
        EXPECT_EQ(e->get_filename(), listed->items[i].toString());
        if (e->get_sizeUncompressed() > 0) {
            EXPECT_EQ(e->getField("_compressionMethod").toInt(), FZipFile::COMPRESSION_DEFLATED) << i;
        }
    }
    // Both references are dropped, so the test itself does not hold the large archive in memory
    // while it is being restored.
    zip = nullptr;
    bytes = nullptr;

    std::filesystem::remove_all("Orvana");
    // A null progress callback is allowed; the restore then simply reports nothing.
    EXPECT_TRUE(FileHelper::foldDecode("Orvana7.zip", nullptr));
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of file content.
    EXPECT_TRUE(snapshot("Orvana") == before);
}

TEST(FoldDecode, ParallelRestoreWritesWhatOneAfterTheOtherWould) {
    WorkDir dir;
    std::vector<std::pair<std::string, Bytes>> entries;
    for (int i = 0; i < 200; ++i) {
        // The sizes vary from 0 to just under 30000 bytes, so that writers running side by side
        // finish in a different order from the one they started in.
        entries.push_back({"Orvana/d" + std::to_string(i % 5) + "/f" + std::to_string(i) + ".txt", pattern(size_t(i * 977 % 30000), i)});
        // The same file twice, close together and far apart: the later entry wins.
        if (i == 10 || i == 12) entries.push_back({"Orvana/dup.txt", i == 10 ? "first" : "second"});
        // The "./" in the name must be normalised before names are compared: the file on disk is
        // far.txt directly in the client folder.
        if (i == 20 || i == 190) entries.push_back({"Orvana/./far.txt", i == 20 ? "early" : "late"});
    }
    entries.push_back({"Orvana/dir/", ""});
    entries.push_back({"Orvana/empty.txt", ""});
    entries.push_back({"Orvana/run.sh", "#!/bin/sh\necho restored\n"});
    putFile("in.zip", archiveOf(entries));
    putFile("Orvana/run.sh", "#!/bin/sh\necho old\n");
    ::chmod("Orvana/run.sh", 0750);
    // The archived f0.txt has size 0 (i = 0), so the restore must cut this older content down to
    // nothing, not just write over its start.
    putFile("Orvana/d0/f0.txt", "an older version");

    std::vector<double> seen;
    EXPECT_TRUE(FileHelper::foldDecode("in.zip", [&](double v) { seen.push_back(v); }));

    // Models a restore done one entry after another: assigning to the map lets a later entry
    // replace an earlier one of the same normalised name, and folder entries, which end in a
    // slash, produce no file.
    std::map<std::string, Bytes> expected;
    for (auto& [name, data] : entries)
        if (name.back() != '/') expected[std::filesystem::path(name).lexically_normal().string()] = data;
    std::map<std::string, Bytes> restored;
    for (auto& [p, d] : snapshot("Orvana")) restored["Orvana/" + p] = d;
    // The count is checked first because it gives a readable number on failure; the comparison of
    // the contents says only true or false.
    EXPECT_EQ(restored.size(), expected.size());
    EXPECT_TRUE(restored == expected);
    EXPECT_EQ(getFile("Orvana/dup.txt"), "second");
    EXPECT_EQ(getFile("Orvana/far.txt"), "late");
    struct stat st {};
    ASSERT_EQ(::stat("Orvana/run.sh", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);  // a replaced file keeps its permission bits
    EXPECT_FALSE(anyTemporary("."));

    // One value per entry, in entry order.
    ASSERT_EQ(seen.size(), entries.size());
    // Unlike packing, restoring reports unrounded values. There are 207 entries here, folder and
    // repeated ones included, so the first value is 100 / 207, about 0.483.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_DOUBLE_EQ(seen[i], double(i + 1) * 100.0 / double(entries.size()));
}

// Restoring writes nothing where a link leads out of the client folder: an entry below
// such a link is refused like one named with "..", the others are written, and a link in
// a restored file's place is replaced, its target left alone.
TEST(FoldDecode, NothingIsWrittenThroughALinkLeadingOut) {
    WorkDir dir;
    putFile("outside/x.txt", "outside");
    putFile("outside/t.txt", "target");
    std::filesystem::create_directories("Orvana");
    // Two of the entries lie below this link: x.txt would overwrite an existing file outside, and
    // new/n.txt would first need a folder to be created there.
    ASSERT_EQ(::symlink("../outside", "Orvana/dirlink"), 0);
    ASSERT_EQ(::symlink("../outside/t.txt", "Orvana/filelink"), 0);
    putFile("in.zip", archiveOf({{"Orvana/a.txt", "A"},
                                 {"Orvana/dirlink/x.txt", "through the link"},
                                 {"Orvana/dirlink/new/n.txt", "through the link"},
                                 {"Orvana/filelink", "restored"},
                                 {"Orvana/c.txt", "C"}}));
    auto outside = snapshot("outside");
    std::vector<double> seen;
    // One refused entry makes the whole result false, but the restore goes on to the end, so
    // progress still counts all five entries.
    EXPECT_FALSE(FileHelper::foldDecode("in.zip", [&](double v) { seen.push_back(v); }));
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(snapshot("outside"), outside);
    EXPECT_EQ(getFile("Orvana/a.txt"), "A");
    EXPECT_EQ(getFile("Orvana/c.txt"), "C");
    // The link itself is replaced by a regular file. Had it been followed, t.txt would have
    // changed and the snapshot of the outside folder would differ.
    EXPECT_FALSE(std::filesystem::is_symlink("Orvana/filelink"));
    EXPECT_EQ(getFile("Orvana/filelink"), "restored");
    EXPECT_TRUE(std::filesystem::is_symlink("Orvana/dirlink"));
    EXPECT_FALSE(anyTemporary("."));
}

TEST(FoldDecode, DamagedOrBlockedEntryFailsAloneOthersWritten) {
    struct Case { const char* name; bool damage; std::function<bool(const String&, const String&)> hook; };
    // Three different reasons for the middle entry to fail: its content does not match its
    // checksum, its write is refused, or its parent path is a file. The outcome must be the same
    // in each: false overall, both neighbours restored, three progress values.
    const Case cases[] = {
        {"checksum mismatch", true, nullptr},
        {"write refused", false, [](const String& op, const String& path) { return !(op == "write" && path == "Orvana/b.txt"); }},
        {"entry below a file", false, nullptr},
    };
    for (const auto& c : cases) {
        WorkDir dir;
        std::vector<std::pair<std::string, Bytes>> entries = {{"Orvana/a.txt", "AAAA"}, {"Orvana/b.txt", "BBBB"}, {"Orvana/c.txt", "CCCC"}};
        // The entry now needs a.txt to be a folder while the first entry restores it as a file;
        // a.txt must keep its content.
        if (std::string(c.name) == "entry below a file") entries[1].first = "Orvana/a.txt/b.txt";
        Bytes archive = archiveOf(entries, false);
        // Stored entries: the second local record starts after 30 + 12 + 4 bytes; its CRC-32 is at 14.
        if (c.damage) archive[46 + 14] ^= 0x55;
        putFile("in.zip", archive);
        FileHelper::setFaultHook(c.hook);
        std::vector<double> seen;
        bool result = FileHelper::foldDecode("in.zip", [&](double v) { seen.push_back(v); });
        FileHelper::setFaultHook(nullptr);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(getFile("Orvana/a.txt"), "AAAA") << c.name;
        EXPECT_EQ(getFile("Orvana/c.txt"), "CCCC") << c.name;
        EXPECT_FALSE(fileExists("Orvana/b.txt")) << c.name;
        EXPECT_EQ(seen.size(), 3u) << c.name;
        EXPECT_FALSE(anyTemporary(".")) << c.name;
    }
}

// Entries with more data than the reader keeps are read from the archive in pieces by
// their writers: what they restore, and how a damaged one fails, is as for small ones.
TEST(FoldDecode, LargeEntriesReadFromTheArchiveAreRestoredAndChecked) {
    // Where an entry's local record starts, and its data.
    auto recordOf = [](const Bytes& archive, const std::string& name) {
        // The first match is the name in the local record, since the central directory, which
        // repeats the names, comes after the entries. The name follows the 30 fixed bytes of the
        // record, hence the subtraction.
        size_t at = archive.find(name);
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // this lambda has to return a pair.
        EXPECT_NE(at, Bytes::npos) << name;
        size_t head = at - 30;
        // The casts to uint8_t stop bytes of 0x80 and above from being sign-extended and spoiling
        // the sum.
        auto le16 = [&](size_t i) { return size_t(uint8_t(archive[i])) | size_t(uint8_t(archive[i + 1])) << 8; };
        // The data begins after the fixed part, the name and the extra field, whose lengths stand
        // at offsets 26 and 28.
        return std::make_pair(head, head + 30 + le16(head + 26) + le16(head + 28));
    };
    struct Case {
        const char* name;
        bool compress;
        int damage;  // 0 none, 1 the recorded CRC-32, 2 a byte inside the data, 3 the recorded size
    };
    const Case cases[] = {
        {"deflated", true, 0},  {"stored", false, 0},        {"deflated, CRC", true, 1}, {"stored, CRC", false, 1},
        {"deflated, data", true, 2}, {"deflated, size", true, 3},
    };
    for (const auto& c : cases) {
        WorkDir dir;
        // Both sizes, 9 and 6 MiB, are meant to exceed what the reader keeps. The first may be
        // damaged while the second stays intact, so it also shows that one large failure does not
        // disturb another large entry.
        Bytes big = pattern(size_t(9) << 20, 5), other = pattern(size_t(6) << 20, 6);
        std::vector<std::pair<std::string, Bytes>> entries = {
            {"Orvana/a.txt", "AAAA"}, {"Orvana/big/one.bin", big}, {"Orvana/b.txt", "BBBB"}, {"Orvana/big/two.bin", other}};
        Bytes archive = archiveOf(entries, c.compress);
        auto [head, data] = recordOf(archive, "Orvana/big/one.bin");
        if (c.damage == 1) archive[head + 14] ^= 0x55;
        // Position 3 MiB must fall inside the packed data, so the pattern must not compress the 9
        // MiB to less than that.
        if (c.damage == 2) archive[data + (size_t(3) << 20)] ^= 0x55;
        // The plain size is a little-endian field at offsets 22 to 25, so the lowest bit of its
        // last byte is worth 2^24. It is clear for 9 MiB, and flipping it makes the record claim
        // 25 MiB.
        if (c.damage == 3) archive[head + 25] ^= 0x01;  // the plain size, 16 MiB more
        putFile("in.zip", archive);
        std::vector<double> seen;
        bool result = FileHelper::foldDecode("in.zip", [&](double v) { seen.push_back(v); });
        EXPECT_EQ(result, c.damage == 0) << c.name;
        EXPECT_EQ(getFile("Orvana/a.txt"), "AAAA") << c.name;
        EXPECT_EQ(getFile("Orvana/b.txt"), "BBBB") << c.name;
        EXPECT_TRUE(getFile("Orvana/big/two.bin") == other) << c.name;
        if (c.damage == 0) {
            EXPECT_TRUE(getFile("Orvana/big/one.bin") == big) << c.name;
        } else {
            // A fault in a large entry may show only after much of it has been read; even then no
            // partly written file may stay under the final name.
            EXPECT_FALSE(fileExists("Orvana/big/one.bin")) << c.name;
        }
        EXPECT_EQ(seen.size(), entries.size()) << c.name;
        EXPECT_FALSE(anyTemporary(".")) << c.name;
    }
}

// Restore writes each file in place. A restore killed midway, with files half written and
// others not yet begun, run again from the untouched archive gives the archive's tree
// exactly, whatever stood in the files' places: older and longer versions, a read-only file,
// links inside and out, a dangling link, a FIFO, and another name of a file outside.
TEST(FoldDecode, RestoreKilledMidwayAndRunAgainGivesTheArchivesTree) {
    // Counted in write operations: the first entry, two points on the way, and the last but one of
    // 200.
    const int kills[] = {1, 40, 120, 199};  // the entry whose write ends the process
    for (int killAt : kills) {
        WorkDir dir;
        std::vector<std::pair<std::string, Bytes>> entries;
        for (int i = 0; i < 200; ++i) {
            std::string name = "Orvana/d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".bin";
            // One entry large enough to be read from the archive in pieces by its writer.
            entries.push_back({name, pattern(i == 90 ? size_t(6) << 20 : size_t(i * 1231 % 40000), i)});
        }
        putFile("in.zip", archiveOf(entries));
        const Bytes archive = getFile("in.zip");
        // Every second file gets an older version 5000 bytes longer with other content, so a
        // restore that failed to shorten it would leave a visible tail. These files also create
        // all seven folders that the links below are placed in.
        for (int i = 0; i < 200; i += 2) putFile(entries[size_t(i)].first, pattern(entries[size_t(i)].second.size() + 5000, i + 1000));
        putFile("outside/t.txt", "target");
        putFile("outside/h.txt", "other name");
        ::unlink("Orvana/d1/f1.bin");
        ASSERT_EQ(::symlink("../../outside/t.txt", "Orvana/d1/f1.bin"), 0);
        ::unlink("Orvana/d3/f3.bin");
        // A dangling link: writing through it would create a file called nowhere and leave the
        // link in place.
        ASSERT_EQ(::symlink("nowhere", "Orvana/d3/f3.bin"), 0);
        ::unlink("Orvana/d5/f5.bin");
        // Opening a FIFO for writing blocks until a reader appears, so the restore has to replace
        // it rather than open it.
        ASSERT_EQ(::mkfifo("Orvana/d5/f5.bin", 0644), 0);
        // A hard link is not recognisable by file type. Writing in place would change h.txt
        // outside as well, so the name must get a file of its own.
        ASSERT_EQ(::link("outside/h.txt", "Orvana/d0/f7.bin"), 0);
        // The target f2.bin is itself an entry of the archive, so writing through this link would
        // mix the contents of two restored files.
        ASSERT_EQ(::symlink("f2.bin", "Orvana/d2/f9.bin"), 0);
        ASSERT_EQ(::chmod("Orvana/d4/f4.bin", 0444), 0);
        auto outside = snapshot("outside");

        // The kill has to hit a separate process. The hook set in the child exists in the child's
        // memory alone, so the parent's second restore runs without one.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Atomic because entries may be written by several threads at once; exactly one
            // increment yields killAt.
            std::atomic<int> writes{0};
            FileHelper::setFaultHook([&](const String& op, const String&) {
                // SIGKILL cannot be caught, so no destructor or clean-up code gets a chance to
                // tidy the half-restored tree.
                if (op == "write" && ++writes == killAt) ::raise(SIGKILL);
                return true;
            });
            ::_exit(FileHelper::foldDecode("in.zip", nullptr) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Proves that the kill took place. A child that ended by _exit would have made fewer than
        // killAt writes, and the rerun would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << killAt;

        EXPECT_TRUE(FileHelper::foldDecode("in.zip", nullptr)) << killAt;
        std::map<std::string, Bytes> expected, restored;
        for (auto& [name, data] : entries) expected[name] = data;
        for (auto& [p, d] : snapshot("Orvana")) restored["Orvana/" + p] = d;
        EXPECT_EQ(restored.size(), expected.size()) << killAt;
        EXPECT_TRUE(restored == expected) << killAt;
        for (const char* p : {"Orvana/d1/f1.bin", "Orvana/d3/f3.bin", "Orvana/d5/f5.bin", "Orvana/d0/f7.bin", "Orvana/d2/f9.bin"}) {
            struct stat st {};
            // lstat looks at the name itself, whereas stat would follow a link that was left and
            // report its target as a regular file.
            ASSERT_EQ(::lstat(p, &st), 0) << p;
            // A link count of 1 shows that f7.bin no longer shares its file with h.txt outside.
            EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << p << " at " << killAt;
        }
        struct stat st {};
        ASSERT_EQ(::stat("Orvana/d4/f4.bin", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << killAt;  // a replaced file keeps its permission bits
        EXPECT_EQ(snapshot("outside"), outside) << killAt;
        // The rerun depends on the archive being intact, so neither the killed restore nor the
        // second one may alter it.
        EXPECT_TRUE(getFile("in.zip") == archive) << killAt;
        EXPECT_FALSE(anyTemporary(".")) << killAt;
    }
}

TEST(FoldDecode, RefusesWhatIsNotAWholeArchive) {
    WorkDir dir;
    // Half of this archive still starts with a proper local record but has lost the directory at
    // its end. Nothing may be written from it, not even the entries that could be read.
    Bytes archive = zipOf({{"Orvana/out/a.txt", "AAAA"}, {"Orvana/out/b.txt", pattern(4000, 3)}});
    struct Case { const char* name; Bytes data; };
    const Case cases[] = {
        {"plain", "just some text"},
        {"zlib", zlibOf("compressed")},
        {"truncated", archive.substr(0, archive.size() / 2)},
    };
    for (const auto& c : cases) {
        putFile("in.zip", c.data);
        EXPECT_FALSE(FileHelper::foldDecode("in.zip", nullptr)) << c.name;
        EXPECT_FALSE(fileExists("Orvana")) << c.name;
    }
    putFile("empty.zip", "");
    // An empty or missing archive is reported by an exception, not by false, so callers have to
    // handle both.
    EXPECT_THROW(FileHelper::foldDecode("empty.zip", nullptr), std::exception);
    EXPECT_THROW(FileHelper::foldDecode("missing.zip", nullptr), std::exception);
}

TEST(FoldDecode, EntryLeavingTheFolderIsRefusedOthersWritten) {
    WorkDir dir;
    std::filesystem::create_directories("inner");
    putFile("inner/in.zip", zipOf({{"Orvana/ok/a.txt", "A"}, {"../x.txt", "evil"}, {"Orvana/ok/dir/", ""}, {"Orvana/ok/b.txt", "B"}}));
    // Working one level down keeps the target of "../x.txt" inside the test's own directory, where
    // its absence can be checked.
    ASSERT_EQ(::chdir("inner"), 0);
    std::vector<double> seen;
    bool result = FileHelper::foldDecode("in.zip", [&](double v) { seen.push_back(v); });
    // Restored before the checks, whose paths are relative to the outer directory.
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_FALSE(result);
    EXPECT_EQ(getFile("inner/Orvana/ok/a.txt"), "A");
    EXPECT_EQ(getFile("inner/Orvana/ok/b.txt"), "B");
    EXPECT_FALSE(fileExists("x.txt"));
    // The refused entry and the folder entry advance the progress like the others: four entries,
    // 25 each.
    EXPECT_EQ(seen, (std::vector<double>{25, 50, 75, 100}));
}

// A backup holds the client folder only: an entry named like the swap journal, the
// updater or anything else beside the folder is refused, the others are written.
TEST(FoldDecode, OnlyEntriesBelowTheClientFolderAreWritten) {
    WorkDir dir;
    putFile("OrvanaUpdate", "the updater");
    // Comparing names by prefix alone is not enough: Orvanax/b.txt begins with the folder's name
    // but lies beside it, and Orvana/../c.txt begins with the folder and its slash but ends up
    // outside.
    const std::vector<std::pair<std::string, Bytes>> entries = {
        {"Orvana/a.txt", "A"},       {"OrvanaUpdate.swap", "journal"}, {"OrvanaUpdate", "not the updater"},
        {"Orvanax/b.txt", "beside"}, {"Orvana/../c.txt", "up"},         {"Orvana", "the folder's name"},
        {"Orvana/sub/d.txt", "D"},
    };
    putFile("in.zip", archiveOf(entries));
    std::vector<double> seen;
    EXPECT_FALSE(FileHelper::foldDecode("in.zip", [&](double v) { seen.push_back(v); }));
    EXPECT_EQ(getFile("Orvana/a.txt"), "A");
    EXPECT_EQ(getFile("Orvana/sub/d.txt"), "D");
    EXPECT_FALSE(fileExists("OrvanaUpdate.swap"));
    EXPECT_EQ(getFile("OrvanaUpdate"), "the updater");
    EXPECT_FALSE(fileExists("Orvanax"));
    EXPECT_FALSE(fileExists("c.txt"));
    EXPECT_EQ(seen.size(), entries.size());
    EXPECT_EQ(snapshot(".").size(), 4u);  // the two files, the updater, the archive
}

TEST(DecodeFile, ByFirstByte) {
    WorkDir dir;
    // Two entries, of which decodeFile writes just the first; the second must not appear in the
    // output.
    putFile("two.zip", zipOf({{"first", "one"}, {"second", "two"}}));
    putFile("z.bin", zlibOf("inflated"));
    // Begins with a lower-case p, which differs from the upper-case P of a ZIP, so the content is
    // taken as it is.
    putFile("p.txt", "plain");
    putFile("empty", "");
    // The bytes 0x78 0x01 form a valid zlib header, so the data is taken for zlib and fails later:
    // g is 0x67, whose low three bits ask for the reserved deflate block type 3.
    putFile("badz", "x\x01garbage");
    // The folder o does not exist yet; decodeFile has to create it.
    EXPECT_TRUE(FileHelper::decodeFile("two.zip", "o/1"));
    EXPECT_TRUE(FileHelper::decodeFile("z.bin", "o/2"));
    EXPECT_TRUE(FileHelper::decodeFile("p.txt", "o/3"));
    EXPECT_EQ(getFile("o/1"), "one");
    EXPECT_EQ(getFile("o/2"), "inflated");
    EXPECT_EQ(getFile("o/3"), "plain");
    // Unlike foldDecode, decodeFile answers empty and missing input with false and does not throw.
    EXPECT_FALSE(FileHelper::decodeFile("empty", "o/4"));
    EXPECT_FALSE(FileHelper::decodeFile("badz", "o/5"));
    EXPECT_FALSE(FileHelper::decodeFile("missing", "o/6"));
    EXPECT_FALSE(fileExists("o/4") || fileExists("o/5") || fileExists("o/6"));
}

// Copies by length, so zero bytes in the content survive.
Bytes bytesOf(const Ref<ByteArray>& b) { return Bytes(reinterpret_cast<const char*>(b->data()), b->size()); }

TEST(DecodeDataToFile, WritesWhatDecodeDataGives) {
    Bytes big = pattern(size_t(3) << 20, 5);  // several pieces of the streamed inflate
    struct Case { const char* name; Bytes data; };
    const Case cases[] = {
        {"plain", "plain text"},
        {"zlib", zlibOf(big)},
        {"ZIP, first of two deflated entries", zipOf({{"first.bin", big}, {"second", "two"}})},
        {"ZIP, stored entry", archiveOf({{"s.txt", "stored content"}}, false)},
        {"ZIP, empty first entry", archiveOf({{"e.txt", ""}, {"f.txt", "x"}})},
    };
    for (const auto& c : cases) {
        WorkDir dir;
        putFile("Orvana/run.sh_temp", "old");
        ::chmod("Orvana/run.sh_temp", 0755);
        // The in-memory decoder is the reference: the streamed version must give the same bytes
        // for each kind of input.
        Bytes expected = bytesOf(FileHelper::decodeData(ByteArray::fromString(c.data)));
        // The first path needs two new folders; the second replaces an existing file, whose 0755
        // mode must outlast the new content.
        for (const char* path : {"Orvana/new/dir/f.bin_temp", "Orvana/run.sh_temp"}) {
            EXPECT_TRUE(FileHelper::decodeDataToFile(ByteArray::fromString(c.data), path)) << c.name;
            EXPECT_TRUE(getFile(path) == expected) << c.name << " " << path;
        }
        struct stat st {};
        ASSERT_EQ(::stat("Orvana/run.sh_temp", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0755u) << c.name;
        EXPECT_FALSE(anyTemporary(".")) << c.name;
    }
}

TEST(DecodeDataToFile, BrokenDataThrowsAsDecodeDataAndLeavesNoFile) {
    Bytes big = pattern(size_t(2) << 20, 6);
    Bytes z = zlibOf(big);
    Bytes badSum = z;
    // A zlib stream ends with its Adler-32, high byte first, so this flips the lowest bit of the
    // checksum and leaves the compressed data whole.
    badSum.back() ^= 1;
    Bytes stored = archiveOf({{"s.txt", "stored content"}}, false);
    stored[14] ^= 0x55;  // the CRC-32 of the first local record
    Bytes undersized = zipOf({{"u.bin", big}});
    // Offset 22 of the local record holds the plain size. With 1 recorded for 2 MiB of data, the
    // decoder must stop at the excess rather than trust either side.
    undersized.replace(22, 4, Bytes("\x01\0\0\0", 4));  // the recorded plain size: 1 byte
    struct Case { const char* name; Bytes data; };
    // The last case is a bare end record, 4 + 18 = 22 bytes with every count zero: a well-formed
    // ZIP in which there is no first entry to decode.
    const Case cases[] = {
        {"empty", ""},
        {"zlib cut short", z.substr(0, z.size() / 2)},
        {"zlib checksum", badSum},
        {"zlib with bytes after the stream", z + "!"},
        {"ZIP checksum", stored},
        {"ZIP entry larger than recorded", undersized},
        {"ZIP without entries", Bytes("PK\x05\x06", 4) + Bytes(18, '\0')},
    };
    for (const auto& c : cases) {
        WorkDir dir;
        EXPECT_ANY_THROW(FileHelper::decodeData(ByteArray::fromString(c.data))) << c.name;
        EXPECT_ANY_THROW(FileHelper::decodeDataToFile(ByteArray::fromString(c.data), "Orvana/f.bin_temp")) << c.name;
        EXPECT_FALSE(fileExists("Orvana/f.bin_temp")) << c.name;
        EXPECT_FALSE(anyTemporary(".")) << c.name;
    }
    WorkDir dir;
    // Refuses writes to any path. Good data that cannot be saved gives false, whereas broken data
    // throws, so the two causes stay distinguishable.
    FileHelper::setFaultHook([](const String& op, const String&) { return op != "write"; });
    EXPECT_FALSE(FileHelper::decodeDataToFile(ByteArray::fromString("plain"), "Orvana/f.bin_temp"));
    FileHelper::setFaultHook(nullptr);
    EXPECT_FALSE(fileExists("Orvana/f.bin_temp"));
}

TEST(CopyFiles, CompressesIntoPairedSuffixAndDecodesBack) {
    WorkDir dir;
    putFile("src/config.json", "{\"a\":1}");
    putFile("src/sub/ui.xml", "<ui/>");
    EXPECT_TRUE(FileHelper::CopyFiles("src", "dst", true, false));
    // The suffix of the copy records the original type, .json as .zpkj and .xml as .zpkx, which
    // lets the decoding below give the files their old names back.
    EXPECT_TRUE(fileExists("dst/config.zpkj"));
    EXPECT_FALSE(fileExists("dst/config.json"));
    EXPECT_TRUE(fileExists("dst/sub/ui.zpkx"));
    EXPECT_TRUE(FileHelper::decodeFileByFoldPath("dst", "back", false));
    EXPECT_EQ(getFile("back/config.json"), "{\"a\":1}");
    EXPECT_EQ(getFile("back/ui.xml"), "<ui/>");  // subfolder files land beside the others
    EXPECT_TRUE(FileHelper::compressFile("src/config.json", "one.zip"));
    EXPECT_EQ(std::system("unzip -tq one.zip > /dev/null"), 0);
}

}  // namespace
