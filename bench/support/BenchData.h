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
// data as a zlib stream at the given level.
std::string zlibOf(const std::string& data, int level);
// A ZIP archive of one entry, deflated at level 6 or stored.
std::string zipOf(const std::string& name, const std::string& data, bool deflated);
// Writes data to path, making its folders.
void writeFile(const std::string& path, const std::string& data);
}  // namespace bench
