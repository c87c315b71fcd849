#include "platform/net/SecureRandom.h"

#include <openssl/rand.h>

namespace eng {

std::optional<std::int64_t> SecureRandomInt(std::int64_t lo, std::int64_t hiExclusive) {
    if (hiExclusive <= lo) return std::nullopt;
    const std::uint64_t span = static_cast<std::uint64_t>(hiExclusive - lo);
    // The largest multiple of span that fits: draws at or above it would favour the low values.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    for (;;) {
        std::uint64_t v = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1) return std::nullopt;
        if (v < limit) return lo + static_cast<std::int64_t>(v % span);
    }
}

}  // namespace eng
