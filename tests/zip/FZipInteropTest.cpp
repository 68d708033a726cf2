/*
 * Exchanges archives with the zip, unzip and python3 command line tools in both directions. One
 * set of sample files serves as the source and as the expected result: it is either packed by FZip
 * and unpacked by the tools, or written to disk, packed by zip and read back through readAll.
 * Every test works in its fixture's temporary folder, and is skipped where zip or unzip is not
 * installed. Encrypted archives are made only to see them refused.
 */
#include <gtest/gtest.h>

#include <map>

#include "ZipTestSupport.h"
#include "zip/FZip.h"

using namespace ziptest;

namespace {

// Built once, on first use. The set includes an empty file, nested paths and a name outside ASCII,
// and its size enters the entry count expected from Python.
const std::map<std::string, std::string>& sampleFiles() {
    static const std::map<std::string, std::string> files = {
        {"readme.txt", sampleText(40000, 1)},
        {"bin/data.bin", sampleBinary(30000, 2)},
        {"empty.txt", ""},
        {"中文/名字.txt", "你好，世界\n"},
        {"deep/a/b/c.txt", sampleText(100, 3)},
    };
    return files;
}

void writeSampleFolder(const std::string& root) {
    for (auto& [name, content] : sampleFiles()) writeFile(root + "/" + name, content);
}

// Every file entry of the archive, by name, with its content; folder entries skipped.
std::map<std::string, std::string> readAll(ByteArray* bytes) {
    auto zip = make<FZip>();
    EXPECT_TRUE(zip->loadBytes(bytes)) << zip->get_lastError();
    std::map<std::string, std::string> out;
    for (int i = 0; i < zip->getFileCount(); ++i) {
        auto f = zip->getFileAt(i);
        // The empty check must come first, since back() on an empty string is undefined.
        if (!f->get_filename().empty() && f->get_filename().back() == '/') continue;
        out[f->get_filename()] = f->get_content()->toString();
    }
    return out;
}

class FZipInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp at once and keeps the test body from running, so no command
        // is tried without its tool.
        if (!haveTool("zip") || !haveTool("unzip")) GTEST_SKIP() << "zip and unzip are installed by scripts/setup";
        writeSampleFolder(dir / "src");
    }
    TempDir dir;
};

}  // namespace

TEST_F(FZipInterop, InfoZipAndPythonReadWhatWeWrite) {
    auto zip = make<FZip>();
    for (auto& [name, content] : sampleFiles()) zip->addFile(name, ByteArray::fromString(content).get());
    // Adds a stored entry beside those packed with the default setting, so the other readers meet
    // both forms.
    zip->addFile("stored.bin", ByteArray::fromString(sampleBinary(500, 4)).get(), false);
    auto out = make<ByteArray>();
    zip->serialize(out.get(), true);  // the Adler-32 blocks must not disturb other readers
    std::string path = dir / "ours.zip";
    writeFile(path, out->toString());

    RunResult t = run("unzip -t " + quote(path));
    EXPECT_EQ(t.status, 0) << t.output;
    EXPECT_NE(t.output.find("No errors detected"), std::string::npos) << t.output;

    // The -o switch overwrites without asking; a prompt would leave the test waiting for input.
    RunResult x = run("cd " + quote(dir / "") + " && unzip -q -o ours.zip -d out");
    ASSERT_EQ(x.status, 0) << x.output;
    for (auto& [name, content] : sampleFiles()) EXPECT_EQ(readFile(dir / ("out/" + name)), content) << name;

    if (haveTool("python3")) {
        // testzip reads the entries, compares their CRCs and returns None when they fit.
        std::string script =
            "import zipfile,sys\n"
            "z=zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "print(len(z.namelist()))\n"
            "print(z.read('中文/名字.txt').decode())\n";
        writeFile(dir / "check.py", script);
        RunResult p = run("python3 " + quote(dir / "check.py") + " " + quote(path));
        EXPECT_EQ(p.status, 0) << p.output;
        // Six names are the five sample files and stored.bin. One line end belongs to the file's
        // content, the other comes from print.
        EXPECT_EQ(p.output, "6\n你好，世界\n\n");
    }
}

TEST_F(FZipInterop, WeReadWhatInfoZipWrites) {
    struct Case { const char* what; std::string command; };
    std::string src = quote(dir / "src");
    // The archive is written one level above src, outside the folder being packed. The -fd case
    // puts sizes and CRC behind the data instead of in the local header, and -r adds folder
    // entries, which readAll leaves out.
    const Case cases[] = {
        {"deflated", "cd " + src + " && zip -q -r ../a.zip ."},
        {"stored", "cd " + src + " && zip -q -r -0 ../a.zip ."},
        {"data descriptors", "cd " + src + " && zip -q -r -fd ../a.zip ."},
        {"best", "cd " + src + " && zip -q -r -9 -X ../a.zip ."},
    };
    for (const auto& c : cases) {
        // zip updates an archive that already exists, so one left from the previous case would mix
        // into this one.
        std::remove((dir / "a.zip").c_str());
        RunResult r = run(c.command);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.output;
        auto got = readAll(readArray(dir / "a.zip").get());
        std::map<std::string, std::string> expected;
        for (auto& [name, content] : sampleFiles()) expected["./" + name] = content;
        // zip -r . names entries without the "./"
        std::map<std::string, std::string> plain;
        for (auto& [name, content] : sampleFiles()) plain[name] = content;
        EXPECT_TRUE(got == plain || got == expected) << c.what;
    }
}

TEST_F(FZipInterop, ArchivesWrittenFromAPipe) {
    std::string text = sampleText(50000, 5);
    writeFile(dir / "in.txt", text);
    // Both commands read from standard input, so the entry is named "-". The second also writes to
    // a pipe, where zip cannot go back to fill in the sizes in the header.
    const std::string commands[] = {
        "zip -q " + quote(dir / "p.zip") + " - < " + quote(dir / "in.txt"),
        "zip -q - - < " + quote(dir / "in.txt") + " | cat > " + quote(dir / "p.zip"),
    };
    for (const auto& cmd : commands) {
        std::remove((dir / "p.zip").c_str());
        RunResult r = run(cmd);
        ASSERT_EQ(r.status, 0) << r.output;
        auto zip = make<FZip>();
        ASSERT_TRUE(zip->loadBytes(readArray(dir / "p.zip").get())) << cmd;
        ASSERT_EQ(zip->getFileCount(), 1);
        EXPECT_EQ(zip->getFileAt(0)->get_filename(), "-");
        EXPECT_EQ(zip->getFileAt(0)->get_content()->toString(), text) << cmd;
    }
}

TEST_F(FZipInterop, EncryptedEntriesAreRefused) {
    // Makes two encrypted archives: the first is deflated, the second stored because of -0. They
    // are refused at different points.
    RunResult r = run("cd " + quote(dir / "src") + " && zip -q -P secret ../e.zip readme.txt && zip -q -0 -P secret ../s.zip empty.txt readme.txt");
    ASSERT_EQ(r.status, 0) << r.output;
    auto zip = make<FZip>();
    auto bytes = readArray(dir / "e.zip");
    // The deflated one already fails while loading, with a message about the method.
    EXPECT_EQ(errorMessage([&] { zip->loadBytes(bytes.get()); }), "Compression method 8 is not supported.");
    auto storedZip = make<FZip>();
    ASSERT_TRUE(storedZip->loadBytes(readArray(dir / "s.zip").get()));
    auto f = storedZip->getFileByName("readme.txt");
    ASSERT_TRUE(f);
    // The stored one loads and can be searched by name; only reading its content throws.
    EXPECT_NE(errorMessage([&] { f->get_content(); }).find("encrypted"), std::string::npos);
}
