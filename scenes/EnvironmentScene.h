// The environment scenes ("BlackHole", "CitySquare", "Cinema", "Panorama"): the split eye view with
// head tracking, the world canvas and cursor, the stereo panel on one mesh screen (tiling correction,
// no eye meshes), the scene's surroundings under SceneBox, and the scene's asset loader.
//
// At build the playback panel (the hub's child 0) and SceneBox are inactive and the dispatcher is
// disabled: the loader switches them on when the scene's textures and sounds are in place. Scenes whose
// archive ships with the app take DownloadingScenes2, the others DownloadingScenes (scenes/
// SceneAssetNames.h says which).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Maths.h"

namespace eng {
class AudioSource;
class Material;
class Object;
}  // namespace eng

namespace qm {
class EventPanel3D;
class gyroscope3D;
class SceneAssetLoader;
}  // namespace qm

namespace qm::scenes {

struct EnvironmentParts {
    eng::Object* sceneBox = nullptr;  // the surroundings go here
    gyroscope3D* g3d = nullptr;
    EventPanel3D* panel = nullptr;
    // One material per texture of the scene's asset list, in its order (the loader fills them).
    std::vector<std::shared_ptr<eng::Material>> materials;
    // The surroundings add one source per sound of the list, in its order.
    std::vector<eng::AudioSource*> sounds;
};

// Builds the scene named "Scene" + `name`; `dress` lays out its surroundings.
void BuildEnvironmentScene(const std::string& name, void (*dress)(EnvironmentParts&));

// ---- Surroundings ----
// A sphere seen from inside (uv: u around, v from bottom to top), centred on the eyes.
eng::Object* InsideSphere(const std::string& name, eng::Object* parent, float radius,
                          const std::shared_ptr<eng::Material>& material);
// A flat panel of `size` at `pos`, turned by `euler` degrees (a quad facing -z before the turn).
eng::Object* Surface(const std::string& name, eng::Object* parent, eng::Vector3 pos, eng::Vector3 euler,
                     eng::Vector2 size, const std::shared_ptr<eng::Material>& material);
// A looping sound source that plays when its object becomes active.
eng::AudioSource* LoopSound(eng::Object* o);

}  // namespace qm::scenes
