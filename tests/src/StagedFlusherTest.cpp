// Staged files flushed on the flusher's threads: the file behind the descriptor is the one
// flushed, whatever its name becomes; what cannot be flushed is left to the barrier.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "UpdaterTestSupport.h"
#include "src/StagedFlusher.h"

TEST(StagedFlusher, FlushesTheFileBehindEachDescriptorAndReportsOnlySuccess) {
    WorkDir dir;
    struct Case {
        const char* name;
        bool file;  // a regular file, or a pipe that cannot be flushed
        bool renamed;
    };
    const Case cases[] = {{"file", true, false}, {"file renamed meanwhile", true, true}, {"pipe", false, false}};
    for (const Case& c : cases) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        int fd = -1, other = -1;
        if (c.file) {
            putFile("a_temp", pattern(100000, 1));
            fd = ::open("a_temp", O_RDONLY | O_CLOEXEC);
            if (c.renamed) {
                ASSERT_EQ(std::rename("a_temp", "b_temp"), 0);
            }
        } else {
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            fd = ends[0];
            other = ends[1];
        }
        ASSERT_GE(fd, 0) << c.name;
        EXPECT_TRUE(StagedFlusher::shared().add(fd, done)) << c.name;
        StagedFlusher::shared().drain();
        EXPECT_EQ(done->load(), c.file) << c.name;
        if (other >= 0) ::close(other);
    }
}

// At the barrier the files still waiting are handed back unflushed: each descriptor given
// is closed exactly once, and only the files really flushed report it.
TEST(StagedFlusher, DroppedFilesAreClosedAndNotReportedFlushed) {
    WorkDir dir;
    constexpr int kFiles = 200;
    std::vector<int> fds;
    std::vector<StagedFlusher::Done> done;
    for (int i = 0; i < kFiles; ++i) {
        std::string name = "f" + std::to_string(i) + "_temp";
        putFile(name, pattern(4096, i));
        fds.push_back(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_GE(fds.back(), 0);
        done.push_back(std::make_shared<std::atomic<bool>>(false));
    }
    for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(StagedFlusher::shared().add(fds[size_t(i)], done[size_t(i)]));
    size_t dropped = StagedFlusher::shared().dropWaiting();
    StagedFlusher::shared().drain();
    size_t flushed = 0;
    for (auto& d : done) flushed += d->load();
    EXPECT_EQ(dropped + flushed, size_t(kFiles));
    for (int fd : fds) EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "descriptor " << fd << " left open";
    EXPECT_EQ(StagedFlusher::shared().dropWaiting(), 0u);
}
