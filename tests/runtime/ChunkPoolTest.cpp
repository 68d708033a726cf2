#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>
#include "runtime/ChunkPool.h"

namespace {
// Runs f on a thread of its own, so that the chunk that thread cuts from is settled when it
// ends and the count of chunks in use is exact afterwards.
template <class F>
void onOwnThread(F f) {
    std::thread t(f);
    t.join();
}
}  // namespace

TEST(ChunkPool, ChunksGoBackWhenTheirLastBlockIs) {
    const long before = ChunkPool::chunksInUse();
    std::vector<void*> blocks;
    onOwnThread([&] {
        ChunkPool::Scope scope;
        for (int i = 0; i < 1000; ++i) {
            void* p = ChunkPool::allocate(100);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
            std::memset(p, i & 0xFF, 100);
            blocks.push_back(p);
        }
    });
    // About 100 KB of blocks share a few chunks, not one heap block each.
    EXPECT_GE(ChunkPool::chunksInUse() - before, 3);
    EXPECT_LE(ChunkPool::chunksInUse() - before, 5);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[99], i & 0xFF);

    // One kept block keeps its own chunk alive and no other; it is released on this thread,
    // after the thread that cut it has ended.
    void* kept = blocks[500];
    for (void* p : blocks)
        if (p != kept) ChunkPool::release(p);
    EXPECT_EQ(ChunkPool::chunksInUse() - before, 1);
    ChunkPool::release(kept);
    EXPECT_EQ(ChunkPool::chunksInUse(), before);
}

TEST(ChunkPool, HeapOutsideAScopeAndForLargeBlocks) {
    const long before = ChunkPool::chunksInUse();
    onOwnThread([&] {
        void* plain = ChunkPool::allocate(64);
        EXPECT_EQ(ChunkPool::chunksInUse(), before);
        ChunkPool::Scope scope;
        void* large = ChunkPool::allocate(ChunkPool::ChunkSize);
        std::memset(large, 1, ChunkPool::ChunkSize);
        EXPECT_EQ(ChunkPool::chunksInUse(), before);
        ChunkPool::release(large);
        ChunkPool::release(plain);
        ChunkPool::release(nullptr);
    });
    EXPECT_EQ(ChunkPool::chunksInUse(), before);
}

TEST(ChunkPool, AllocatorServesContainers) {
    const long before = ChunkPool::chunksInUse();
    onOwnThread([] {
        ChunkPool::Scope scope;
        std::vector<int64_t, ChunkPool::Allocator<int64_t>> v;
        for (int64_t i = 0; i < 10000; ++i) v.push_back(i);  // grows past a chunk: heap then
        int64_t sum = 0;
        for (int64_t x : v) sum += x;
        EXPECT_EQ(sum, 10000 * 9999 / 2);
    });
    EXPECT_EQ(ChunkPool::chunksInUse(), before);
}
