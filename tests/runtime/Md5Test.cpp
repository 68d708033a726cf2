/*
 * Checks digests of strings and of a byte vector against fixed lowercase hex, with empty input
 * among the cases.
 */
#include <gtest/gtest.h>
#include "runtime/Md5.h"

TEST(Md5, KnownDigests) {
    struct Case { String in; const char* hex; };
    // The explicit length 2 keeps the zero byte, which would otherwise end the string.
    for (const Case& c : {Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
                          Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                          Case{"http://x/a.png?version=3", "b0913a375d1ee5485fa0ef61ec55c2f3"},
                          Case{String("\0\xff", 2), "d07d34efac6328007ad67c7e0a985e00"}}) {
        EXPECT_EQ(Md5::hex(c.in), c.hex) << c.in;
    }
    std::vector<uint8_t> bytes{'a', 'b', 'c'};
    EXPECT_EQ(Md5::hex(bytes), "900150983cd24fb0d6963f7d28e17f72");
}
