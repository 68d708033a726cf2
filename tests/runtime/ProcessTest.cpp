#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include "runtime/FileSystem.h"
#include "runtime/Process.h"

namespace {
// Waits without spinning hard for a file the started program writes.
bool waitForFile(const String& path, int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        if (FileSystem::exists(path) && FileSystem::fileSize(path) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
}  // namespace

TEST(Process, ArgumentsArriveUnchangedWithoutShell) {
    char tmpl[] = "/tmp/proctestXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    String dir = tmpl;
    String out = dir + "/out";
    String script = dir + "/echoargs";
    // Writes each argument on its own line, then its session id, then its stdin.
    FileSystem::writeText(script,
                          "#!/bin/sh\n"
                          "o=\"$1\"; shift\n"
                          "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done;"
                          "  cut -d' ' -f6 /proc/$$/stat;"
                          "  cat; echo end; } > \"$o.tmp\" && mv \"$o.tmp\" \"$o\"\n");
    ::chmod(script.c_str(), 0755);
    std::vector<String> args{out, "a b", "it's \"quoted\"", "x; rm -rf /tmp/nothing", "$HOME", ""};
    ASSERT_TRUE(Process::start(script, args));
    ASSERT_TRUE(waitForFile(out, 5000));
    String text = FileSystem::readText(out);
    String expectArgs = "a b\nit's \"quoted\"\nx; rm -rf /tmp/nothing\n$HOME\n\n";
    ASSERT_EQ(text.substr(0, expectArgs.size()), expectArgs);
    // A session of its own, and standard input empty (from /dev/null).
    String rest = text.substr(expectArgs.size());
    EXPECT_NE(rest, std::to_string(::getsid(0)) + "\nend\n");
    EXPECT_EQ(rest.substr(rest.size() - 4), "end\n");
    EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 2);
    // The middle process has been reaped; the program is not our child.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Process, FailureToStartIsReported) {
    EXPECT_FALSE(Process::start("/nonexistent/program", {}));
    char tmpl[] = "/tmp/proctestXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    String dir = tmpl;
    FileSystem::writeText(dir + "/plain", "touch " + dir + "/ran\n");
    FileSystem::writeText(dir + "/noshebang", "touch " + dir + "/ran\n");
    ::chmod((dir + "/noshebang").c_str(), 0755);
    EXPECT_FALSE(Process::start(dir + "/plain", {}));      // no execute bit
    EXPECT_FALSE(Process::start(dir + "/noshebang", {}));  // not run through a shell
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(FileSystem::exists(dir + "/ran"));
    std::system(("rm -rf '" + dir + "'").c_str());
    EXPECT_FALSE(Process::start("/tmp", {}));
    EXPECT_TRUE(Process::start("true", {}));
}
