// Scenes by name and build index. A scene is a C++ builder registered under its name; "StartScene" is
// build index 0. Loads requested during a frame happen at its end (the last request wins).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Builds the scene's objects. It runs inside an open build, so the created and enable callbacks run
// after every object of the scene exists.
using SceneBuilder = std::function<void()>;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    SceneBuilder build;
};

class Scenes {
public:
    // Registers a scene (from a static initialiser). A second registration of a name or index logs and
    // is ignored.
    static bool Register(const std::string& name, int buildIndex, SceneBuilder build);
    static const SceneInfo* Find(const std::string& name);
    static const SceneInfo* Find(int buildIndex);
    static std::vector<std::string> Names();  // by build index
};

// Script-side access, as the system code uses it.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::string ActiveSceneName();
    static int ActiveSceneBuildIndex();
};

}  // namespace eng

#define QM_SCENE_CAT2(a, b) a##b
#define QM_SCENE_CAT(a, b) QM_SCENE_CAT2(a, b)
// Registers a scene builder at static initialisation: QM_REGISTER_SCENE("SceneGeneral", 1, &BuildGeneral);
#define QM_REGISTER_SCENE(name, index, fn) \
    static const bool QM_SCENE_CAT(qm_scene_reg_, __LINE__) = ::eng::Scenes::Register(name, index, fn)
