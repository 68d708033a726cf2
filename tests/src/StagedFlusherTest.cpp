// Staged files flushed on the flusher's threads: the file behind the descriptor is the one
// flushed, whatever its name becomes; what cannot be flushed is left to the barrier.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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
