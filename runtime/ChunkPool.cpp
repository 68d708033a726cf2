#include "runtime/ChunkPool.h"
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace {

// Each block starts with the chunk it was cut from, or null for a heap block.
struct Chunk {
    // Blocks not yet released, plus kHeld while a thread still cuts blocks from it.
    std::atomic<int64_t> live{0};
};
constexpr size_t kHeader = 8;
constexpr size_t kFirstBlock = (sizeof(Chunk) + 15) & ~size_t(15);
constexpr int64_t kHeld = int64_t(1) << 40;
std::atomic<long> gChunks{0};

void drop(Chunk* c, int64_t count) {
    if (c->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
        c->~Chunk();
        ::operator delete(c);
        gChunks.fetch_sub(1, std::memory_order_relaxed);
    }
}

// The chunk a thread cuts from. Blocks handed out are counted here, not on the chunk, and
// settled once when the thread moves on, so that cutting costs no atomic operation.
struct Cutter {
    Chunk* chunk = nullptr;
    size_t used = 0;
    int64_t handed = 0;
    int scopes = 0;
    ~Cutter() { retire(); }
    void retire() {
        if (chunk) drop(chunk, kHeld - handed);
        chunk = nullptr;
    }
    char* cut(size_t size) {
        if (!chunk || used + size > ChunkPool::ChunkSize) {
            retire();
            chunk = new (::operator new(ChunkPool::ChunkSize)) Chunk();
            gChunks.fetch_add(1, std::memory_order_relaxed);
            chunk->live.store(kHeld, std::memory_order_relaxed);
            used = kFirstBlock;
            handed = 0;
        }
        char* block = reinterpret_cast<char*>(chunk) + used;
        used += size;
        ++handed;
        return block;
    }
};
thread_local Cutter tCutter;

}  // namespace

ChunkPool::Scope::Scope() { ++tCutter.scopes; }
ChunkPool::Scope::~Scope() { --tCutter.scopes; }

void* ChunkPool::allocate(size_t size) {
    if (size > PTRDIFF_MAX - 64) throw std::bad_alloc();
    size_t total = (kHeader + size + 7) & ~size_t(7);
    char* block;
    Chunk* owner = nullptr;
    if (tCutter.scopes > 0 && total <= ChunkSize - kFirstBlock) {
        block = tCutter.cut(total);
        owner = tCutter.chunk;
    } else {
        block = static_cast<char*>(::operator new(total));
    }
    *reinterpret_cast<Chunk**>(block) = owner;
    return block + kHeader;
}

long ChunkPool::chunksInUse() { return gChunks.load(std::memory_order_relaxed); }

void ChunkPool::release(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - kHeader;
    Chunk* owner = *reinterpret_cast<Chunk**>(block);
    if (owner) drop(owner, 1);
    else ::operator delete(block);
}
