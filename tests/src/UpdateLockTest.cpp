// One update per client folder at a time: the lock beside the installation description is
// held by one process, dropped by the kernel however that process ends, never inherited by
// the client it starts, and never opened through a link, a FIFO or a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "UpdaterTestSupport.h"
#include "runtime/FileOperations.h"
#include "src/UpdateLock.h"

namespace {

using State = UpdateLock::State;

// What a fresh process finds when it tries to take the lock now.
State stateInAnotherProcess() {
    pid_t pid = ::fork();
    if (pid == 0) {
        UpdateLock lock;
        ::_exit(int(lock.take()));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? State(WEXITSTATUS(status)) : State::Failed;
}

}  // namespace

TEST(UpdateLock, HeldByOneProcessUntilItIsKilled) {
    WorkDir dir;
    int holder = holdUpdateLockInChild();
    ASSERT_GT(holder, 0);
    UpdateLock lock;
    EXPECT_EQ(lock.take(), State::Busy);
    EXPECT_FALSE(lock.held());
    endChild(holder);  // SIGKILL: no chance to let go itself
    EXPECT_EQ(lock.take(), State::Held);
    EXPECT_EQ(stateInAnotherProcess(), State::Busy);
    EXPECT_TRUE(std::filesystem::is_regular_file(UpdateLock::FILE_NAME));
    {
        // A second hold in the same process shares the first; the lock ends with the last.
        UpdateLock again;
        EXPECT_EQ(again.take(), State::Held);
    }
    EXPECT_EQ(stateInAnotherProcess(), State::Busy);
    lock.release();
    EXPECT_EQ(stateInAnotherProcess(), State::Held);
}

TEST(UpdateLock, AStartedClientDoesNotInheritIt) {
    WorkDir dir;
    putFile("client.sh", "#!/bin/sh\nsleep 3\n");
    ::chmod("client.sh", 0755);
    UpdateLock lock;
    ASSERT_EQ(lock.take(), State::Held);
    ASSERT_TRUE(FileOperations::startProgram("client.sh", nullptr));
    ::usleep(200 * 1000);  // the client runs (it sleeps 3 s) when this run ends
    lock.release();
    EXPECT_EQ(stateInAnotherProcess(), State::Held);
}

TEST(UpdateLock, NeverOpenedThroughALinkAFifoOrAFolder) {
    WorkDir dir;
    putFile("precious.txt", "keep me");
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"link to a file", [] { ::symlink("precious.txt", UpdateLock::FILE_NAME.c_str()); }},
        {"dangling link", [] { ::symlink("made-through-the-link", UpdateLock::FILE_NAME.c_str()); }},
        {"fifo", [] { ::mkfifo(UpdateLock::FILE_NAME.c_str(), 0644); }},
        {"folder", [] { ::mkdir(UpdateLock::FILE_NAME.c_str(), 0755); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(UpdateLock::FILE_NAME);
        c.make();
        UpdateLock lock;
        EXPECT_EQ(lock.take(), State::Failed);  // a FIFO would block an ordinary open
        EXPECT_FALSE(lock.error().empty());
        EXPECT_EQ(getFile("precious.txt"), "keep me");
        EXPECT_FALSE(fileExists("made-through-the-link"));
    }
}
