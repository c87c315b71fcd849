// The screen slots and layouts of the playback panels. Slot values index every three-element array of
// the panels and are the values of EventPanelBase::currScreen; layout values are those of
// EventPanelBase::doubleType. Message parameters of these types take ints.
#pragma once
#include <cstdint>

namespace qm {

enum class ScreenSlot : std::uint8_t {
    Single = 0,  // the single screen
    A = 1,       // left in the side-by-side layout, top in the top/bottom layout
    B = 2,       // right in the side-by-side layout, bottom in the top/bottom layout
};

enum class ScreenLayout : std::uint8_t {
    Single = 0,
    SideBySide = 1,  // A left, B right
    TopBottom = 2,   // A top, B bottom
};

inline constexpr int kSlotCount = 3;

}  // namespace qm
