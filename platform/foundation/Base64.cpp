/*
 * Wraps OpenSSL's block encoder and decoder. Before decoding it checks the length, padding and
 * alphabet, and afterwards it removes the bytes that padding adds.
 */
#include "platform/foundation/Base64.h"

#include <openssl/evp.h>

namespace foundation {

std::string base64Encode(std::span<const std::uint8_t> bytes)
{
    // Four characters per started group of three bytes, so 5 bytes give 4 × 2 = 8 characters.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text)
{
    // OpenSSL skips blanks and keeps padding as zero bytes, so the text's form is checked here.
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // At most two '=' are counted, and only at the end; an '=' earlier fails the alphabet check,
    // as in "QQ=A".
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        char c = text[i];
        bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '+' && c != '/')
            return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(3 * (text.size() / 4));
    int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0)
        return std::nullopt;
    // Example: "QQ==" decodes to 3 bytes with 2 of padding, leaving 1 byte.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}
