/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, sizing the buffers
 * beforehand and correcting the length afterwards.
 */
#include "platform/net/Base64.h"

#include <openssl/evp.h>

namespace eng::base64 {

std::string Encode(std::string_view raw) {
    // Rounds up to whole groups: 5 bytes give 4 * (7 / 3) = 8 characters.
    std::string out(4 * ((raw.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(raw.data()), static_cast<int>(raw.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t size = static_cast<std::size_t>(n);
    // "TQ==" decodes to 3 bytes; each "=" takes one off, leaving 1.
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

}  // namespace eng::base64
