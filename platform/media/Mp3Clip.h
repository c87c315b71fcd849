// MP3 sound into audio clips through libmpg123: the whole stream is decoded to interleaved float
// samples, so the clip keeps its samples, channels, rate and length. Nothing here logs; a stream that
// does not decode gives null and the reason. The decode is capped (kMaxSeconds), so a hostile header
// cannot make it allocate without end.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace eng {

class AudioClip;

// The request type of an audio load; only MPEG (MP3) is decoded here.
enum class AudioType { Unknown, Mpeg };

struct Mp3Clip {
    static constexpr int kMaxSeconds = 10 * 60;

    // A new clip named `name` (owned by the engine), or null with `error` set.
    static AudioClip* Decode(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error = nullptr);
};

}  // namespace eng
