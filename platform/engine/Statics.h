// The app's process-wide state (the system's statics) survives scene loads. Each owner registers a
// reset here so a test can start from a fresh process state.
#pragma once
#include <functional>

namespace eng {

class Statics {
public:
    // Registers a reset (from a static initialiser); returns true so it can initialise a static bool.
    static bool Register(std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
};

}  // namespace eng
