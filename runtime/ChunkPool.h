#pragma once
// Bulk allocation for objects made by the thousand and dropped together: the nodes of a
// parsed document, the wrappers of a child list. While a Scope is alive on a thread,
// allocate() cuts blocks one after the other from that thread's current chunk; outside a
// Scope it takes them from the heap. A chunk goes back to the heap when its last block is
// released, from whichever thread, so an object kept from a bulk operation keeps at most
// its own chunk alive. Blocks are 8-byte aligned.
#include <cstddef>

class ChunkPool {
public:
    static constexpr size_t ChunkSize = 32 * 1024;

    // Allocations on this thread come from chunks while one is alive (scopes nest).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static void* allocate(size_t size);
    // Any block from allocate(), chunked or not; null is ignored.
    static void release(void* p) noexcept;
    // Chunks not yet given back to the heap, over all threads; for leak tests.
    static long chunksInUse();

    // Standard allocator over the pool, for the containers of such objects.
    template <class T>
    struct Allocator {
        static_assert(alignof(T) <= 8, "pool blocks are 8-byte aligned");
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) {}
        T* allocate(size_t n) { return static_cast<T*>(ChunkPool::allocate(n * sizeof(T))); }
        void deallocate(T* p, size_t) noexcept { ChunkPool::release(p); }
        template <class U>
        bool operator==(const Allocator<U>&) const { return true; }
    };
};
