#pragma once
// Reproducible file contents for the benchmarks.
#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {
// xorshift64: fast and the same on every machine.
uint64_t rng(uint64_t& s);
// kind 0: text of a small vocabulary (deflates about 3:1); 1: random (stored size);
// 2: repetitive binary records (deflates well).
std::string makeContent(size_t n, uint64_t seed, int kind);
}  // namespace bench
