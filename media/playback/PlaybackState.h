// The playback state: which file each screen slot shows and how the screens are laid out. Memory only:
// made when the program starts, kept across scene loads, lost when it ends.
//
// The playback panels write it; they derive from it, so EventPanelBase::TempPath and the rest name the
// same statics. The hub, the world canvas, the menus and the head-tracking drivers read it here, without
// the panel's header.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qm {

struct PlaybackState {
    // Absolute path of the file shown in each ScreenSlot; "" = empty. A panel writes a slot only once
    // the file has opened, and nothing empties it again.
    static std::array<std::string, 3> TempPath;
    // The slot holds a video (true) or a picture (false); written with TempPath.
    static std::array<bool, 3> isVideoPath;
    // The ScreenSlot that commands act on.
    static std::uint8_t currScreen;
    // The ScreenLayout.
    static std::uint8_t doubleType;
    // doubleType > 0.
    static bool isDouble;
};

}  // namespace qm
