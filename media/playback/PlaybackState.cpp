#include "media/playback/PlaybackState.h"

#include "platform/engine/Statics.h"

namespace qm {

std::array<std::string, 3> PlaybackState::TempPath{};
std::array<bool, 3> PlaybackState::isVideoPath{};
std::uint8_t PlaybackState::currScreen = 0;
std::uint8_t PlaybackState::doubleType = 0;
bool PlaybackState::isDouble = false;

namespace {

// Each test world starts from a fresh process's state.
const bool kPlaybackStateReset = eng::Statics::Register([] {
    PlaybackState::TempPath = {};
    PlaybackState::isVideoPath = {};
    PlaybackState::currScreen = 0;
    PlaybackState::doubleType = 0;
    PlaybackState::isDouble = false;
});

}  // namespace

}  // namespace qm
