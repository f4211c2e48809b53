/*
 * Hashes text with MD5 through OpenSSL's EVP interface and spells the digest in lower-case
 * hexadecimal.
 */
#include "platform/foundation/Md5.h"

#include "platform/foundation/Log.h"

#include <openssl/evp.h>

namespace foundation {

std::string md5Hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // On failure the caller gets an empty string instead of digits.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        systemLog("MD5 is not available");
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: byte 0x3c gives "3c".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0xF];
    }
    return hex;
}

}
