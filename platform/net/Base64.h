// Base64 (RFC 4648, with padding) through OpenSSL.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::base64 {

std::string Encode(std::string_view raw);
// Null for text that is not Base64 (whitespace, a wrong length or stray characters).
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace eng::base64
