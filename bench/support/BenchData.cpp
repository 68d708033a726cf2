#include "bench/support/BenchData.h"

namespace bench {
uint64_t rng(uint64_t& s) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
}

std::string makeContent(size_t n, uint64_t seed, int kind) {
    static const char* words[] = {"update ", "client ", "version ", "asset ", "texture ", "模型 ", "配置 ",
                                  "0x1F ", "\n", "<node id=\"", "\"/>\n", "true ", "false ", "1024 "};
    std::string s;
    s.reserve(n + 16);
    uint64_t st = seed | 1;
    if (kind == 0) {
        while (s.size() < n) s += words[rng(st) % 14];
    } else if (kind == 1) {
        while (s.size() < n) {
            uint64_t v = rng(st);
            s.append(reinterpret_cast<const char*>(&v), 8);
        }
    } else {
        while (s.size() < n) {
            uint32_t rec[4] = {uint32_t(s.size() / 16), uint32_t(rng(st) % 256), 0x3F800000u, 0};
            s.append(reinterpret_cast<const char*>(rec), sizeof rec);
        }
    }
    s.resize(n);
    return s;
}
}  // namespace bench
