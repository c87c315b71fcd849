/*
 * Holds the table of scene builders, keyed by build index, and passes SceneManager's calls on to
 * the current Engine, which does the loading.
 */
#include "platform/engine/Scene.h"

#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {
std::map<int, SceneInfo>& Registry() {
    // Created on first use, so scenes can register from static initialisers in whatever order
    // those run.
    static std::map<int, SceneInfo> r;  // by build index
    return r;
}
}  // namespace

bool Scenes::Register(const std::string& name, int buildIndex, SceneBuilder build) {
    auto& r = Registry();
    if (r.count(buildIndex) || Find(name)) {
        Log::Error("Scene " + name + " (build index " + std::to_string(buildIndex) + ") is registered twice");
        return false;
    }
    // Map nodes do not move and nothing here erases them, so pointers returned by Find outlive
    // later registrations.
    r[buildIndex] = SceneInfo{name, buildIndex, std::move(build)};
    return true;
}

const SceneInfo* Scenes::Find(const std::string& name) {
    for (auto& [i, s] : Registry())
        if (s.name == name) return &s;
    return nullptr;
}

const SceneInfo* Scenes::Find(int buildIndex) {
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> Scenes::Names() {
    std::vector<std::string> out;
    // The map iterates by ascending key: scenes registered as 2, 0, 1 are listed as 0, 1, 2.
    for (auto& [i, s] : Registry()) out.push_back(s.name);
    return out;
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestSceneLoad(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestSceneLoad(buildIndex); }
std::string SceneManager::ActiveSceneName() { return Engine::Current().sceneName(); }
int SceneManager::ActiveSceneBuildIndex() { return Engine::Current().sceneBuildIndex(); }

}  // namespace eng
