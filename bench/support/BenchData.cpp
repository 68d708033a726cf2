/*
 * Makes repeatable test data in memory: content that depends only on length, seed and kind, zlib
 * streams, and one-entry zip archives assembled field by field. makeContent draws from rng, whose
 * state belongs to the caller, so calls don't affect each other. zipOf takes its deflated payload
 * from zlibOf and writes the headers through put16 and put32, low byte first.
 */
#include "bench/support/BenchData.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace bench {
// A xorshift step that updates the caller's state in place. A state of zero would stay zero for
// good, so it must start nonzero.
uint64_t rng(uint64_t& s) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
}

std::string makeContent(size_t n, uint64_t seed, int kind) {
    // The modulus in the text loop has to match the number of words here, 14.
    static const char* words[] = {"update ", "client ", "version ", "asset ", "texture ", "模型 ", "配置 ",
                                  "0x1F ", "\n", "<node id=\"", "\"/>\n", "true ", "false ", "1024 "};
    std::string s;
    s.reserve(n + 16);
    // Keeps the state nonzero for rng; as a result seeds 30 and 31 give the same bytes.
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
    // The loops overshoot by at most 15 bytes, within the 16 reserved. For n = 20, kind 2 builds
    // 32 bytes and keeps 20.
    s.resize(n);
    return s;
}

std::string zlibOf(const std::string& data, int level) {
    uLongf n = compressBound(uLong(data.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()),
              level);
    out.resize(n);
    return out;
}

namespace {
void put16(std::string& s, uint16_t v) { s.append({char(v & 255), char(v >> 8)}); }
void put32(std::string& s, uint32_t v) {
    put16(s, uint16_t(v & 0xFFFF));
    put16(s, uint16_t(v >> 16));
}
}  // namespace

std::string zipOf(const std::string& name, const std::string& data, bool deflated) {
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    std::string packed;
    if (deflated) {
        std::string stream = zlibOf(data, 6);
        packed.assign(stream.data() + 2, stream.size() - 6);  // raw deflate: no zlib header or trailer
    } else {
        packed = data;
    }
    // Despite its name, flags lands in the date field, where 0x21 means 1 January 1980. The flag
    // field proper is the 0 written before method.
    uint16_t method = deflated ? 8 : 0, flags = deflated ? 0x21 : 0;
    std::string z;
    put32(z, 0x04034b50); put16(z, 20); put16(z, 0); put16(z, method); put16(z, 0); put16(z, flags);
    put32(z, crc); put32(z, uint32_t(packed.size())); put32(z, uint32_t(data.size()));
    put16(z, uint16_t(name.size())); put16(z, 0);
    z += name;
    z += packed;
    // Offset of the central directory: 30 header bytes plus name and payload, so a 5-byte name
    // with 10 stored bytes gives 45.
    uint32_t central = uint32_t(z.size());
    put32(z, 0x02014b50); put16(z, 20); put16(z, 20); put16(z, 0); put16(z, method); put16(z, 0); put16(z, flags);
    put32(z, crc); put32(z, uint32_t(packed.size())); put32(z, uint32_t(data.size()));
    put16(z, uint16_t(name.size())); put16(z, 0); put16(z, 0); put16(z, 0); put16(z, 0); put32(z, 0); put32(z, 0);
    z += name;
    uint32_t centralSize = uint32_t(z.size()) - central;
    put32(z, 0x06054b50); put16(z, 0); put16(z, 0); put16(z, 1); put16(z, 1);
    put32(z, centralSize); put32(z, central); put16(z, 0);
    return z;
}

void writeFile(const std::string& path, const std::string& data) {
    std::filesystem::path p(path);
    // A bare file name has no parent, and there is no folder to create for it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), std::streamsize(data.size()));
}
}  // namespace bench
