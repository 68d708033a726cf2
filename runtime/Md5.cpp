/*
 * Hashes the bytes in one OpenSSL call and writes the digest as hexadecimal, the high half of each
 * byte first, so 0x4f gives "4f". A failed digest raises a fault.
 */
#include "runtime/Md5.h"
#include <openssl/evp.h>
#include "runtime/Exception.h"

String Md5::hex(const uint8_t* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data, size, digest, &len, EVP_md5(), nullptr) != 1) throwFault("MD5 digest failed");
    static const char* digits = "0123456789abcdef";
    String r;
    r.reserve(len * 2);
    for (unsigned i = 0; i < len; ++i) {
        r += digits[digest[i] >> 4];
        r += digits[digest[i] & 15];
    }
    return r;
}

String Md5::hex(const String& text) { return hex(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
