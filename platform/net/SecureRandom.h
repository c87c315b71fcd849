// Numbers from OpenSSL's random source (RAND_bytes), for sign-in codes and states that must not be
// guessable. Uniform by rejection, so no value of the range is likelier than another.
#pragma once
#include <cstdint>
#include <optional>

namespace eng {

// A uniform integer in [lo, hiExclusive); nullopt when the range is empty or the source fails (there
// is no weaker fallback).
std::optional<std::int64_t> SecureRandomInt(std::int64_t lo, std::int64_t hiExclusive);

}  // namespace eng
