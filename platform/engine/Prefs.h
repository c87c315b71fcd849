// Script-side access to the persistent key-value settings of the current engine (see Settings).
#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"

namespace eng {

// Forwards each call to the settings of whichever engine is current at that moment and holds no
// state of its own. Engine::Current() is asked afresh every time, so nothing here stays tied to
// one engine. Getters pass their def argument through: GetInt with only a key hands on 0, and
// Settings decides when it is used.
struct Prefs {
    static bool HasKey(const std::string& key) { return Engine::Current().settings().HasKey(key); }
    static int GetInt(const std::string& key, int def = 0) { return Engine::Current().settings().GetInt(key, def); }
    static float GetFloat(const std::string& key, float def = 0.f) {
        return Engine::Current().settings().GetFloat(key, def);
    }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return Engine::Current().settings().GetString(key, def);
    }
    static void SetInt(const std::string& key, int v) { Engine::Current().settings().SetInt(key, v); }
    static void SetFloat(const std::string& key, float v) { Engine::Current().settings().SetFloat(key, v); }
    static void SetString(const std::string& key, const std::string& v) { Engine::Current().settings().SetString(key, v); }
    static void DeleteKey(const std::string& key) { Engine::Current().settings().DeleteKey(key); }
    static void DeleteAll() { Engine::Current().settings().DeleteAll(); }
};

}  // namespace eng
